#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CommandSyntax.h"

namespace dialbridge::cli {

// The options every subcommand takes.
struct GlobalOptions {
  std::string gateway;  // empty: the default
  bool embedded = false;
  std::string home;  // empty: the app's
  bool json = false;
  bool verbose = false;
  double timeout = 0;  // seconds to wait for each reply; 0: the app's 20
};

// Whether text is a gateway base address: http:// or https:// and a host.
bool isGatewayAddress(std::string_view text);

// One parsed command line: the subcommand, its positional arguments and its options.
struct Invocation {
  const CommandSyntax* command = nullptr;  // nullptr: the program itself (help or version)
  std::vector<std::string> positionals;
  std::map<std::string, std::vector<std::string>, std::less<>> options;  // "--start" -> values; flags -> {""}
  GlobalOptions global;
  bool help = false;     // --help, -h, or "help [COMMAND]"
  bool version = false;  // --version

  bool has(std::string_view option) const { return options.find(option) != options.end(); }
  // The option's value, or fallback.
  std::string value(std::string_view option, std::string fallback = {}) const;
  const std::vector<std::string>& values(std::string_view option) const;
};

// What the parser made of a command line: an invocation, or a usage error naming the
// problem (and the command it concerns, for its usage line).
struct ParseResult {
  std::optional<Invocation> invocation;
  std::string error;
  const CommandSyntax* command = nullptr;
  bool json = false;  // --json was among the arguments, so the error is to be JSON too
};

// Parses argv[1..]: "--name value" and "--name=value" both work, global options may stand
// anywhere, "--" ends the options, "-h" is --help.
ParseResult parseArguments(const std::vector<std::string>& args);

// "Usage: dialbridge-cli watch [options] CODE".
std::string usageLine(const CommandSyntax* command);
// The program's help: usage, the commands, the global options, exit status.
std::string programHelp();
// One command's help: usage, what it does, its options, an example.
std::string commandHelp(const CommandSyntax& command);
// The program's help followed by every command's (for the man page).
std::string fullHelp();

}  // namespace dialbridge::cli
