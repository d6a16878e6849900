#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace dialbridge {

class TextMetrics;

// The heights of member names as live control's rows show them
// (OnlineUserInfo::heightOf), kept between polls: a poll measures only the names it has
// not shown before. Call beginPoll, then heightOf for every name the poll shows, then
// endPoll, which forgets the names no longer shown (so a roster that keeps changing cannot
// grow it). Main thread only.
class MemberNameHeights {
 public:
  void beginPoll();
  double heightOf(const std::string& shownName);
  void endPoll();

  std::size_t size() const { return heights_.size(); }

 private:
  struct Entry {
    double height = 0;
    std::uint64_t poll = 0;
  };
  std::unordered_map<std::string, Entry> heights_;
  std::uint64_t poll_ = 0;
  const TextMetrics* metrics_ = nullptr;  // what measured the heights kept
};

}  // namespace dialbridge
