#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialbridge::cli {

// The exit statuses of dialbridge-cli; a script branches on them. exitStatusTable() gives
// each its one-line meaning for --help, and from there the man page.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;         // the gateway refused for a reason not below
inline constexpr int kExitUsage = 2;           // the command line is wrong; nothing was sent
inline constexpr int kExitUnreachable = 3;     // no answer: connection failed or timed out
inline constexpr int kExitHome = 4;            // the app home could not be written (the app holds it, or no permission)
inline constexpr int kExitAuthentication = 5;  // wrong password, unknown or not a host account
inline constexpr int kExitNotFound = 6;        // no such conference, member or account
inline constexpr int kExitNotRunning = 7;      // the conference is not running (booked, or ended)
inline constexpr int kExitProtocol = 8;        // the answer is not a gateway's, or the gateway did not understand
inline constexpr int kExitNoData = 9;          // local data missing: no such home, no ledger, no account
inline constexpr int kExitOutput = 10;         // standard output could not be written

struct ExitStatusLine {
  int status;
  std::string_view meaning;
};
const std::vector<ExitStatusLine>& exitStatusTable();

// How a command ended: its exit status and, unless done, what to tell the user.
struct CliResult {
  int exitCode = kExitDone;
  std::string message;                // names the problem and what to do
  bool showUsage = false;             // follow the message with the command's usage line
  std::optional<std::string> result;  // the gateway's result code, when it answered with one

  static CliResult done() { return {}; }
  static CliResult usage(std::string message) { return {kExitUsage, std::move(message), true, {}}; }
  static CliResult failed(int status, std::string message) { return {status, std::move(message), false, {}}; }
  static CliResult refused(std::string message) { return failed(kExitRefused, std::move(message)); }
  static CliResult unreachable(std::string message) { return failed(kExitUnreachable, std::move(message)); }
  static CliResult home(std::string message) { return failed(kExitHome, std::move(message)); }
  static CliResult noData(std::string message) { return failed(kExitNoData, std::move(message)); }
  bool ok() const { return exitCode == kExitDone; }
};

}  // namespace dialbridge::cli
