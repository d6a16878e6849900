#pragma once

#include <string>
#include <vector>

namespace dialbridge {

// One conference as a calendar event. icsText() writes an iCalendar (RFC 5545) text with
// its VEVENT, icsText(events) one text with a VEVENT per conference (a series); starts and
// ends are wall-clock times in Asia/Shanghai (the zone travels with the file as one
// VTIMEZONE). libical writes the text, escaping and folding it. Fill the fields, then call
// icsText(); the caller names the file and the texts.
struct CalendarInvite {
  std::string uid;          // stable per conference, start and group: saving again updates
  std::string summary;      // the event's title
  std::string description;  // free text; newlines kept
  std::string location;     // empty: none
  std::string url;          // a URI (e.g. the dial link); empty: none
  double start = 0;         // seconds since 1970
  double end = 0;
  double stamp = 0;  // when the file was made

  std::string icsText() const;
  // One calendar holding one event per invite, in the order given.
  static std::string icsText(const std::vector<CalendarInvite>& events);

  // The one-tap dial link "tel:ACCESS,,CODE%23": dial the access number, wait, key in the
  // conference number and '#'. The '#' is percent-encoded as a tel URI requires (RFC 3966);
  // anything but digits, '*' and a leading '+' is dropped from either number, so a stored
  // text cannot add parameters to the URI. Empty when either number has no digit.
  static std::string dialLink(const std::string& accessNumber, const std::string& conferenceNumber);
};

}  // namespace dialbridge
