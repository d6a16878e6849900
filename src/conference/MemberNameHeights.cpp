/*
 * Caches measured name heights by shown text, stamping each with the last poll that used it so
 * endPoll can drop the rest.
 */
#include "conference/MemberNameHeights.h"

#include "gateway/OnlineUserInfo.h"
#include "platform/TextMetrics.h"

namespace dialbridge {

void MemberNameHeights::beginPoll() {
  ++poll_;
  // Other metrics (the front end installed its fonts) measure differently.
  const TextMetrics* metrics = &TextMetrics::shared();
  // Metrics are compared by address: a different shared instance drops every kept height.
  if (metrics != metrics_) heights_.clear();
  metrics_ = metrics;
}

double MemberNameHeights::heightOf(const std::string& shownName) {
  auto [it, inserted] = heights_.try_emplace(shownName);
  if (inserted) it->second.height = OnlineUserInfo::heightOf(shownName);
  it->second.poll = poll_;
  return it->second.height;
}

void MemberNameHeights::endPoll() {
  // E.g. poll 3 used A and B, poll 4 uses B and C: A is erased and C was measured anew.
  std::erase_if(heights_, [this](const auto& item) { return item.second.poll != poll_; });
}

}  // namespace dialbridge
