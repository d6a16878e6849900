/*
 * Maps each subcommand name to the function that runs it. Several names share one runner: talk,
 * listen and nonvote go to runMemberMode, and lock through tone-off go to runConferenceSwitch.
 */
#include "Commands.h"

#include <map>
#include <string>

namespace dialbridge::cli {

CommandRunner runnerFor(std::string_view command) {
  // Built once on first use; std::less<> lets find() take the string_view without building a
  // std::string.
  static const std::map<std::string, CommandRunner, std::less<>> kRunners = {
      {"login", runLogin},
      {"list", runList},
      {"show", runShow},
      {"watch", runWatch},
      {"attendance", runAttendance},
      {"summary", runSummary},
      {"join", runJoin},
      {"book", runBook},
      {"call", runCall},
      {"kick", runKick},
      {"talk", runMemberMode},
      {"listen", runMemberMode},
      {"nonvote", runMemberMode},
      {"lock", runConferenceSwitch},
      {"unlock", runConferenceSwitch},
      {"mute", runConferenceSwitch},
      {"unmute", runConferenceSwitch},
      {"record", runConferenceSwitch},
      {"stop-record", runConferenceSwitch},
      {"tone-on", runConferenceSwitch},
      {"tone-off", runConferenceSwitch},
      {"end", runEnd},
      {"invite", runInvite},
      {"contacts", runContacts},
      {"whoami", runWhoami},
      {"logout", runLogout},
      {"config", runConfig},
  };
  auto it = kRunners.find(command);
  // A name with no runner gives nullptr, which the caller has to check before calling.
  return it == kRunners.end() ? nullptr : it->second;
}

}  // namespace dialbridge::cli
