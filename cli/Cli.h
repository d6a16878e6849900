#pragma once

#include <string>
#include <vector>

#include "CliIo.h"

namespace dialbridge::cli {

// dialbridge-cli as a function: parses the arguments (argv without the program name), runs
// the command against the gateway and returns the exit status (see CliResult.h and
// exitStatusTable()). Results go to io.out; problems, with what to do, to io.err (one JSON
// object with --json).
int runCli(const std::vector<std::string>& args, CliIo& io);

}  // namespace dialbridge::cli
