/*
 * Turns the booked list into reminder entries keyed by number and rounded start. takeDue() marks
 * due entries in the RemindedLog and saves it. nextDue() reports the earliest moment an unreminded
 * entry falls due.
 */
#include "conference/ReminderSchedule.h"

#include <cmath>

#include "gateway/ConferenceTime.h"

namespace dialbridge {

namespace {

constexpr int kPermanent = 2;

}  // namespace

std::optional<double> ReminderSchedule::startOf(const MConfModel& conference) {
  // The gateway may add a fraction of a second (".0") after the seconds.
  std::string text = conference.strStartTime.substr(0, 19);
  // The first 19 characters are read, and a shorter text is passed whole; a non-finite result
  // counts as unreadable.
  auto start = ConferenceTime::fromShanghai(text);
  if (!start || !std::isfinite(*start)) return std::nullopt;
  return start;
}

void ReminderSchedule::update(const std::vector<MConfModel>& booked) {
  entries_.clear();
  for (const MConfModel& conference : booked) {
    // The cap counts the entries kept, not the conferences scanned.
    if (entries_.size() >= kMostConferences) break;
    if (conference.type == kPermanent || conference.strConferenceId.empty()) continue;
    auto start = startOf(conference);
    if (!start) continue;
    // Example: id "42" starting at 5000.6 gets the key "42@5001".
    entries_.push_back({conference, *start, conference.strConferenceId + "@" + std::to_string(std::llround(*start))});
  }
}

std::vector<MConfModel> ReminderSchedule::takeDue(double now) {
  std::vector<MConfModel> due;
  for (const Entry& entry : entries_) {
    // With a lead of 300, a start at 1000 is due from 700 to 1120 inclusive.
    if (now < entry.start - lead_ || now > entry.start + kGrace) continue;
    if (!reminded_.add(entry.key, entry.start)) continue;
    due.push_back(entry.conference);
  }
  reminded_.prune(now);
  reminded_.save();
  return due;
}

std::optional<double> ReminderSchedule::nextDue(double now) const {
  std::optional<double> next;
  for (const Entry& entry : entries_) {
    if (now > entry.start + kGrace || reminded_.contains(entry.key)) continue;
    const double at = std::max(now, entry.start - lead_);
    if (!next || at < *next) next = at;
  }
  return next;
}

}  // namespace dialbridge
