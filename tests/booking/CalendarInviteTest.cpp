// The calendar invitation's iCalendar text, read back with libical, and the dial link.
#include <gtest/gtest.h>

#include "booking/CalendarInvite.h"
#include "support/IcsReader.h"
#include "support/Zone.h"

namespace dialbridge {
namespace {

using test::IcsReader;

constexpr double kStart = 1765157400;  // 2025-12-08 01:30:00 UTC = 09:30 in Shanghai
constexpr double kStamp = 1765000000;  // 2025-12-06 05:46:40 UTC

// A 5400-second (90-minute) meeting whose location and URL are the same tel link; tests edit
// fields of a fresh copy.
CalendarInvite sample() {
  CalendarInvite invite;
  invite.uid = "80003-2025-12-08 09:30:00-host@dialbridge";
  invite.summary = "Budget review";
  invite.description = "Chairperson\nAccess number: 4008190000\nConference number: 80003\nPassword: 1234";
  invite.location = "tel:4008190000,,80003%23";
  invite.url = "tel:4008190000,,80003%23";
  invite.start = kStart;
  invite.end = kStart + 5400;
  invite.stamp = kStamp;
  return invite;
}

// Prints the time fields as stored, with no zone conversion, so checks see the wall clock in the
// event's own zone.
std::string wallClock(const icaltimetype& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

TEST(CalendarInviteTest, TheFileParsesBackFieldByFieldWithShanghaiTimesOnAMachineElsewhere) {
  // Running under a different zone means local time leaking into the file would show up as wrong
  // wall clocks.
  test::Zone zone("America/New_York");
  const std::string text = sample().icsText();
  IcsReader ics(text);
  ASSERT_NE(ics.calendar(), nullptr) << text;
  EXPECT_EQ(icalcomponent_isa(ics.calendar()), ICAL_VCALENDAR_COMPONENT);
  // icalrestriction_check returns 1 when the calendar meets libical's rules on which components
  // and properties may appear.
  EXPECT_EQ(icalrestriction_check(ics.calendar()), 1) << text;
  EXPECT_EQ(IcsReader::value(ics.calendar(), ICAL_VERSION_PROPERTY), "2.0");
  EXPECT_NE(IcsReader::value(ics.calendar(), ICAL_PRODID_PROPERTY).find("Dialbridge"), std::string::npos);
  EXPECT_EQ(text.find("BEGIN:VCALENDAR\r\n"), 0u) << "CR LF line ends";

  ASSERT_EQ(ics.count(ICAL_VTIMEZONE_COMPONENT), 1);
  icalcomponent* timezone = ics.first(ICAL_VTIMEZONE_COMPONENT);
  EXPECT_EQ(IcsReader::value(timezone, ICAL_TZID_PROPERTY), "Asia/Shanghai");
  icalcomponent* standard = icalcomponent_get_first_component(timezone, ICAL_XSTANDARD_COMPONENT);
  ASSERT_NE(standard, nullptr);
  // The standard part's offset is +8 hours, 28800 seconds, and there is no daylight part.
  EXPECT_EQ(icalproperty_get_tzoffsetto(icalcomponent_get_first_property(standard, ICAL_TZOFFSETTO_PROPERTY)),
            8 * 3600);
  EXPECT_EQ(icalcomponent_get_first_component(timezone, ICAL_XDAYLIGHT_COMPONENT), nullptr) << "no daylight saving";

  ASSERT_EQ(ics.count(ICAL_VEVENT_COMPONENT), 1);
  EXPECT_EQ(ics.event(ICAL_UID_PROPERTY), "80003-2025-12-08 09:30:00-host@dialbridge");
  EXPECT_EQ(ics.event(ICAL_SUMMARY_PROPERTY), "Budget review");
  EXPECT_EQ(ics.event(ICAL_DESCRIPTION_PROPERTY), sample().description);
  EXPECT_EQ(ics.event(ICAL_LOCATION_PROPERTY), "tel:4008190000,,80003%23");
  EXPECT_EQ(ics.event(ICAL_URL_PROPERTY), "tel:4008190000,,80003%23");
  EXPECT_EQ(ics.tzid(ICAL_DTSTART_PROPERTY), "Asia/Shanghai");
  EXPECT_EQ(ics.tzid(ICAL_DTEND_PROPERTY), "Asia/Shanghai");
  EXPECT_EQ(wallClock(icalcomponent_get_dtstart(ics.event())), "2025-12-08 09:30:00");
  // 09:30 plus 5400 seconds is 11:00.
  EXPECT_EQ(wallClock(icalcomponent_get_dtend(ics.event())), "2025-12-08 11:00:00");
  // Through the file's own VTIMEZONE the wall clock comes back to the same instants.
  icaltimetype start = icalcomponent_get_dtstart(ics.event());
  icaltimetype end = icalcomponent_get_dtend(ics.event());
  ASSERT_NE(start.zone, nullptr) << "the TZID resolves to the VTIMEZONE";
  // Converting back through the file's zone must give the exact input instants.
  EXPECT_EQ(icaltime_as_timet_with_zone(start, start.zone), static_cast<time_t>(kStart));
  EXPECT_EQ(icaltime_as_timet_with_zone(end, end.zone), static_cast<time_t>(kStart + 5400));
  icaltimetype stamp = icalcomponent_get_dtstamp(ics.event());
  // DTSTAMP is written in UTC, not in the event's zone.
  EXPECT_TRUE(icaltime_is_utc(stamp));
  EXPECT_EQ(wallClock(stamp), "2025-12-06 05:46:40");
}

TEST(CalendarInviteTest, UntrustedTextIsEscapedAndComesBackUnchanged) {
  const std::string longChinese = [] {
    std::string text;
    // 400 characters of three UTF-8 bytes each make 1200 bytes, forcing folds where a byte-count
    // split could cut a character.
    for (int i = 0; i < 200; ++i) text += "会议";  // folded lines must not split a character
    return text;
  }();
  const struct {
    const char* name;
    std::string text;
    std::string readBack;
  } cases[] = {
      {"comma, semicolon, backslash, newline", "Q1, review; budget\\plan\nline two",
       "Q1, review; budget\\plan\nline two"},
      {"a forged event", "x\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:evil", "x\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:evil"},
      {"CR LF and a lone CR", "one\r\ntwo\rthree", "one\ntwo\nthree"},
      {"other control characters", std::string("a\x01") + "b\x7f" + "c\td", "a b c\td"},
      {"long Chinese", longChinese, longChinese},
      {"long ASCII", std::string(5000, 'w'), std::string(5000, 'w')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarInvite invite = sample();
    invite.summary = c.text;
    invite.description = c.text;
    invite.location = c.text;
    const std::string text = invite.icsText();
    IcsReader ics(text);
    ASSERT_EQ(ics.count(ICAL_VEVENT_COMPONENT), 1) << text;
    EXPECT_EQ(ics.event(ICAL_SUMMARY_PROPERTY), c.readBack);
    EXPECT_EQ(ics.event(ICAL_DESCRIPTION_PROPERTY), c.readBack);
    EXPECT_EQ(ics.event(ICAL_LOCATION_PROPERTY), c.readBack);
    // UID comes later in the event, so reading it intact shows injected END:VEVENT lines did not
    // close the event early.
    EXPECT_EQ(ics.event(ICAL_UID_PROPERTY), sample().uid) << "the fields after it are intact";
    // Walks the text line by line; each line, without its CR LF, must be at most 75 octets.
    for (std::size_t begin = 0; begin < text.size();) {
      const std::size_t end = text.find("\r\n", begin);
      ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
      EXPECT_LE(end - begin, 75u) << "folded at 75 octets";
      begin = end + 2;
    }
  }
}

TEST(CalendarInviteTest, ASeriesIsOneFileWithOneEventPerConferenceAndOneZone) {
  std::vector<CalendarInvite> series;
  for (int i = 0; i < 3; ++i) {
    CalendarInvite invite = sample();
    const std::string code = std::to_string(80003 + i);
    invite.uid = code + "@dialbridge";
    invite.url = "tel:4008190000,," + code + "%23";
    // Each start is a week (7 × 86400 seconds) after the last, and each event lasts an hour.
    invite.start = kStart + i * 7 * 86400.0;
    invite.end = invite.start + 3600;
    series.push_back(invite);
  }
  // The vector overload writes all events into one calendar.
  const std::string text = CalendarInvite::icsText(series);
  IcsReader ics(text);
  ASSERT_NE(ics.calendar(), nullptr) << text;
  EXPECT_EQ(icalrestriction_check(ics.calendar()), 1) << text;
  // The three events share a single VTIMEZONE.
  EXPECT_EQ(ics.count(ICAL_VTIMEZONE_COMPONENT), 1);
  ASSERT_EQ(ics.count(ICAL_VEVENT_COMPONENT), 3);
  const char* starts[] = {"2025-12-08 09:30:00", "2025-12-15 09:30:00", "2025-12-22 09:30:00"};
  int i = 0;
  for (icalcomponent* event = icalcomponent_get_first_component(ics.calendar(), ICAL_VEVENT_COMPONENT);
       event != nullptr; event = icalcomponent_get_next_component(ics.calendar(), ICAL_VEVENT_COMPONENT), ++i) {
    SCOPED_TRACE(i);
    const std::string code = std::to_string(80003 + i);
    EXPECT_EQ(IcsReader::value(event, ICAL_UID_PROPERTY), code + "@dialbridge");
    EXPECT_EQ(IcsReader::value(event, ICAL_URL_PROPERTY), "tel:4008190000,," + code + "%23");
    EXPECT_EQ(wallClock(icalcomponent_get_dtstart(event)), starts[i]);
    // replace(11, 2, "10") turns the hour "09" into "10", one hour after the start.
    EXPECT_EQ(wallClock(icalcomponent_get_dtend(event)), std::string(starts[i]).replace(11, 2, "10"));
  }
}

TEST(CalendarInviteTest, TheDialLinkKeepsDialableCharactersAndEncodesTheHash) {
  const struct {
    const char* access;
    const char* code;
    const char* link;
  } cases[] = {
      {"4008190000", "80003", "tel:4008190000,,80003%23"},
      {"+86 400-819-0000", "80 003", "tel:+864008190000,,80003%23"},
      {"4008190000", "80003;ext=1?x=#", "tel:4008190000,,800031%23"},
      {"4008190000", "+80003", "tel:4008190000,,80003%23"},
      {"*88", "80003", "tel:*88,,80003%23"},
      {"", "80003", ""},
      {"4008190000", "", ""},
      {"none", "abc", ""},
  };
  // As the cases show, spaces, dashes and letters are dropped; the access number keeps digits, a
  // leading + and *, and the code keeps only digits. The # after the code is written as %23, and
  // an empty access number or code gives no link.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.access) + " / " + c.code);
    EXPECT_EQ(CalendarInvite::dialLink(c.access, c.code), c.link);
  }
}

}  // namespace
}  // namespace dialbridge
