#pragma once

#include <string>
#include <string_view>

#include "CliArguments.h"
#include "CliResult.h"

namespace dialbridge::cli {

class CliSession;

// Runs one subcommand on a set-up session; the invocation has passed the parser's checks.
using CommandRunner = CliResult (*)(CliSession& session, const Invocation& invocation);

// The runner of a command in commandTable(), by name.
CommandRunner runnerFor(std::string_view command);

// Host account commands (HostCommands.cpp).
CliResult runLogin(CliSession& session, const Invocation& invocation);
CliResult runList(CliSession& session, const Invocation& invocation);
CliResult runBook(CliSession& session, const Invocation& invocation);
// book --repeat (SeriesCommand.cpp): start and end of the first conference, checked.
CliResult runBookSeries(CliSession& session, const Invocation& invocation, const std::string& account, double start,
                        double end);
CliResult runInvite(CliSession& session, const Invocation& invocation);
CliResult runContacts(CliSession& session, const Invocation& invocation);
CliResult runLogout(CliSession& session, const Invocation& invocation);
CliResult runWhoami(CliSession& session, const Invocation& invocation);
CliResult runConfig(CliSession& session, const Invocation& invocation);  // ConfigCommand.cpp

// Live conference commands (LiveCommands.cpp, WatchCommand.cpp, AttendanceCommand.cpp).
CliResult runShow(CliSession& session, const Invocation& invocation);
CliResult runWatch(CliSession& session, const Invocation& invocation);
CliResult runAttendance(CliSession& session, const Invocation& invocation);
CliResult runSummary(CliSession& session, const Invocation& invocation);  // AttendanceCommand.cpp
CliResult runJoin(CliSession& session, const Invocation& invocation);     // JoinCommand.cpp
CliResult runCall(CliSession& session, const Invocation& invocation);
CliResult runKick(CliSession& session, const Invocation& invocation);
CliResult runMemberMode(CliSession& session, const Invocation& invocation);        // talk, listen, nonvote
CliResult runConferenceSwitch(CliSession& session, const Invocation& invocation);  // lock ... tone-off
CliResult runEnd(CliSession& session, const Invocation& invocation);

}  // namespace dialbridge::cli
