// dialbridge-cli: a host's conferences from the command line (see Cli.h and README.md).
#include <cstdlib>
#include <iostream>

#include "Cli.h"
#include "PasswordSource.h"

int main(int argc, char** argv) {
  using namespace dialbridge::cli;
  // The arguments without the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Hooks for the real environment and terminal; PasswordSource reads the password variable and
  // the prompt through them.
  CliIo io{std::cout, std::cerr, std::cin,
           [](const std::string& name) -> std::optional<std::string> {
             const char* value = std::getenv(name.c_str());
             if (!value) return std::nullopt;
             return std::string(value);
           },
           [](const std::string& prompt) { return PasswordSource::askTerminal(prompt); }};
  // Standard output is flushed before main returns the status.
  int status = runCli(args, io);
  std::cout.flush();
  return status;
}
