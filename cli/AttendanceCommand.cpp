// attendance and summary: a conference's attendance ledger of one day on standard output,
// as CSV or JSON lines (one stay a line), or as the figures of its last run.
#include <chrono>
#include <cmath>
#include <variant>

#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "conference/AttendanceLedger.h"
#include "conference/CallSummary.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"

namespace dialbridge::cli {

namespace {

// Whether "YYYY-MM-DD" names a day of the calendar.
bool isCalendarDate(const std::string& text) {
  // The shape is checked first: exactly ten characters with dashes at positions 4 and 7. A
  // nine-character text such as YYYY-M-DD fails here, before any number is parsed.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Every other position must be a digit. This also keeps std::stoi below from meeting signs,
  // spaces or empty parts.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  // The three numbers become a chrono year_month_day, whose ok() rejects month 13, day 00, the
  // 31st of a 30-day month, and the 29th of February outside a leap year.
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  return day.ok();
}

std::string dateOf(CliSession& session, const Invocation& inv) {
  // An explicit --date is returned as typed and unchecked, since ledgerOf validates it. The
  // default is the first ten characters of ConferenceTime::toLocal applied to the session loop's
  // current time.
  return inv.has("--date") ? inv.value("--date") : ConferenceTime::toLocal(session.loop().now()).substr(0, 10);
}

// Emits one JSON object per stay, not per attendee. An attendee with three stays gives three
// lines, each repeating code, name, phone and chairperson.
std::string jsonLines(const std::string& code, const std::vector<Attendee>& attendees, double until) {
  std::string out;
  for (const Attendee& a : attendees) {
    for (const Attendee::Stay& stay : a.stays) {
      // A stay with no left time is counted up to until, the last poll. The max with its own join
      // keeps a join later than that poll from giving negative time.
      const double end = stay.left.value_or(std::max(until, stay.joined));
      // minutes is seconds rounded to a tenth of a minute: round(s / 6) / 10, so 754 s gives
      // round(125.67) = 126, then 12.6.
      Json line = {{"code", code},
                   {"name", a.name},
                   {"phone", a.phone},
                   {"chairperson", a.chairperson},
                   {"joined", ConferenceTime::toIso8601(stay.joined)},
                   {"minutes", std::round(std::max(0.0, end - stay.joined) / 6) / 10}};
      // left is null for a stay still open, so a reader can tell it from a finished one whose
      // minutes stop at until.
      line["left"] = stay.left ? Json(ConferenceTime::toIso8601(*stay.left)) : Json(nullptr);
      out += dumpJson(line) + "\n";
    }
  }
  return out;
}

// The ledger of the invocation's code and --date (default: today), or why there is none.
std::variant<std::vector<AttendanceEvent>, CliResult> ledgerOf(CliSession& session, const Invocation& inv) {
  // positionals[0] is indexed without a check, so the command's syntax must require a first
  // positional.
  const std::string& code = inv.positionals[0];
  const std::string date = dateOf(session, inv);
  const auto file = AttendanceLedger::fileFor(code, date);
  // fileFor may refuse the date as well, and either refusal gives the same usage error. The echoed
  // date is cut to 40 characters and made printable, so a long or control-laden --date cannot
  // flood the message.
  if (!file || !isCalendarDate(date)) {
    return CliResult::usage("--date '" + TextTable::printable(date.substr(0, 40)) +
                            "' is not a date: give YYYY-MM-DD, e.g. 2026-03-02");
  }
  // A valid date with no ledger file is reported as missing data rather than a usage error, with a
  // hint at what writes the ledger.
  if (!Files::exists(*file)) {
    return CliResult::noData("no attendance of " + code + " on " + date +
                             " (the ledger is written while the app's live screen or 'watch' follows the "
                             "conference)");
  }
  return AttendanceLedger::read(*file);
}

std::string durationText(double seconds) {
  // Rounds to whole minutes before splitting, so 3570 s gives 60 and prints "1 h 0 min", while 89
  // s prints "1 min".
  const long minutes = std::lround(seconds / 60);
  return minutes >= 60 ? std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min"
                       : std::to_string(minutes) + " min";
}

std::string summaryText(const std::string& code, const CallSummary& s) {
  // who falls back to the phone for a member without a name. clock keeps the local text from index
  // 11 on, dropping the date part.
  auto who = [](const CallSummary::Person& p) { return TextTable::printable(p.name.empty() ? p.phone : p.name); };
  auto clock = [](double instant) { return ConferenceTime::toLocal(instant).substr(11); };
  std::string longest, late;
  for (const auto* p : s.longest()) longest += (longest.empty() ? "" : ", ") + who(*p);
  // Only the first longest stayer's seconds are shown, once, after the whole list of names.
  if (!s.longest().empty()) longest += " (" + std::to_string(std::lround(s.longest().front()->seconds / 60)) + " min)";
  for (const auto* p : s.late()) late += (late.empty() ? "" : ", ") + who(*p) + " (" + clock(p->firstJoined) + ")";
  TextTable table({"", ""});
  table.add({"Duration", durationText(s.duration())});
  table.add({"Peak", std::to_string(s.peak) + " in the call at " + clock(s.peakAt)});
  table.add({"Joined", std::to_string(s.joined()) + (s.joined() == 1 ? " person" : " people")});
  table.add({"Person-minutes", std::to_string(std::lround(s.personMinutes))});
  table.add({"Stayed longest", longest});
  table.add({"Joined late", late.empty() ? std::string("nobody") : late});
  std::string text = table.text(2);
  // Removes everything up to and including the first newline, i.e. the empty heading row the table
  // prints for its two blank titles.
  text.erase(0, text.find('\n') + 1);  // no headings
  return "Conference " + code + ", " + ConferenceTime::toLocal(s.start) + " to " + clock(s.end) +
         (s.ended ? " (ended)" : " (last seen running)") + "\n" + text;
}

Json summaryJson(const std::string& code, const std::string& date, const CallSummary& s) {
  auto person = [](const CallSummary::Person& p) {
    Json json = {{"name", p.name},
                 {"phone", p.phone},
                 {"chairperson", p.chairperson},
                 {"firstJoined", ConferenceTime::toIso8601(p.firstJoined)},
                 {"minutes", std::round(p.seconds / 6) / 10},
                 {"stays", p.stays},
                 {"late", p.late}};
    json["lastLeft"] = p.lastLeft ? Json(ConferenceTime::toIso8601(*p.lastLeft)) : Json(nullptr);
    return json;
  };
  Json longest = Json::array(), late = Json::array(), people = Json::array();
  // longest and late hold only a display name (the phone when unnamed), while people carries each
  // person's full record.
  for (const auto* p : s.longest()) longest.push_back(p->name.empty() ? p->phone : p->name);
  for (const auto* p : s.late()) late.push_back(p->name.empty() ? p->phone : p->name);
  for (const auto& p : s.people) people.push_back(person(p));
  return Json{{"command", "summary"},
              {"code", code},
              {"date", date},
              {"start", ConferenceTime::toIso8601(s.start)},
              {"end", ConferenceTime::toIso8601(s.end)},
              {"ended", s.ended},
              {"minutes", std::round(s.duration() / 6) / 10},
              {"peak", s.peak},
              {"peakAt", ConferenceTime::toIso8601(s.peakAt)},
              {"joined", s.joined()},
              {"personMinutes", std::round(s.personMinutes * 10) / 10},
              {"longest", longest},
              {"late", late},
              {"people", people}};
}

}  // namespace

CliResult runSummary(CliSession& session, const Invocation& inv) {
  auto ledger = ledgerOf(session, inv);
  if (auto* failure = std::get_if<CliResult>(&ledger)) return *failure;
  const std::string& code = inv.positionals[0];
  // CallSummary::of yields nothing when the ledger shows nobody, and that case is reported as
  // missing data.
  const auto summary = CallSummary::of(std::get<std::vector<AttendanceEvent>>(ledger));
  if (!summary) return CliResult::noData("nobody was seen in conference " + code + " on " + dateOf(session, inv));
  // print gets both the JSON and the text form and chooses by mode. When it returns false, the
  // result becomes outputLost instead of done.
  if (!session.print(summaryJson(code, dateOf(session, inv), *summary), summaryText(code, *summary)))
    return session.outputLost();
  return CliResult::done();
}

CliResult runAttendance(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  auto ledger = ledgerOf(session, inv);
  if (auto* failure = std::get_if<CliResult>(&ledger)) return *failure;
  const auto& events = std::get<std::vector<AttendanceEvent>>(ledger);
  // Stays still open are closed at the last poll time found in the events.
  const auto attendees = AttendanceReport::of(events);
  const double until = AttendanceReport::lastPoll(events);
  // With --json the stays go out as JSON lines, otherwise as CSV. The write's outcome is not
  // checked here; runCli turns a recorded output failure into outputLost.
  session.write(session.json() ? jsonLines(code, attendees, until) : AttendanceReport::csv(attendees, until));
  return CliResult::done();
}

}  // namespace dialbridge::cli
