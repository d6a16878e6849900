// The dates of a conference series: month ends, weekends, a daylight-saving change in the
// machine's zone (the gateway's Shanghai times move, the local wall clock does not), and
// the bounds on its length.
#include <gtest/gtest.h>

#include "booking/ConferenceSeries.h"
#include "gateway/ConferenceTime.h"
#include "support/Zone.h"

namespace dialbridge {
namespace {

using Repeat = ConferenceSeries::Repeat;
using Problem = ConferenceSeries::Problem;

// Parses a typed "YYYY-MM-DD HH:MM" in the zone the test has set and takes its value unchecked, so
// every literal passed here must be one fromLocal accepts.
double local(const char* text) { return ConferenceTime::fromLocal(text).value(); }

// Turns each occurrence's start back into local text in plan order, so a case compares readable
// dates instead of second counts.
std::vector<std::string> starts(const ConferenceSeries::Plan& plan) {
  std::vector<std::string> out;
  for (const auto& occurrence : plan.occurrences) out.push_back(ConferenceTime::toLocal(occurrence.start));
  return out;
}

// The London zone holds for the whole test. The monthly case from January to May crosses its
// spring change, and the expected 09:30 each month shows that the wall clock is kept, not a fixed
// count of seconds.
TEST(ConferenceSeriesTest, DatesAcrossMonthEndsAndWeekends) {
  test::Zone zone("Europe/London");
  const struct {
    const char* name;
    const char* start;
    Repeat repeat;
    int count;
    // The expected starts include the first one, so a count of 5 is the start plus four repeats.
    // The 31st case shows the day comes from the first start, not from the previous occurrence:
    // February gives the 28th, yet March returns to the 31st rather than staying on the 28th, and
    // from 30 November, December stays on the 30th.
    std::vector<std::string> expected;
  } cases[] = {
      {"monthly from the 31st falls back to each month's last day and returns to the 31st",
       "2030-01-31 09:30",
       Repeat::kMonthly,
       5,
       {"2030-01-31 09:30", "2030-02-28 09:30", "2030-03-31 09:30", "2030-04-30 09:30", "2030-05-31 09:30"}},
      {"monthly in a leap year", "2028-01-31 09:30", Repeat::kMonthly, 2, {"2028-01-31 09:30", "2028-02-29 09:30"}},
      {"monthly over the year's end",
       "2030-11-30 18:00",
       Repeat::kMonthly,
       3,
       {"2030-11-30 18:00", "2030-12-30 18:00", "2031-01-30 18:00"}},
      {"daily over a month end",
       "2030-01-30 08:00",
       Repeat::kDaily,
       3,
       {"2030-01-30 08:00", "2030-01-31 08:00", "2030-02-01 08:00"}},
      {"weekdays skip Saturday and Sunday",
       "2030-03-29 10:00",
       Repeat::kWeekdays,
       4,
       {"2030-03-29 10:00", "2030-04-01 10:00", "2030-04-02 10:00", "2030-04-03 10:00"}},
      {"weekly", "2030-01-24 10:00", Repeat::kWeekly, 3, {"2030-01-24 10:00", "2030-01-31 10:00", "2030-02-07 10:00"}},
      {"every two weeks",
       "2030-01-24 10:00",
       Repeat::kBiweekly,
       3,
       {"2030-01-24 10:00", "2030-02-07 10:00", "2030-02-21 10:00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double start = local(c.start);
    // The end lies an hour after the start and no last day is given, so the count alone sets the
    // series' length.
    const auto plan = ConferenceSeries::plan(start, start + 3600, c.repeat, c.count, std::nullopt);
    EXPECT_EQ(plan.problem, Problem::kNone);
    EXPECT_EQ(starts(plan), c.expected);
    for (std::size_t i = 0; i < plan.occurrences.size(); ++i) {
      // Occurrences are numbered from 1 in the order they come.
      EXPECT_EQ(plan.occurrences[i].number, static_cast<int>(i) + 1);
      EXPECT_EQ(plan.occurrences[i].end - plan.occurrences[i].start, 3600);
    }
  }
}

// Worked: Berlin 09:30 is 16:30 in Shanghai at UTC+1, and 15:30 once summer time makes it UTC+2.
// New York 20:00 at UTC-5 is 09:00 on the next Shanghai day, and 08:00 after the change to UTC-4.
// Shanghai itself has no change, so its times never move.
TEST(ConferenceSeriesTest, TheLocalWallClockHoldsAcrossADaylightSavingChangeWhileTheWireMoves) {
  const struct {
    const char* zone;
    const char* start;
    std::vector<std::string> shanghai;
  } cases[] = {
      {"Europe/Berlin",
       "2030-03-21 09:30",  // summer time from 31 March
       {"2030-03-21 16:30:00", "2030-03-28 16:30:00", "2030-04-04 15:30:00"}},
      {"Europe/Berlin",
       "2030-10-17 09:30",  // back to winter time on 27 October
       {"2030-10-17 15:30:00", "2030-10-24 15:30:00", "2030-10-31 16:30:00"}},
      {"America/New_York",
       "2030-03-03 20:00",  // 10 March; the evening falls on the next Shanghai day
       {"2030-03-04 09:00:00", "2030-03-11 08:00:00", "2030-03-18 08:00:00"}},
      {"Asia/Shanghai", "2030-03-21 09:30", {"2030-03-21 09:30:00", "2030-03-28 09:30:00", "2030-04-04 09:30:00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.start);
    // The zone is set inside the loop, so each case runs, and ends, in its own zone.
    test::Zone zone(c.zone);
    const double start = local(c.start);
    const auto plan = ConferenceSeries::plan(start, start + 5400, Repeat::kWeekly, 3, std::nullopt);
    // Asserted rather than expected, because the loop below indexes three occurrences and three
    // Shanghai times directly.
    ASSERT_EQ(plan.occurrences.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // Characters from 11 on are the "HH:MM" after the "YYYY-MM-DD " date, so only the time of
      // day is compared while the date moves by a week.
      EXPECT_EQ(ConferenceTime::toLocal(plan.occurrences[i].start).substr(11), std::string(c.start).substr(11));
      EXPECT_EQ(ConferenceTime::toShanghai(plan.occurrences[i].start), c.shanghai[i]);
      EXPECT_EQ(plan.occurrences[i].end - plan.occurrences[i].start, 5400) << "the length stays";
    }
  }
}

TEST(ConferenceSeriesTest, ALastDayCountsInclusivelyAndTheLengthIsBounded) {
  test::Zone zone("Europe/Berlin");
  // Worked counts from this Monday: weekly up to 28 January gives the 7th, 14th, 21st and 28th,
  // which is four. Weekdays up to Sunday 20 January give two working weeks, which is ten. Another
  // 51 weeks land on 30 December, so that last day gives 52, and 6 January 2031 would give 53.
  const double start = local("2030-01-07 09:00");  // a Monday
  const struct {
    const char* name;
    Repeat repeat;
    // An empty count leaves the last day to end the series; each case sets at most one of the two.
    std::optional<int> count;
    const char* lastDay;
    Problem problem;
    // On kTooFew the plan still holds the first conference. On kTooMany from a last day it is cut
    // to 52, while a count of 53 leaves only the first.
    std::size_t size;
  } cases[] = {
      {"the last day itself is included", Repeat::kWeekly, std::nullopt, "2030-01-28 00:00", Problem::kNone, 4},
      {"any time of the last day", Repeat::kWeekly, std::nullopt, "2030-01-28 23:59", Problem::kNone, 4},
      {"weekdays up to a Sunday", Repeat::kWeekdays, std::nullopt, "2030-01-20 12:00", Problem::kNone, 10},
      {"a last day before the second conference", Repeat::kWeekly, std::nullopt, "2030-01-13 12:00", Problem::kTooFew,
       1},
      {"a last day before the first", Repeat::kDaily, std::nullopt, "2030-01-01 12:00", Problem::kTooFew, 1},
      {"52 weekly conferences", Repeat::kWeekly, std::nullopt, "2030-12-30 12:00", Problem::kNone, 52},
      {"53 weekly conferences", Repeat::kWeekly, std::nullopt, "2031-01-06 12:00", Problem::kTooMany, 52},
      {"a count of 52", Repeat::kDaily, 52, nullptr, Problem::kNone, 52},
      {"a count of 53", Repeat::kDaily, 53, nullptr, Problem::kTooMany, 1},
      {"a count of 1", Repeat::kDaily, 1, nullptr, Problem::kTooFew, 1},
      {"no repeat", Repeat::kNone, std::nullopt, nullptr, Problem::kNone, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<double> lastDay;
    if (c.lastDay != nullptr) lastDay = local(c.lastDay);
    const auto plan = ConferenceSeries::plan(start, start + 3600, c.repeat, c.count, lastDay);
    EXPECT_EQ(plan.problem, c.problem);
    EXPECT_EQ(plan.occurrences.size(), c.size);
  }
}

// Every repeat in all() must come back from its own name, and the list must hold 6 of them.
TEST(ConferenceSeriesTest, RepeatNamesRoundTrip) {
  for (Repeat repeat : ConferenceSeries::all()) {
    SCOPED_TRACE(ConferenceSeries::nameOf(repeat));
    EXPECT_EQ(ConferenceSeries::repeatNamed(ConferenceSeries::nameOf(repeat)), repeat);
  }
  EXPECT_EQ(ConferenceSeries::all().size(), 6u);
  // An unknown name and the capitalised "Weekly" both give no repeat.
  EXPECT_EQ(ConferenceSeries::repeatNamed("fortnightly"), std::nullopt);
  EXPECT_EQ(ConferenceSeries::repeatNamed("Weekly"), std::nullopt);
}

}  // namespace
}  // namespace dialbridge
