/*
 * Keeps the series part of the booking form: the chosen repeat, whether the series ends after a
 * typed count or on a last day, and that last day. The screen forwards choices to chooseRepeat,
 * chooseEnd and setLastDay, then calls update. update shows or hides the end controls and fills in
 * a last day four weeks after the start when none is set. It then writes the note from plan(),
 * which hands the form's state to ConferenceSeries::plan. showProgress separately mirrors a
 * running SeriesBooking onto the progress bar, its label and the cancel button.
 */
#include "booking/SeriesForm.h"

#include <charconv>

#include "app/LocalizationManager.h"
#include "booking/SeriesBooking.h"
#include "gateway/ConferenceTime.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

// Seconds in seven days: 604,800, so four weeks are 2,419,200.
constexpr double kWeek = 7 * 86400;

// Message key for a repeat's name; kNone and any value not listed fall through to the key for no
// repetition.
const char* repeatKey(ConferenceSeries::Repeat repeat) {
  using Repeat = ConferenceSeries::Repeat;
  switch (repeat) {
    case Repeat::kDaily:
      return localizationKey("series_repeat_daily");
    case Repeat::kWeekdays:
      return localizationKey("series_repeat_weekdays");
    case Repeat::kWeekly:
      return localizationKey("series_repeat_weekly");
    case Repeat::kBiweekly:
      return localizationKey("series_repeat_biweekly");
    case Repeat::kMonthly:
      return localizationKey("series_repeat_monthly");
    case Repeat::kNone:
      break;
  }
  return localizationKey("series_repeat_none");
}

// The first ten characters of the local text of an instant, shown as the last day on the until
// button.
std::string day(double instant) { return ConferenceTime::toLocal(instant).substr(0, 10); }

}  // namespace

std::string SeriesForm::repeatTitle(ConferenceSeries::Repeat repeat) { return localized(repeatKey(repeat)); }

void SeriesForm::setTexts() {
  lbRepeat.text = localized("series_label_repeat");
  lbRepeatEnd.text = localized("series_label_end");
  btnRepeatCount.title = localized("series_end_count");
  btnRepeatCount.tag = kEndCount;
  btnRepeatUntil.tag = kEndDay;
  tfRepeatCount.placeholder = localized("series_count_placeholder");
  // The default of 4 is only filled in when the field is empty, so a count already typed survives
  // a change of language.
  if (tfRepeatCount.text.empty()) tfRepeatCount.text = std::to_string(kDefaultCount);
  btnSeriesCancel.title = localized("other_cancel");
  btnRepeat.title = repeatTitle(repeat_);
}

void SeriesForm::chooseRepeat(int index) {
  const auto& all = ConferenceSeries::all();
  // Negative or past-the-end indexes leave both the repeat and the button title as they were.
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  repeat_ = all[index];
  btnRepeat.title = repeatTitle(repeat_);
}

void SeriesForm::chooseEnd(int tag) {
  // Any other tag is ignored, so only the two end buttons can change the end mode.
  if (tag == kEndCount || tag == kEndDay) byCount_ = tag == kEndCount;
}

void SeriesForm::setLastDay(double day) {
  lastDay_ = day;
  // Picking a day also switches the series to ending on that day.
  byCount_ = false;
}

std::optional<int> SeriesForm::count() const {
  const std::string& text = tfRepeatCount.text;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, trailing characters and values out of int range; from_chars takes no
  // leading space or plus sign but does take a minus. "12" gives 12, while "12a" and "" give
  // nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

ConferenceSeries::Plan SeriesForm::plan(double start, double end) const {
  if (byCount_) {
    ConferenceSeries::Plan none;
    const std::optional<int> n = count();
    if (!n) {
      // An unreadable count is reported as too few occurrences instead of being passed on.
      none.problem = ConferenceSeries::Problem::kTooFew;
      return none;
    }
    return ConferenceSeries::plan(start, end, repeat_, *n, std::nullopt);
  }
  // Without a chosen last day the start itself serves as the last day.
  return ConferenceSeries::plan(start, end, repeat_, std::nullopt, lastDay_.value_or(start));
}

const char* SeriesForm::problemKey(const ConferenceSeries::Plan& plan) {
  switch (plan.problem) {
    case ConferenceSeries::Problem::kTooFew:
      return localizationKey("series_note_toofew");
    case ConferenceSeries::Problem::kTooMany:
      return localizationKey("series_note_toomany");
    case ConferenceSeries::Problem::kNone:
      break;
  }
  // No problem gives nullptr, which update takes as the go-ahead to describe the plan.
  return nullptr;
}

void SeriesForm::update(std::optional<double> start, std::optional<double> end) {
  const bool on = repeats();
  lbRepeatEnd.hidden = !on;
  btnRepeatCount.hidden = !on;
  tfRepeatCount.hidden = !on;
  btnRepeatUntil.hidden = !on;
  lbSeriesNote.hidden = !on;
  btnRepeatCount.selected = byCount_;
  btnRepeatUntil.selected = !byCount_;
  tfRepeatCount.enabled = byCount_;
  // A last day not chosen yet starts four weeks on.
  if (!lastDay_ && start) lastDay_ = *start + 4 * kWeek;
  // While no last day exists and the start is unknown, the until button gets an empty day in its
  // text.
  btnRepeatUntil.title = formatText(localized("series_end_until"), {lastDay_ ? day(*lastDay_) : std::string()});
  // Without a repeat, or while the start or end is unknown, the note is emptied and no plan is
  // made.
  if (!on || !start || !end) {
    lbSeriesNote.text.clear();
    return;
  }
  const ConferenceSeries::Plan planned = plan(*start, *end);
  if (const char* problem = problemKey(planned)) {
    lbSeriesNote.text = localized(problem);
    return;
  }
  // A plan without a problem is read as having at least one occurrence: the note gives their count
  // and the local start of the last one.
  lbSeriesNote.text = formatText(
      localized("series_note_plan"),
      {std::to_string(planned.occurrences.size()), ConferenceTime::toLocal(planned.occurrences.back().start)});
  // For a monthly series whose start ConferenceSeries reports as falling back to a month's end, a
  // further localized remark is appended.
  if (repeat_ == ConferenceSeries::Repeat::kMonthly && ConferenceSeries::fallsBackToMonthEnd(*start))
    lbSeriesNote.text += " " + localized("series_note_monthend");
}

void SeriesForm::showProgress(const SeriesBooking* booking) {
  const bool shown = booking != nullptr && booking->running();
  pvSeries.hidden = !shown;
  lbSeriesProgress.hidden = !shown;
  btnSeriesCancel.hidden = !shown;
  if (!shown) return;
  pvSeries.maximum = booking->runTotal();
  // The bar counts places already done: while booking the third of ten it reads 2 of maximum 10,
  // and the label reads 3 and 10.
  pvSeries.value = booking->runPlace() - 1;
  lbSeriesProgress.text = booking->cancelling()
                              ? localized("series_cancelling")
                              : formatText(localized("series_progress"),
                                           {std::to_string(booking->runPlace()), std::to_string(booking->runTotal())});
  // While a cancel is under way the button is disabled and the label says so.
  btnSeriesCancel.enabled = !booking->cancelling();
}

}  // namespace dialbridge
