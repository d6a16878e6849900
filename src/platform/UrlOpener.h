#pragma once

#include <string>

namespace dialbridge {

// Opens a web address in the system's browser. The desktop installs one; without it the
// address is only logged. Main thread only.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when nothing took the address.
  virtual bool open(const std::string& url) = 0;

  // The installed opener, or one that logs the address and opens nothing.
  static UrlOpener& shared();
  // Installs the process-wide opener (not owned; start-up, tests); nullptr removes it.
  static void setShared(UrlOpener* opener);
};

}  // namespace dialbridge
