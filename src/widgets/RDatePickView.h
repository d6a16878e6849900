#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Overlay.h"

namespace dialbridge {

class RDatePickView;

// Told the date the user confirmed (seconds since 1970).
class RDatePickViewDelegate {
 public:
  virtual ~RDatePickViewDelegate() = default;
  virtual void rDatePickViewDidSelectDate(RDatePickView& picker, double date) = 0;
};

// The date-and-time chooser sliding up from the bottom: five columns (year 1988-2059,
// month, day, hour, minute) in the machine's local time zone. Hidden until
// showWithAnimation; confirming tells the delegate (not owned) and hides; touching
// outside hides without choosing. Turning to a month without the chosen day moves the
// day (and its wheel) to the month's last day. Own it with std::shared_ptr.
//
// Published: picker "pickView"; "btConfirm", "pickBgView"; actions
// "hideTheViewWithAnimation:" (confirm) and "hideTheView:" (touch outside).
class RDatePickView : public Overlay, public PickerDataSource {
 public:
  static constexpr int kFirstYear = 1988;
  static constexpr int kLastYear = 2059;
  static constexpr double kBarHeight = 37;
  static constexpr double kPickerHeight = 216;
  static constexpr double kPanelHeight = 253;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr double kBackdropAlpha = 0.7;

  RDatePickView();
  static std::shared_ptr<RDatePickView> make();

  std::string className() const override { return "RDatePickView"; }
  Record properties() const override;

  RDatePickViewDelegate* delegate() const { return delegate_; }
  void setDelegate(RDatePickViewDelegate* delegate) { delegate_ = delegate; }

  // Takes the date's local year, month, day, hour and minute; turns the columns to them
  // when the year is within the range (otherwise the columns stay as they were).
  void setDate(double date);
  void showWithAnimation();
  void hideWithAnmation();
  // Touch outside the panel: hides without choosing.
  void hideTheView();
  // Confirm: builds the chosen date (seconds 0, local zone), tells the delegate, hides.
  void hideTheViewWithAnimation();
  bool isShown() const { return isPresented(); }

  // The chosen date as confirming would build it.
  double chosenDate() const;
  // Last date confirmed to a delegate.
  std::optional<double> dateSelected() const { return dateSelected_; }

  static int getNumberOfDayWithYead(int year, int month);
  static bool isRunYead(int year);

  const std::vector<int>& arrayYears() const { return arrayYears_; }
  int numberYear() const { return numberYear_; }
  int numberMonth() const { return numberMonth_; }
  int numberDay() const { return numberDay_; }
  int numberHour() const { return numberHour_; }      // hour + 1
  int numberMinute() const { return numberMinute_; }  // minute + 1

  // Picker data source.
  int numberOfComponents(const PickerView& picker) const override;
  int numberOfRows(const PickerView& picker, int component) const override;
  std::string titleForRow(const PickerView& picker, int row, int component) const override;
  double widthForComponent(const PickerView& picker, int component) const override;
  void didSelectRow(PickerView& picker, int row, int component) override;

  PickerView pickView;
  Button btConfirm;
  View pickBgView;

 private:
  // Keeps the chosen day and the day column's selection within the month shown.
  void clampDayRow();

  std::vector<int> arrayYears_;
  std::optional<double> dateSelected_;
  int numberYear_ = kFirstYear;
  int numberMonth_ = 1;
  int numberDay_ = 1;
  int numberHour_ = 1;
  int numberMinute_ = 1;
  RDatePickViewDelegate* delegate_ = nullptr;
};

}  // namespace dialbridge
