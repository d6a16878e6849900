// attendance: a conference's attendance ledger of one day as CSV on standard output.
#include "CliSession.h"
#include "Commands.h"
#include "conference/AttendanceLedger.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"

namespace dialbridge::cli {

CliResult runAttendance(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  const std::string date =
      inv.has("--date") ? inv.value("--date") : ConferenceTime::toLocal(session.loop().now()).substr(0, 10);
  const auto file = AttendanceLedger::fileFor(code, date);
  if (!file) return CliResult::usage("--date '" + date + "' is not a date: give YYYY-MM-DD, e.g. 2026-03-02");
  if (!Files::exists(*file)) {
    return CliResult::refused("no attendance of " + code + " on " + date +
                              " (the ledger is written while the app's live screen or 'watch' follows the "
                              "conference)");
  }
  const auto events = AttendanceLedger::read(*file);
  session.io().out << AttendanceReport::csv(AttendanceReport::of(events), AttendanceReport::lastPoll(events));
  return CliResult::done();
}

}  // namespace dialbridge::cli
