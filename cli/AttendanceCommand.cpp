// attendance: a conference's attendance ledger of one day on standard output, as CSV or as
// JSON lines (one stay a line).
#include <chrono>
#include <cmath>

#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "conference/AttendanceLedger.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"

namespace dialbridge::cli {

namespace {

// Whether "YYYY-MM-DD" names a day of the calendar.
bool isCalendarDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  return day.ok();
}

std::string jsonLines(const std::string& code, const std::vector<Attendee>& attendees, double until) {
  std::string out;
  for (const Attendee& a : attendees) {
    for (const Attendee::Stay& stay : a.stays) {
      const double end = stay.left.value_or(std::max(until, stay.joined));
      Json line = {{"code", code},
                   {"name", a.name},
                   {"phone", a.phone},
                   {"chairperson", a.chairperson},
                   {"joined", ConferenceTime::toIso8601(stay.joined)},
                   {"minutes", std::round(std::max(0.0, end - stay.joined) / 6) / 10}};
      line["left"] = stay.left ? Json(ConferenceTime::toIso8601(*stay.left)) : Json(nullptr);
      out += dumpJson(line) + "\n";
    }
  }
  return out;
}

}  // namespace

CliResult runAttendance(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  const std::string date =
      inv.has("--date") ? inv.value("--date") : ConferenceTime::toLocal(session.loop().now()).substr(0, 10);
  const auto file = AttendanceLedger::fileFor(code, date);
  if (!file || !isCalendarDate(date)) {
    return CliResult::usage("--date '" + TextTable::printable(date.substr(0, 40)) +
                            "' is not a date: give YYYY-MM-DD, e.g. 2026-03-02");
  }
  if (!Files::exists(*file)) {
    return CliResult::noData("no attendance of " + code + " on " + date +
                             " (the ledger is written while the app's live screen or 'watch' follows the "
                             "conference)");
  }
  const auto events = AttendanceLedger::read(*file);
  const auto attendees = AttendanceReport::of(events);
  const double until = AttendanceReport::lastPoll(events);
  session.write(session.json() ? jsonLines(code, attendees, until) : AttendanceReport::csv(attendees, until));
  return CliResult::done();
}

}  // namespace dialbridge::cli
