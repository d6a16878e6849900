#pragma once

#include <string>
#include <vector>

#include "CliIo.h"

namespace dialbridge::cli {

// dialbridge-cli as a function: parses the arguments (argv without the program name), runs
// the command against the gateway and returns the exit status (0 done, 1 refused, 2 usage,
// 3 unreachable). Results go to io.out; problems, with what to do, to io.err.
int runCli(const std::vector<std::string>& args, CliIo& io);

}  // namespace dialbridge::cli
