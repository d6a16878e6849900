#pragma once

#include <string>

namespace dialbridge {

// The debug log: diagnostic lines to stderr, silent unless verbose is on.
class Log {
 public:
  static void setVerbose(bool on);
  static bool verbose();
  static void debug(const std::string& line);
};

}  // namespace dialbridge
