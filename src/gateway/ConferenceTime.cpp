#include "gateway/ConferenceTime.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>

namespace dialbridge {

namespace {

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Exactly `count` digits at text[at...]; advances at.
bool digits(std::string_view text, std::size_t& at, int count, int& out) {
  if (at + static_cast<std::size_t>(count) > text.size()) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[at + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += static_cast<std::size_t>(count);
  out = value;
  return true;
}

bool literal(std::string_view text, std::size_t& at, std::string_view options) {
  if (at >= text.size() || options.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

// "yyyy-MM-dd HH:mm[:ss][.fraction]"; secondsRequired for the gateway's form.
std::optional<Fields> parseFields(std::string_view text, bool secondsRequired, bool fractionAllowed) {
  Fields f;
  std::size_t at = 0;
  if (!digits(text, at, 4, f.year) || !literal(text, at, "-") || !digits(text, at, 2, f.month) ||
      !literal(text, at, "-") || !digits(text, at, 2, f.day) || !literal(text, at, secondsRequired ? " " : " T") ||
      !digits(text, at, 2, f.hour) || !literal(text, at, ":") || !digits(text, at, 2, f.minute)) {
    return std::nullopt;
  }
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (!digits(text, at, 2, f.second)) return std::nullopt;
  } else if (secondsRequired) {
    return std::nullopt;
  }
  if (fractionAllowed && at < text.size() && text[at] == '.') {
    ++at;
    if (at == text.size()) return std::nullopt;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  if (at != text.size()) return std::nullopt;
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 59) {
    return std::nullopt;
  }
  return f;
}

// One calendar per thread, made once: making one (its zone and locale) costs far more than
// a conversion, and a poll converts thousands of member times. Every use sets what it reads.
icu::Calendar* shanghaiCalendar() {
  thread_local std::unique_ptr<icu::Calendar> calendar = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(ConferenceTime::kZone),
                                                         icu::Locale::getRoot(), status);
    return U_FAILURE(status) ? nullptr : std::move(made);
  }();
  return calendar.get();
}

std::optional<double> shanghaiInstant(const Fields& f) {
  icu::Calendar* calendar = shanghaiCalendar();
  if (calendar == nullptr) return std::nullopt;
  calendar->setLenient(false);
  calendar->clear();
  calendar->set(f.year, f.month - 1, f.day, f.hour, f.minute, f.second);
  UErrorCode status = U_ZERO_ERROR;
  UDate millis = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return millis / 1000.0;
}

std::optional<Fields> shanghaiFields(double instant) {
  icu::Calendar* calendar = shanghaiCalendar();
  if (calendar == nullptr) return std::nullopt;
  calendar->setLenient(true);
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(std::floor(instant) * 1000.0, status);
  Fields f;
  f.year = calendar->get(UCAL_YEAR, status);
  f.month = calendar->get(UCAL_MONTH, status) + 1;
  f.day = calendar->get(UCAL_DATE, status);
  f.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
  f.minute = calendar->get(UCAL_MINUTE, status);
  f.second = calendar->get(UCAL_SECOND, status);
  if (U_FAILURE(status)) return std::nullopt;
  return f;
}

// The Shanghai day holding `instant`: its date, first instant and length, remembered per
// thread (a poll converts thousands of member times of the same day).
struct ShanghaiDay {
  Fields date;
  double start = 0, length = 0;
};

std::optional<ShanghaiDay> shanghaiDayOf(double instant) {
  thread_local std::optional<ShanghaiDay> last;
  if (last && instant >= last->start && instant < last->start + last->length) return last;
  auto date = shanghaiFields(instant);
  if (!date) return std::nullopt;
  Fields midnight = *date, lastSecond = *date;
  midnight.hour = midnight.minute = midnight.second = 0;
  lastSecond.hour = 23;
  lastSecond.minute = lastSecond.second = 59;
  auto start = shanghaiInstant(midnight), end = shanghaiInstant(lastSecond);
  if (!start || !end) return std::nullopt;
  last = ShanghaiDay{midnight, *start, *end + 1 - *start};
  return last;
}

// Re-reads the machine's zone (the TZ variable or the zone file) before local conversions:
// at once when TZ changed, else at most once a second, since each read looks at the file.
void refreshLocalZone() {
  static std::mutex mutex;
  static std::string lastTz;
  static bool hadTz = false;
  static auto lastRead = std::chrono::steady_clock::time_point();
  std::lock_guard lock(mutex);
  const char* tz = std::getenv("TZ");
  const auto now = std::chrono::steady_clock::now();
  const bool sameTz = (tz != nullptr) == hadTz && (tz == nullptr || lastTz == tz);
  if (sameTz && lastRead != std::chrono::steady_clock::time_point() && now - lastRead < std::chrono::seconds(1)) {
    return;
  }
  tzset();
  hadTz = tz != nullptr;
  lastTz = tz ? tz : "";
  lastRead = now;
}

std::tm localFields(double instant) {
  std::time_t t = static_cast<std::time_t>(std::floor(instant));
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string ConferenceTime::toShanghai(double instant) {
  auto f = shanghaiFields(instant);
  if (!f) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f->year, f->month, f->day, f->hour, f->minute,
                f->second);
  return text;
}

std::optional<double> ConferenceTime::fromShanghai(std::string_view text) {
  auto f = parseFields(text, true, true);
  if (!f) return std::nullopt;
  return shanghaiInstant(*f);
}

std::optional<double> ConferenceTime::memberTime(std::string_view timeOfDay, double today) {
  auto day = shanghaiDayOf(today);
  if (!day) return std::nullopt;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d ", day->date.year, day->date.month, day->date.day);
  auto f = parseFields(std::string(prefix) + std::string(timeOfDay), true, true);
  if (!f) return std::nullopt;
  // A day of 24 hours counts its seconds from midnight; a day a clock change shortened or
  // lengthened is left to the calendar.
  if (day->length == 24 * 3600) return day->start + f->hour * 3600 + f->minute * 60 + f->second;
  return shanghaiInstant(*f);
}

std::optional<double> ConferenceTime::memberInstant(std::string_view timeOfDay, double now) {
  if (timeOfDay.empty()) return std::nullopt;
  auto instant = memberTime(timeOfDay, now);
  if (instant && *instant > now + 60) *instant -= 24 * 3600;
  return instant;
}

std::optional<double> ConferenceTime::fromLocal(std::string_view text) {
  auto f = parseFields(text, false, false);
  if (!f) return std::nullopt;
  refreshLocalZone();
  std::tm tm{};
  tm.tm_year = f->year - 1900;
  tm.tm_mon = f->month - 1;
  tm.tm_mday = f->day;
  tm.tm_hour = f->hour;
  tm.tm_min = f->minute;
  tm.tm_sec = f->second;
  tm.tm_isdst = -1;  // the zone's rules decide
  std::tm asked = tm;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // mktime moves 31 April to 1 May, and a time skipped by a clock change an hour on.
  if (tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon || tm.tm_mday != asked.tm_mday ||
      tm.tm_hour != asked.tm_hour || tm.tm_min != asked.tm_min) {
    return std::nullopt;
  }
  return static_cast<double>(t);
}

std::string ConferenceTime::toLocal(double instant, bool withSeconds) {
  refreshLocalZone();
  std::tm tm = localFields(instant);
  char text[32];
  std::strftime(text, sizeof text, withSeconds ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d %H:%M", &tm);
  return text;
}

std::string ConferenceTime::toLocalTimeOfDay(double instant) {
  refreshLocalZone();
  std::tm tm = localFields(instant);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &tm);
  return text;
}

std::string ConferenceTime::toIso8601(double instant) {
  refreshLocalZone();
  std::tm tm = localFields(instant);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  // Offsets lie within a day, so hours and minutes have two digits each.
  int offset = static_cast<int>(tm.tm_gmtoff % 86400);
  int magnitude = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 3600, magnitude % 3600 / 60);
  return std::string(text) + zone;
}

}  // namespace dialbridge
