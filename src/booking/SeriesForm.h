#pragma once

#include <optional>
#include <string>

#include "booking/ConferenceSeries.h"
#include "platform/ui/Outlets.h"

namespace dialbridge {

class SeriesBooking;

// The series part of the booking form: how the conference repeats (no, every day, weekday,
// week, two weeks, month), how the series ends (after a count, 2-52, or on a last day), the
// line that says what that makes, and the progress of a series being booked. Holds the
// outlets and their state; the booking screen publishes them and forwards its actions.
class SeriesForm {
 public:
  static constexpr int kEndCount = 300;  // btnRepeatCount
  static constexpr int kEndDay = 301;    // btnRepeatUntil
  static constexpr int kDefaultCount = 4;

  // The language's texts; the plan line for the form's start.
  void setTexts();
  // The repeat at index (ConferenceSeries::all() order); out of range does nothing.
  void chooseRepeat(int index);
  void chooseEnd(int tag);
  void setLastDay(double day);
  // After any change of the start, the repeat, the count or the last day.
  void update(std::optional<double> start, std::optional<double> end);

  ConferenceSeries::Repeat repeat() const { return repeat_; }
  bool repeats() const { return repeat_ != ConferenceSeries::Repeat::kNone; }
  std::optional<double> lastDay() const { return lastDay_; }
  // The series from the form's start and end; the count typed is read as a whole number.
  ConferenceSeries::Plan plan(double start, double end) const;
  // The message key of a plan's problem, nullptr for none.
  static const char* problemKey(const ConferenceSeries::Plan& plan);
  // Localised name of a repeat.
  static std::string repeatTitle(ConferenceSeries::Repeat repeat);

  // Shows the progress of a run ("Booking 3 of 10"), or hides it when none runs.
  void showProgress(const SeriesBooking* booking);

  Label lbRepeat;
  Button btnRepeat;       // the repeat's name → chooseRepeat:
  Label lbRepeatEnd;      // "Ends"; hidden without a repeat
  Button btnRepeatCount;  // tag 300: after a count; selected when it applies
  TextField tfRepeatCount;
  Button btnRepeatUntil;  // tag 301: on a last day (opens the date chooser); selected when it applies
  Label lbSeriesNote;     // what the series makes, or why it cannot be booked
  Progress pvSeries;      // the run's progress; hidden unless a series is being booked
  Label lbSeriesProgress;
  Button btnSeriesCancel;

 private:
  std::optional<int> count() const;

  ConferenceSeries::Repeat repeat_ = ConferenceSeries::Repeat::kNone;
  bool byCount_ = true;
  std::optional<double> lastDay_;
};

}  // namespace dialbridge
