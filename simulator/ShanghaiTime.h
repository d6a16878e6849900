#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dialbridge::sim {

// Wall-clock texts in "Asia/Shanghai", which has been UTC+8 without daylight saving since
// 1991, so a fixed offset gives the same texts as the zone database for every date the
// service deals with. Instants are seconds since 1970 (UTC).
class ShanghaiTime {
 public:
  static constexpr long long kOffsetSeconds = 8 * 3600;

  // "yyyyMMddHHmmss", the request timestamp.
  static std::string compact(double instant);
  // "yyyy-MM-dd HH:mm:ss", conference times.
  static std::string dateTime(double instant);
  // "HH:mm:ss", member times.
  static std::string timeOfDay(double instant);

  // The instant of a "yyyyMMddHHmmss" text; nothing unless it is exactly 14 digits naming a
  // real date and time.
  static std::optional<double> parseCompact(std::string_view text);
  // The instant of a "yyyy-MM-dd HH:mm:ss" text; nothing unless it has exactly that form
  // and names a real date and time.
  static std::optional<double> parseDateTime(std::string_view text);
};

}  // namespace dialbridge::sim
