#include "Cli.h"

#include <ostream>

#include "CliArguments.h"
#include "CliSession.h"
#include "Commands.h"
#include "Completion.h"
#include "platform/Json.h"

#ifndef DIALBRIDGE_VERSION
#define DIALBRIDGE_VERSION "0.0.0"
#endif

namespace dialbridge::cli {

namespace {

constexpr char kProgram[] = "dialbridge-cli";

// An error on standard error: one JSON object with --json, else the message (and for a
// usage error the usage line and where to read more).
int report(CliIo& io, bool json, const CliResult& result, const CommandSyntax* command) {
  if (result.message.empty()) return result.exitCode;  // the command said all on standard output
  if (json) {
    Json error = {{"error", result.message}, {"status", result.exitCode}};
    error["result"] = result.result ? Json(*result.result) : Json(nullptr);
    io.err << dumpJson(error) << "\n";
  } else {
    io.err << kProgram << ": " << result.message << "\n";
    if (result.showUsage) {
      io.err << usageLine(command) << "\n";
      io.err << "Try '" << kProgram << (command ? " " + std::string(command->name) : std::string()) << " --help'.\n";
    }
  }
  io.err.flush();
  return result.exitCode;
}

// Whether the command may make a missing home: those that write to it.
bool createsHome(const Invocation& inv) {
  const std::string_view name = inv.command->name;
  if (name == "login" || name == "watch") return true;
  return name == "config" && !inv.positionals.empty() && inv.positionals[0] == "set";
}

// Text written straight to standard output (help, version); done, or the write failure.
int writeOut(CliIo& io, bool json, const std::string& text) {
  io.out << text;
  io.out.flush();
  if (io.out) return kExitDone;
  return report(io, json, CliResult::failed(kExitOutput, "could not write to standard output"), nullptr);
}

}  // namespace

int runCli(const std::vector<std::string>& args, CliIo& io) {
  // The whole manual in one text, for help2man (the man page) and for reading at once.
  if (args.size() == 1 && args[0] == "--help-all") return writeOut(io, false, fullHelp());
  // What the shell completion offers for the word being typed.
  if (!args.empty() && args[0] == Completion::kOption) {
    return writeOut(io, false, Completion::candidates(std::vector<std::string>(args.begin() + 1, args.end())));
  }
  ParseResult parsed = parseArguments(args);
  if (!parsed.invocation) return report(io, parsed.json, CliResult::usage(parsed.error), parsed.command);
  const Invocation& inv = *parsed.invocation;
  const bool json = inv.global.json;
  if (inv.version) {
    if (json) return writeOut(io, json, dumpJson(Json{{"program", kProgram}, {"version", DIALBRIDGE_VERSION}}) + "\n");
    return writeOut(io, json, std::string(kProgram) + " " + DIALBRIDGE_VERSION + "\n");
  }
  if (inv.help) return writeOut(io, json, inv.command ? commandHelp(*inv.command) : programHelp());
  CommandRunner runner = runnerFor(inv.command->name);
  if (!runner) {
    return report(io, json, CliResult::usage("'" + std::string(inv.command->name) + "' is not available"), inv.command);
  }

  CliSession session(inv.global, io, createsHome(inv));
  if (!session.setup().ok()) return report(io, json, session.setup(), inv.command);
  CliResult result = runner(session, inv);
  // A result that could not be written is not done, whatever the command did.
  if (result.ok() && !session.outputFailure().empty()) result = session.outputLost();
  if (!result.ok()) return report(io, json, result, inv.command);
  return kExitDone;
}

}  // namespace dialbridge::cli
