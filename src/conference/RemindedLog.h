#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace dialbridge {

// The reminders already given, by key (a conference's number and start), each with its start,
// kept in a small JSON file in the home so that a restart inside a reminder's time does not
// remind again. Entries go once their start is more than a day old. A missing or unreadable
// file reads as nothing reminded yet; a write that fails keeps the log in memory. Main loop only.
class RemindedLog {
 public:
  static constexpr double kKeepSeconds = 24 * 60 * 60;
  // More than a day of reminders ever holds: the oldest starts go first.
  static constexpr std::size_t kMostEntries = 2000;

  // Reads the file; an empty path keeps the log in memory only.
  explicit RemindedLog(std::filesystem::path file = {});
  // "reminded.json" in the app home.
  static std::filesystem::path defaultFile();

  bool contains(const std::string& key) const { return entries_.count(key) != 0; }
  // Notes a reminder as given; false when it was already.
  bool add(const std::string& key, double start);
  // Forgets the reminders whose start is more than a day before now.
  void prune(double now);
  // Writes the file when something changed since it was read or last written.
  void save();
  std::size_t size() const { return entries_.size(); }

 private:
  void load();
  void trim();

  std::filesystem::path file_;
  std::map<std::string, double> entries_;  // key → start
  bool changed_ = false;
};

}  // namespace dialbridge
