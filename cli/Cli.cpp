#include "Cli.h"

#include <ostream>

#include "CliArguments.h"
#include "CliSession.h"
#include "Commands.h"

#ifndef DIALBRIDGE_VERSION
#define DIALBRIDGE_VERSION "0.0.0"
#endif

namespace dialbridge::cli {

namespace {

constexpr char kProgram[] = "dialbridge-cli";

int usageError(CliIo& io, const std::string& message, const CommandSyntax* command) {
  io.err << kProgram << ": " << message << "\n" << usageLine(command) << "\n";
  io.err << "Try '" << kProgram << (command ? " " + std::string(command->name) : std::string()) << " --help'.\n";
  return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, CliIo& io) {
  // The whole manual in one text, for help2man (the man page) and for reading at once.
  if (args.size() == 1 && args[0] == "--help-all") {
    io.out << fullHelp();
    return kExitDone;
  }
  ParseResult parsed = parseArguments(args);
  if (!parsed.invocation) return usageError(io, parsed.error, parsed.command);
  const Invocation& inv = *parsed.invocation;
  if (inv.version) {
    io.out << kProgram << " " << DIALBRIDGE_VERSION << "\n";
    return kExitDone;
  }
  if (inv.help) {
    io.out << (inv.command ? commandHelp(*inv.command) : programHelp());
    return kExitDone;
  }
  CommandRunner runner = runnerFor(inv.command->name);
  if (!runner) return usageError(io, "'" + std::string(inv.command->name) + "' is not available", inv.command);

  CliSession session(inv.global, io);
  if (!session.setup().ok()) {
    io.err << kProgram << ": " << session.setup().message << "\n";
    return session.setup().exitCode;
  }
  CliResult result = runner(session, inv);
  if (!result.ok()) {
    if (result.showUsage) return usageError(io, result.message, inv.command);
    io.err << kProgram << ": " << result.message << "\n";
  }
  return result.exitCode;
}

}  // namespace dialbridge::cli
