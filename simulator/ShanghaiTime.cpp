/*
 * Converts between instants (seconds since 1970, UTC) and Shanghai wall-clock texts by shifting by
 * the fixed eight-hour offset and splitting the result with std::chrono's civil-date types. The
 * three formatters share fieldsOf, so they always agree on the same fields for one instant. The
 * two parsers read fixed digit positions with digits, reject any field that came back negative,
 * and pass the rest to instantOf, which checks ranges and subtracts the offset again.
 */
#include "ShanghaiTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace dialbridge::sim {

namespace {

struct Fields {
  int year, month, day, hour, minute, second;
};

// Floors first, so fractional seconds are dropped, not rounded: 1.9 formats like 1. The offset is
// added before splitting so the day boundary falls at Shanghai midnight; instant 0 becomes local
// 28800, i.e. "1970-01-01 08:00:00".
Fields fieldsOf(double instant) {
  using namespace std::chrono;
  const auto local = static_cast<long long>(std::floor(instant)) + ShanghaiTime::kOffsetSeconds;
  const sys_seconds secs{seconds{local}};
  // floor<days> rather than a truncating cast keeps negative local seconds on the earlier day, so
  // hms always stays within one day.
  const auto dayPoint = floor<days>(secs);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss hms{secs - dayPoint};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()),
          static_cast<int>(hms.seconds().count())};
}

std::optional<double> instantOf(const Fields& f) {
  using namespace std::chrono;
  // Only upper bounds are checked here because both parsers have already refused negative fields;
  // ymd.ok() below then refuses month 13 or 30 February.
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
  if (!ymd.ok()) return std::nullopt;
  // Worked example: "19700101080000" gives day 0, plus 8*3600 = 28800 local seconds, minus the
  // offset = instant 0.
  const long long local = sys_days{ymd}.time_since_epoch() / seconds{1} + f.hour * 3600LL + f.minute * 60LL + f.second;
  return static_cast<double>(local - ShanghaiTime::kOffsetSeconds);
}

// Reads count digits at text[pos]; -1 when any is not a digit.
int digits(std::string_view text, size_t pos, size_t count) {
  int value = 0;
  // No bounds check: the caller must keep pos + count within text, which both parsers do by
  // checking the exact length first.
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string ShanghaiTime::compact(double instant) {
  const Fields f = fieldsOf(instant);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
  return buf;
}

std::string ShanghaiTime::dateTime(double instant) {
  const Fields f = fieldsOf(instant);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
  return buf;
}

std::string ShanghaiTime::timeOfDay(double instant) {
  const Fields f = fieldsOf(instant);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", f.hour, f.minute, f.second);
  return buf;
}

std::optional<double> ShanghaiTime::parseCompact(std::string_view text) {
  if (text.size() != 14) return std::nullopt;
  const Fields f{digits(text, 0, 4), digits(text, 4, 2),  digits(text, 6, 2),
                 digits(text, 8, 2), digits(text, 10, 2), digits(text, 12, 2)};
  if (f.year < 0 || f.month < 0 || f.day < 0 || f.hour < 0 || f.minute < 0 || f.second < 0) return std::nullopt;
  return instantOf(f);
}

std::optional<double> ShanghaiTime::parseDateTime(std::string_view text) {
  // yyyy-MM-dd HH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const Fields f{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
                 digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)};
  if (f.year < 0 || f.month < 0 || f.day < 0 || f.hour < 0 || f.minute < 0 || f.second < 0) return std::nullopt;
  return instantOf(f);
}

}  // namespace dialbridge::sim
