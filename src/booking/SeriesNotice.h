#pragma once

#include <string>

#include "booking/SeriesBooking.h"
#include "platform/ui/Outlets.h"

namespace dialbridge {

// What the notice shows of a series: one row per conference (its place, start, number and
// passwords, or why it is not booked), the line that sums the series up, and the texts that
// go out for all its conferences at once. Plain functions of the series; no state.
class SeriesNotice {
 public:
  // The row of the list that stands for the whole series (number 0), then one per conference.
  static Record allRow(bool selected);
  static Record occurrenceRow(const SeriesBooking::Entry& entry, bool selected);
  static std::string rowKey(int number) { return number == 0 ? "all" : "o" + std::to_string(number); }
  // "3 of 4 booked; 1 refused", with the run's progress while a retry runs.
  static std::string summary(const SeriesBooking& series);
  // The group's text message for every booked conference.
  static std::string messageForAll(const SeriesBooking& series, int peopleType, const std::string& accessNumber);
  // The dial links of every booked conference, one line each.
  static std::string linksForAll(const SeriesBooking& series, const std::string& accessNumber);
  // The group's password of a conference (peopleType 0 chairperson, 1 participants, 2 listen-only).
  static const std::string& password(const MConfModel& conference, int peopleType);
};

}  // namespace dialbridge
