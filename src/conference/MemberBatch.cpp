/*
 * Tracks one bulk action over a list of member keys: start resets everything, next hands the keys
 * out in order, and each answer adds to the done or refused count, which finished compares with
 * the number of keys. Refusal reasons are kept once each, in order of first use, for the summary.
 */
#include "conference/MemberBatch.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

// The speaking-state codes 101–103 are the same numbers as MeetingController's kCodeListen,
// kCodeTalk and kCodeNonvote.
std::optional<MemberBatch::Kind> MemberBatch::kindOfCode(int code) {
  switch (code) {
    case 1:
      return Kind::kRemove;
    case 101:
      return Kind::kListen;
    case 102:
      return Kind::kTalk;
    case 103:
      return Kind::kNonVote;
    case 4:
      return Kind::kCallBack;
    default:
      return std::nullopt;
  }
}

void MemberBatch::start(Kind kind, std::vector<std::string> keys) {
  clear();
  kind_ = kind;
  keys_ = std::move(keys);
  running_ = true;
}

void MemberBatch::clear() {
  keys_.clear();
  reasons_.clear();
  next_ = done_ = refusedCount_ = 0;
  running_ = false;
}

std::optional<std::string> MemberBatch::next() {
  // next_ counts the keys handed out, not those answered, so a key handed out but not yet answered
  // leaves finished() false.
  if (next_ >= keys_.size()) return std::nullopt;
  return keys_[next_++];
}

void MemberBatch::done() { ++done_; }

// Every refusal counts, but a repeated reason is stored once: two "gone" and one "locked" give a
// count of 3 and the reasons "gone, locked".
void MemberBatch::refused(const std::string& reason) {
  ++refusedCount_;
  if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) reasons_.push_back(reason);
}

std::string MemberBatch::progressText() const {
  // next_ is the 1-based position of the key last handed out; before the first next() it is 0 and
  // shows as 1, e.g. "1 of 6".
  return formatText(localized("meeting_bulk_progress"),
                    {std::to_string(std::max<std::size_t>(next_, 1)), std::to_string(keys_.size())});
}

std::string MemberBatch::summary() const {
  std::string text = formatText(localized("meeting_bulk_done"), {std::to_string(done_), std::to_string(keys_.size())});
  if (refusedCount_ == 0) return text;
  std::string reasons;
  for (const std::string& reason : reasons_) reasons += (reasons.empty() ? "" : ", ") + reason;
  return text + "; " + formatText(localized("meeting_bulk_refused"), {std::to_string(refusedCount_), reasons});
}

}  // namespace dialbridge
