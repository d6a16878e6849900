#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

// The dates of a series of conferences: the first one as booked on the form, then one per
// day, weekday (Monday to Friday), week, two weeks or month, ending after a count or on a
// last day. Every occurrence keeps the first one's wall-clock start in the machine's zone
// (so 09:30 stays 09:30 across a daylight-saving change) and its length. "Every month" from
// the 29th, 30th or 31st falls on a shorter month's last day. Instants are seconds since 1970.
class ConferenceSeries {
 public:
  enum class Repeat { kNone, kDaily, kWeekdays, kWeekly, kBiweekly, kMonthly };
  static constexpr int kMinCount = 2;
  static constexpr int kMaxCount = 52;

  struct Occurrence {
    int number = 0;  // 1-based place in the series
    double start = 0;
    double end = 0;
  };

  enum class Problem {
    kNone,
    kTooFew,   // the count or the last day leaves fewer than two conferences
    kTooMany,  // more than kMaxCount conferences
  };

  struct Plan {
    std::vector<Occurrence> occurrences;
    Problem problem = Problem::kNone;
  };

  // The occurrences of a series starting with [start, end). Exactly one of `count` and
  // `lastDay` is used: the count when given, else every occurrence whose start falls on or
  // before the machine-zone day of `lastDay`. Repeat::kNone plans the one conference.
  static Plan plan(double start, double end, Repeat repeat, std::optional<int> count, std::optional<double> lastDay);

  // The command-line names: "daily", "weekdays", "weekly", "biweekly", "monthly" ("none"
  // for kNone); nothing for any other text.
  static std::optional<Repeat> repeatNamed(std::string_view name);
  static const char* nameOf(Repeat repeat);
  // All repeats in the order the booking form offers them.
  static const std::vector<Repeat>& all();

  // Whether a monthly series from this start meets a month too short for its day.
  static bool fallsBackToMonthEnd(double start);
};

}  // namespace dialbridge
