/*
 * Builds iCalendar text with libical: one VCALENDAR holding a fixed Asia/Shanghai VTIMEZONE and
 * one VEVENT per invite, each start and end written as Shanghai wall-clock time tagged with that
 * zone's TZID. Free text passes through plainText before libical escapes it, and the stamp is
 * written in UTC. dialLink strips both numbers down to dialable characters before joining them
 * into a tel URI.
 */
#include "booking/CalendarInvite.h"

#include <libical/ical.h>

#include <cmath>
#include <ctime>
#include <memory>

namespace dialbridge {

namespace {

constexpr char kZone[] = "Asia/Shanghai";
constexpr int kZoneOffset = 8 * 3600;  // no daylight saving since 1991

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// TEXT values may hold no control characters but the line break and the tab: others become
// blanks, and a CR LF or a lone CR becomes one line break (libical escapes the rest).
std::string plainText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      out += '\n';
      // A CR followed by LF is consumed as a pair, so "a\r\nb" and "a\rb" both become "a\nb".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Keeps digits, '*' and a '+' only when nothing has been kept yet: "+86 400-819#" gives
// "+86400819".
std::string dialable(const std::string& number) {
  std::string out;
  for (char c : number) {
    if ((c >= '0' && c <= '9') || c == '*' || (c == '+' && out.empty())) out += c;
  }
  return out;
}

bool hasDigit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

// The Shanghai wall clock of an instant, without a zone of its own (the TZID says it).
icaltimetype shanghaiTime(double instant) {
  // Shifting the instant by eight hours and converting with no zone yields floating fields that
  // read as Shanghai time: instant 0 becomes 1970-01-01 08:00:00.
  return icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(instant)) + kZoneOffset, 0, nullptr);
}

// A fixed zone: one STANDARD part whose from and to offsets are both +08:00, so it has no
// transition.
icalcomponent* shanghaiZone() {
  icalcomponent* zone = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
  icalcomponent_add_property(zone, icalproperty_new_tzid(kZone));
  icalcomponent* standard = icalcomponent_new(ICAL_XSTANDARD_COMPONENT);
  icalcomponent_add_property(standard, icalproperty_new_dtstart(icaltime_from_string("19700101T000000")));
  icalcomponent_add_property(standard, icalproperty_new_tzoffsetfrom(kZoneOffset));
  icalcomponent_add_property(standard, icalproperty_new_tzoffsetto(kZoneOffset));
  icalcomponent_add_property(standard, icalproperty_new_tzname("CST"));
  icalcomponent_add_component(zone, standard);
  return zone;
}

icalproperty* inShanghai(icalproperty* property) {
  icalproperty_add_parameter(property, icalparameter_new_tzid(kZone));
  return property;
}

// The VEVENT of one conference; every event of a file is written here.
icalcomponent* eventComponent(const CalendarInvite& invite) {
  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(event, icalproperty_new_uid(plainText(invite.uid).c_str()));
  icalcomponent_add_property(
      event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(invite.stamp)), 0,
                                                                    icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(event, inShanghai(icalproperty_new_dtstart(shanghaiTime(invite.start))));
  icalcomponent_add_property(event, inShanghai(icalproperty_new_dtend(shanghaiTime(invite.end))));
  icalcomponent_add_property(event, icalproperty_new_summary(plainText(invite.summary).c_str()));
  icalcomponent_add_property(event, icalproperty_new_description(plainText(invite.description).c_str()));
  if (!invite.location.empty())
    icalcomponent_add_property(event, icalproperty_new_location(plainText(invite.location).c_str()));
  // The URL goes in as given, without plainText.
  if (!invite.url.empty()) icalcomponent_add_property(event, icalproperty_new_url(invite.url.c_str()));
  return event;
}

}  // namespace

std::string CalendarInvite::icsText() const { return icsText(std::vector<CalendarInvite>{*this}); }

std::string CalendarInvite::icsText(const std::vector<CalendarInvite>& events) {
  // Freeing the calendar at scope end also frees the zone and the events added to it.
  Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Dialbridge//Conference notice//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent_add_component(calendar.get(), shanghaiZone());
  for (const CalendarInvite& invite : events) icalcomponent_add_component(calendar.get(), eventComponent(invite));

  // The _r variant hands back a buffer the caller releases with icalmemory_free_buffer; a null
  // result gives an empty string.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  if (text == nullptr) return {};
  std::string result(text);
  icalmemory_free_buffer(text);
  return result;
}

std::string CalendarInvite::dialLink(const std::string& accessNumber, const std::string& conferenceNumber) {
  const std::string access = dialable(accessNumber);
  std::string code = dialable(conferenceNumber);
  // Either number without a digit gives an empty link; this check also keeps code non-empty for
  // front().
  if (!hasDigit(access) || !hasDigit(code)) return {};
  // A leading '+' is dropped from the conference number only: "400 819 0000" and "+123456" give
  // "tel:4008190000,,123456%23".
  if (code.front() == '+') code.erase(0, 1);
  return "tel:" + access + ",," + code + "%23";
}

}  // namespace dialbridge
