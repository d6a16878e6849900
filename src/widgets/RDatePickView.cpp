/*
 * A five-wheel picker for year, month, day, hour and minute. The number fields hold the chosen
 * values, all one-based, with hour and minute stored as wheel row plus one. setDate fills them
 * from an instant, didSelectRow updates them one wheel at a time, and chosenDate turns them back
 * into local-time seconds since 1970. Confirming passes that date to the delegate and then
 * dismisses the picker.
 */
#include "widgets/RDatePickView.h"

#include <algorithm>
#include <ctime>

#include "app/LocalizationManager.h"

namespace dialbridge {

RDatePickView::RDatePickView() {
  for (int year = kFirstYear; year <= kLastYear; ++year) arrayYears_.push_back(year);
  // One selected row per wheel, matching numberOfComponents.
  pickView.selectedRows.assign(5, 0);
  btConfirm.title = localized("other_confirm");
  pickBgView.height = kPanelHeight;
  publishPicker("pickView", pickView, this);
  publish("btConfirm", btConfirm);
  publish("pickBgView", pickBgView);
  publishAction("hideTheViewWithAnimation:", [this] { hideTheViewWithAnimation(); });
  publishAction("hideTheView:", [this] { hideTheView(); });
}

std::shared_ptr<RDatePickView> RDatePickView::make() { return std::make_shared<RDatePickView>(); }

Record RDatePickView::properties() const {
  return Record{{"barHeight", kBarHeight},
                {"pickerHeight", kPickerHeight},
                {"panelHeight", kPanelHeight},
                {"slideSeconds", kSlideSeconds},
                {"backdropAlpha", kBackdropAlpha}};
}

void RDatePickView::setDate(double date) {
  auto seconds = static_cast<std::time_t>(date);
  if (static_cast<double>(seconds) > date) --seconds;  // floor for instants before 1970
  std::tm local{};
  localtime_r(&seconds, &local);
  numberYear_ = local.tm_year + 1900;
  numberMonth_ = local.tm_mon + 1;
  numberDay_ = local.tm_mday;
  // Hour and minute are kept one above their clock value, so that like month and day they equal
  // their wheel row plus one.
  numberHour_ = local.tm_hour + 1;
  numberMinute_ = local.tm_min + 1;
  // A year outside the list changes the numbers but leaves the wheels where they were.
  if (numberYear_ >= kFirstYear && numberYear_ <= kLastYear) {
    pickView.selectedRows = {numberYear_ - kFirstYear, numberMonth_ - 1, numberDay_ - 1, numberHour_ - 1,
                             numberMinute_ - 1};
  }
  changed();
}

void RDatePickView::showWithAnimation() { present(); }

void RDatePickView::hideWithAnmation() { dismiss(); }

void RDatePickView::hideTheView() { dismiss(); }

void RDatePickView::hideTheViewWithAnimation() {
  double date = chosenDate();
  if (delegate_ != nullptr) {
    // dateSelected_ is recorded only when there is a delegate to tell.
    dateSelected_ = date;
    delegate_->rDatePickViewDidSelectDate(*this, date);
  }
  hideWithAnmation();
}

double RDatePickView::chosenDate() const {
  std::tm local{};
  local.tm_year = numberYear_ - 1900;
  local.tm_mon = numberMonth_ - 1;
  // The day is clamped, so 31 April gives 30 April instead of mktime rolling it over into May.
  local.tm_mday = std::clamp(numberDay_, 1, getNumberOfDayWithYead(numberYear_, numberMonth_));
  local.tm_hour = numberHour_ - 1;
  local.tm_min = numberMinute_ - 1;
  local.tm_sec = 0;
  local.tm_isdst = -1;  // let the zone's rules decide
  return static_cast<double>(std::mktime(&local));
}

int RDatePickView::getNumberOfDayWithYead(int year, int month) {
  // Any month outside 1 to 12 gets 30 days.
  if (month > 12) return 30;
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return isRunYead(year) ? 29 : 28;
    default:
      return 30;
  }
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool RDatePickView::isRunYead(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int RDatePickView::numberOfComponents(const PickerView&) const { return 5; }

int RDatePickView::numberOfRows(const PickerView&, int component) const {
  switch (component) {
    case 0:
      return static_cast<int>(arrayYears_.size());
    case 1:
      return 12;
    case 2:
      return getNumberOfDayWithYead(numberYear_, numberMonth_);
    case 3:
      return 24;
    case 4:
      return 60;
    default:
      return 0;
  }
}

std::string RDatePickView::titleForRow(const PickerView&, int row, int component) const {
  switch (component) {
    case 0:
      return row >= 0 && row < static_cast<int>(arrayYears_.size()) ? std::to_string(arrayYears_[row]) : std::string();
    case 1:
    case 2:
      return std::to_string(row + 1);
    default:
      // Hours and minutes are labelled from 0, while their stored numbers are row + 1.
      return std::to_string(row);
  }
}

double RDatePickView::widthForComponent(const PickerView&, int component) const { return component == 0 ? 70 : 50; }

void RDatePickView::didSelectRow(PickerView&, int row, int component) {
  switch (component) {
    case 0:
      // at throws std::out_of_range for a row outside the year list.
      numberYear_ = arrayYears_.at(row);
      // A change of year or month can shorten the month: day 31 moved to February 2023 becomes 28,
      // and the day wheel moves to row 27.
      clampDayRow();
      break;
    case 1:
      numberMonth_ = row + 1;
      clampDayRow();
      break;
    case 2:
      numberDay_ = row + 1;
      break;
    case 3:
      numberHour_ = row + 1;
      break;
    case 4:
      numberMinute_ = row + 1;
      break;
    default:
      break;
  }
}

void RDatePickView::clampDayRow() {
  // The chosen day and the wheel move together, so confirming returns the day shown.
  const int days = getNumberOfDayWithYead(numberYear_, numberMonth_);
  numberDay_ = std::clamp(numberDay_, 1, days);
  // Writes the day wheel only when selectedRows has a third entry.
  if (pickView.selectedRows.size() > 2) pickView.selectedRows[2] = numberDay_ - 1;
}

}  // namespace dialbridge
