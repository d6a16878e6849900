#pragma once

#include <optional>
#include <string>

#include "CliIo.h"

namespace dialbridge::cli {

// Where the login password comes from, never an argument: --password-file FILE ("-" for
// standard input), else the environment variable DIALBRIDGE_PASSWORD, else a prompt on the
// terminal without echo. One trailing line break of a file is not part of the password.
class PasswordSource {
 public:
  static constexpr char kVariable[] = "DIALBRIDGE_PASSWORD";

  struct Result {
    std::optional<std::string> password;
    std::string error;  // why there is none
  };

  static Result read(CliIo& io, const std::string& passwordFile, const std::string& account);

  // The terminal prompt of the real program: /dev/tty with echo off; nothing without one.
  static std::optional<std::string> askTerminal(const std::string& prompt);
};

}  // namespace dialbridge::cli
