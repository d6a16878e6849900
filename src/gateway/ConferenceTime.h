#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// Conference times between the gateway and the person at the machine. The gateway writes
// them in "Asia/Shanghai" whatever the machine's zone ("yyyy-MM-dd HH:mm:ss" for
// conferences, "HH:mm:ss" for members); people read and type them in the machine's zone.
// Instants are seconds since 1970. The machine's zone is the C library's (TZ is honoured).
class ConferenceTime {
 public:
  static constexpr char kZone[] = "Asia/Shanghai";

  // "yyyy-MM-dd HH:mm:ss" in Asia/Shanghai.
  static std::string toShanghai(double instant);
  // The instant of a gateway text "yyyy-MM-dd HH:mm:ss" (a fraction such as ".0" after the
  // seconds is allowed); nothing unless it names a real date and time.
  static std::optional<double> fromShanghai(std::string_view text);
  // A member's "HH:mm:ss" read on the Shanghai date of `today` (as the live screen does).
  static std::optional<double> memberTime(std::string_view timeOfDay, double today);
  // The latest instant not after `now` (a minute of clock skew allowed) with that Shanghai
  // time of day: a member's join or leave time as seen at `now`, yesterday's when it is
  // later in the day than now. Nothing for an empty or malformed time.
  static std::optional<double> memberInstant(std::string_view timeOfDay, double now);

  // The instant of a text typed in the machine's zone: "yyyy-MM-dd HH:mm" or
  // "yyyy-MM-dd HH:mm:ss" (a "T" may stand for the blank); nothing unless the date and
  // time exist there.
  static std::optional<double> fromLocal(std::string_view text);
  // "yyyy-MM-dd HH:mm" (or with ":ss") in the machine's zone.
  static std::string toLocal(double instant, bool withSeconds = false);
  // "HH:mm:ss" in the machine's zone.
  static std::string toLocalTimeOfDay(double instant);
  // ISO 8601 in the machine's zone with its offset, e.g. "2025-12-08T10:00:00+01:00".
  static std::string toIso8601(double instant);
};

}  // namespace dialbridge
