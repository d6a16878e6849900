/*
 * Tests the five-wheel date picker, with year, month, day, hour and minute wheels. It covers the
 * row counts and month lengths, how setDate places a time from the local zone on the wheels, and
 * what the delegate receives on confirming. LocalZone pins TZ so that local-time conversions are
 * fixed. Every test starts and ends with an empty presenter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/ui/Presenter.h"
#include "support/TempHome.h"
#include "widgets/RDatePickView.h"

namespace dialbridge {
namespace {

// Runs the test in a fixed local zone (POSIX form: "XST-7" is seven hours east of UTC).
class LocalZone {
 public:
  // Saves any previous TZ so that the destructor can restore it, or unset TZ if there was none;
  // tzset makes the C library read the variable again.
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~LocalZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

class Recorder : public RDatePickViewDelegate {
 public:
  // Keeps the last reported date; it stays empty when the picker reports nothing.
  void rDatePickViewDidSelectDate(RDatePickView&, double date) override { chosen = date; }
  std::optional<double> chosen;
};

class RDatePickViewTest : public ::testing::Test {
 protected:
  void SetUp() override { Presenter::shared().reset(); }
  void TearDown() override { Presenter::shared().reset(); }
  test::TempHome home;
  // Declared after home, so the picker is made once the temporary home and main loop are
  // installed.
  std::shared_ptr<RDatePickView> picker = RDatePickView::make();
};

TEST_F(RDatePickViewTest, ColumnsAndMonthLengths) {
  const PickerView& p = picker->pickView;
  EXPECT_EQ(picker->numberOfComponents(p), 5);
  // 72 rows hold the years 1988 to 2059.
  EXPECT_EQ(picker->numberOfRows(p, 0), 72);
  EXPECT_EQ(picker->titleForRow(p, 0, 0), "1988");
  EXPECT_EQ(picker->titleForRow(p, 71, 0), "2059");
  EXPECT_EQ(picker->titleForRow(p, 0, 1), "1");
  EXPECT_EQ(picker->titleForRow(p, 0, 3), "0");
  EXPECT_EQ(picker->numberOfRows(p, 4), 60);
  EXPECT_DOUBLE_EQ(picker->widthForComponent(p, 0), 70);
  EXPECT_DOUBLE_EQ(picker->widthForComponent(p, 3), 50);

  struct Case {
    int year, month, days;
  };
  for (Case c : {Case{2000, 2, 29}, Case{2016, 2, 29}, Case{2015, 2, 28}, Case{2100, 2, 28}, Case{2015, 4, 30},
                 Case{2015, 12, 31}, Case{2015, 13, 30}, Case{2015, 0, 30}}) {
    // Month 13 and month 0 give 30 days, and 2100 has 28 in February because it is divisible by
    // 100 but not by 400.
    EXPECT_EQ(RDatePickView::getNumberOfDayWithYead(c.year, c.month), c.days) << c.year << "-" << c.month;
  }

  // The day column follows the chosen year and month.
  picker->pickerSelectRow("pickView", 2016 - 1988, 0);
  picker->pickerSelectRow("pickView", 1, 1);
  EXPECT_EQ(picker->numberOfRows(p, 2), 29);
  picker->pickerSelectRow("pickView", 2015 - 1988, 0);
  EXPECT_EQ(picker->numberOfRows(p, 2), 28);
}

TEST_F(RDatePickViewTest, SetDateAndConfirmUseTheLocalZone) {
  LocalZone zone("XST-7");  // one hour behind Shanghai
  Recorder delegate;
  picker->setDelegate(&delegate);
  // 2024-05-01 02:00:00 UTC = 09:00 at UTC+7.
  picker->setDate(1714528800 + 37);
  // Month row 4 is May, day row 0 is the 1st and hour row 9 is 09:00.
  EXPECT_EQ(picker->pickView.selectedRows, (std::vector<int>{2024 - 1988, 4, 0, 9, 0}));
  EXPECT_EQ(picker->numberHour(), 10);
  EXPECT_EQ(picker->numberMinute(), 1);

  picker->showWithAnimation();
  EXPECT_TRUE(picker->isShown());
  picker->pickerSelectRow("pickView", 30, 4);  // minute 30
  picker->invoke("hideTheViewWithAnimation:");
  ASSERT_TRUE(delegate.chosen);
  // The 37 seconds passed to setDate are dropped: 09:30 at UTC+7 is 02:30 UTC, which is 1714528800
  // + 1800.
  EXPECT_DOUBLE_EQ(*delegate.chosen, 1714528800 + 30 * 60) << "seconds are always 0";
  EXPECT_EQ(picker->dateSelected(), delegate.chosen);
  EXPECT_FALSE(picker->isShown());
}

TEST_F(RDatePickViewTest, ADayTheMonthDoesNotHaveBecomesItsLastDayOnTheWheelAndInTheDate) {
  LocalZone zone("UTC0");
  struct Turn {
    int row, component;
  };
  const struct {
    const char* name;
    double from;
    std::vector<Turn> turns;
    int day;        // the day shown and chosen afterwards
    double chosen;  // what confirming returns
  } cases[] = {
      {"31 January to February", 1706659200, {{1, 1}}, 29, 1709164800},                   // 2024-02-29
      {"31 January to February to March", 1706659200, {{1, 1}, {2, 1}}, 29, 1711670400},  // 2024-03-29
      {"31 January to April", 1706659200, {{3, 1}}, 30, 1714435200},                      // 2024-04-30
      {"29 February 2024 to 2023", 1709164800, {{2023 - 1988, 0}}, 28, 1677542400},       // 2023-02-28
      {"15 January to February keeps the 15th", 1705276800, {{1, 1}}, 15, 1707955200},    // 2024-02-15
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder delegate;
    picker->setDelegate(&delegate);
    picker->setDate(c.from);
    // Turns apply in order. In the second case, the day clamped to 29 in February stays 29 in
    // March and does not return to 31.
    for (Turn turn : c.turns) picker->pickerSelectRow("pickView", turn.row, turn.component);
    EXPECT_EQ(picker->numberDay(), c.day);
    EXPECT_EQ(picker->pickView.selectedRows[2], c.day - 1) << "the wheel shows the chosen day";
    picker->hideTheViewWithAnimation();
    ASSERT_TRUE(delegate.chosen);
    EXPECT_DOUBLE_EQ(*delegate.chosen, c.chosen);
  }
}

TEST_F(RDatePickViewTest, OutOfRangeYearsLeaveTheColumnsAndTouchingOutsideChoosesNothing) {
  LocalZone zone("UTC0");
  Recorder delegate;
  picker->setDelegate(&delegate);
  picker->setDate(1714528800);
  std::vector<int> rows = picker->pickView.selectedRows;
  picker->setDate(4102444800);  // 2100-01-01
  // 2100 is past the last year row, 2059, so the wheels keep their rows while numberYear still
  // reports 2100.
  EXPECT_EQ(picker->pickView.selectedRows, rows);
  EXPECT_EQ(picker->numberYear(), 2100);

  picker->showWithAnimation();
  // Unlike hideTheViewWithAnimation:, this closes the picker without telling the delegate a date.
  picker->invoke("hideTheView:");
  EXPECT_FALSE(picker->isShown());
  EXPECT_FALSE(delegate.chosen);
}

}  // namespace
}  // namespace dialbridge
