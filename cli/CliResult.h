#pragma once

#include <string>

namespace dialbridge::cli {

// The exit status of dialbridge-cli.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;      // the gateway answered with a result other than "000"
inline constexpr int kExitUsage = 2;        // the command line is wrong; nothing was sent
inline constexpr int kExitUnreachable = 3;  // no answer: connection failed or timed out
inline constexpr int kExitBusy = 4;         // the running app holds the home; nothing was written

// How a command ended: its exit status and, unless done, what to tell the user.
struct CliResult {
  int exitCode = kExitDone;
  std::string message;     // names the problem and what to do
  bool showUsage = false;  // follow the message with the command's usage line

  static CliResult done() { return {}; }
  static CliResult usage(std::string message) { return {kExitUsage, std::move(message), true}; }
  static CliResult refused(std::string message) { return {kExitRefused, std::move(message), false}; }
  static CliResult unreachable(std::string message) { return {kExitUnreachable, std::move(message), false}; }
  static CliResult busy(std::string message) { return {kExitBusy, std::move(message), false}; }
  bool ok() const { return exitCode == kExitDone; }
};

}  // namespace dialbridge::cli
