#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace dialbridge::cli {

// What the command line reads and writes besides the gateway, so tests can stand in for
// the terminal: the three streams, the environment and the password prompt.
struct CliIo {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  // The value of an environment variable, or nothing.
  std::function<std::optional<std::string>(const std::string& name)> environment;
  // Asks on the terminal without echo; nothing when there is no terminal to ask on.
  std::function<std::optional<std::string>(const std::string& prompt)> askSecret;
};

}  // namespace dialbridge::cli
