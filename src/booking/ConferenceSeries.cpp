/*
 * Plans a repeating series by stepping through civil days: each next day comes from nextDay,
 * counted in days since 1970 by the Hinnant conversions, and is turned back into an instant at the
 * first occurrence's local wall-clock time through mktime. The first occurrence is always the
 * booked one; plan stops on the count, on passing the last day or on kTooMany, and reports kTooFew
 * below two occurrences. The name table kNames drives repeatNamed, nameOf and all.
 */
#include "booking/ConferenceSeries.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace dialbridge {

namespace {

struct CivilDay {
  int year;
  unsigned month;  // 1-12
  unsigned day;    // 1-31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long daysFromCivil(CivilDay date) {
  // For 1970-01-01 this gives 0: y 1969, era 4, yoe 369, doy 306 and doe 135080, plus 584388 minus
  // 719468.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned mp = date.month > 2 ? date.month - 3 : date.month + 9;
  const unsigned doy = (153 * mp + 2) / 5 + date.day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

CivilDay civilFromDays(long days) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(int year, unsigned month) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// 0 Sunday ... 6 Saturday.
int weekday(long days) { return static_cast<int>(((days % 7) + 11) % 7); }

std::tm localParts(double instant) {
  const std::time_t t = static_cast<std::time_t>(std::floor(instant));
  std::tm parts{};
  // Broken down in the machine's local zone, not UTC.
  localtime_r(&t, &parts);
  return parts;
}

CivilDay localDay(double instant) {
  const std::tm parts = localParts(instant);
  return {parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1), static_cast<unsigned>(parts.tm_mday)};
}

// The instant of a wall-clock time on a day in the machine's zone; a time skipped by a clock
// change comes out as the C library moves it (an hour on).
double atWallClock(CivilDay day, const std::tm& clock) {
  std::tm parts{};
  parts.tm_year = day.year - 1900;
  parts.tm_mon = static_cast<int>(day.month) - 1;
  parts.tm_mday = static_cast<int>(day.day);
  parts.tm_hour = clock.tm_hour;
  parts.tm_min = clock.tm_min;
  parts.tm_sec = clock.tm_sec;
  // -1 lets mktime decide whether daylight saving applies on that day.
  parts.tm_isdst = -1;
  return static_cast<double>(std::mktime(&parts));
}

// The day of the occurrence after `previous` (the n-th, 0-based, counted from `first`).
CivilDay nextDay(ConferenceSeries::Repeat repeat, CivilDay first, CivilDay previous, int n) {
  using Repeat = ConferenceSeries::Repeat;
  const long before = daysFromCivil(previous);
  switch (repeat) {
    case Repeat::kDaily:
      return civilFromDays(before + 1);
    case Repeat::kWeekdays: {
      long day = before + 1;
      while (weekday(day) == 0 || weekday(day) == 6) ++day;
      return civilFromDays(day);
    }
    case Repeat::kWeekly:
      return civilFromDays(before + 7);
    case Repeat::kBiweekly:
      return civilFromDays(before + 14);
    case Repeat::kMonthly: {
      // Counted from the first day, so a series from the 31st returns to the 31st after April.
      const int months = static_cast<int>(first.month) - 1 + n;
      const int year = first.year + months / 12;
      const unsigned month = static_cast<unsigned>(months % 12) + 1;
      const unsigned last = daysInMonth(year, month);
      return {year, month, first.day < last ? first.day : last};
    }
    case Repeat::kNone:
      break;
  }
  // kNone returns the previous day unchanged.
  return previous;
}

}  // namespace

ConferenceSeries::Plan ConferenceSeries::plan(double start, double end, Repeat repeat, std::optional<int> count,
                                              std::optional<double> lastDay) {
  Plan plan;
  // Every occurrence keeps this length, so a daylight-saving shift moves the end along with the
  // start.
  const double length = end - start;
  plan.occurrences.push_back({1, start, end});
  if (repeat == Repeat::kNone) return plan;

  const std::tm clock = localParts(start);
  const CivilDay first = localDay(start);
  // The last day allowed; with a count, none.
  const long last = count ? std::numeric_limits<long>::max() : daysFromCivil(localDay(lastDay.value_or(start)));
  // An out-of-range count returns the first occurrence alone, with the problem set.
  if (count && *count < kMinCount) {
    plan.problem = Problem::kTooFew;
    return plan;
  }
  if (count && *count > kMaxCount) {
    plan.problem = Problem::kTooMany;
    return plan;
  }
  CivilDay day = first;
  for (int n = 1;; ++n) {
    // With count 3: n = 1 adds number 2, n = 2 adds number 3, n = 3 stops.
    if (count && n >= *count) break;
    day = nextDay(repeat, first, day, n);
    // The last day is inclusive: an occurrence falling on it is kept.
    if (daysFromCivil(day) > last) break;
    // Only a last day can get here: n = 52 would add the 53rd conference, so the plan returns its
    // first 52 with kTooMany.
    if (n >= kMaxCount) {
      plan.problem = Problem::kTooMany;
      return plan;
    }
    const double at = atWallClock(day, clock);
    plan.occurrences.push_back({n + 1, at, at + length});
  }
  if (plan.occurrences.size() < static_cast<std::size_t>(kMinCount)) plan.problem = Problem::kTooFew;
  return plan;
}

namespace {

struct Named {
  ConferenceSeries::Repeat repeat;
  const char* name;
};

const Named kNames[] = {
    {ConferenceSeries::Repeat::kNone, "none"},         {ConferenceSeries::Repeat::kDaily, "daily"},
    {ConferenceSeries::Repeat::kWeekdays, "weekdays"}, {ConferenceSeries::Repeat::kWeekly, "weekly"},
    {ConferenceSeries::Repeat::kBiweekly, "biweekly"}, {ConferenceSeries::Repeat::kMonthly, "monthly"},
};

}  // namespace

std::optional<ConferenceSeries::Repeat> ConferenceSeries::repeatNamed(std::string_view name) {
  for (const Named& named : kNames)
    if (name == named.name) return named.repeat;
  return std::nullopt;
}

const char* ConferenceSeries::nameOf(Repeat repeat) {
  for (const Named& named : kNames)
    if (named.repeat == repeat) return named.name;
  // A value outside the table reads as "none".
  return "none";
}

const std::vector<ConferenceSeries::Repeat>& ConferenceSeries::all() {
  // Built once, in kNames order, with kNone first.
  static const std::vector<Repeat> kAll = [] {
    std::vector<Repeat> repeats;
    for (const Named& named : kNames) repeats.push_back(named.repeat);
    return repeats;
  }();
  return kAll;
}

// True for any start after the 28th, since a common-year February has only 28 days.
bool ConferenceSeries::fallsBackToMonthEnd(double start) { return localDay(start).day > 28; }

}  // namespace dialbridge
