#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conference/RemindedLog.h"
#include "gateway/MConfModel.h"

namespace dialbridge {

// Which booked conferences to remind the host of, and when. A reminder falls due `lead`
// seconds before a conference starts and stays due until kGrace after the start, so a
// machine that slept through the moment reminds on waking only while it still helps. Each
// conference and start is reminded once, also across restarts when the reminders given are
// kept in a file. update() takes the booked list after each refresh: a moved conference is
// reminded at its new time, one gone from the list not at all.
class ReminderSchedule {
 public:
  static constexpr double kGrace = 120;
  // More booked conferences than anyone keeps: the rest of a huge list is ignored.
  static constexpr std::size_t kMostConferences = 500;

  // remindedFile: where the reminders given are kept (RemindedLog); empty: in memory only.
  explicit ReminderSchedule(double leadSeconds = 300, std::filesystem::path remindedFile = {})
      : lead_(leadSeconds), reminded_(std::move(remindedFile)) {}

  void setLead(double seconds) { lead_ = seconds; }
  double lead() const { return lead_; }

  // Replaces the booked conferences (permanent ones and unreadable starts are left out).
  void update(const std::vector<MConfModel>& booked);
  // The conferences whose reminder is due at `now`, each marked as reminded (and kept so).
  std::vector<MConfModel> takeDue(double now);
  // When the next reminder falls due (now or later); nothing when none will.
  std::optional<double> nextDue(double now) const;
  std::size_t size() const { return entries_.size(); }

  // A conference's start as an instant; nothing when its start text does not read.
  static std::optional<double> startOf(const MConfModel& conference);

 private:
  struct Entry {
    MConfModel conference;
    double start = 0;
    std::string key;  // number and start: a moved conference is a new reminder
  };
  double lead_;
  std::vector<Entry> entries_;
  RemindedLog reminded_;
};

}  // namespace dialbridge
