#pragma once

#include <string>

namespace dialbridge {

// The system clipboard's text. The desktop installs one on the window system's clipboard;
// without it the text is kept in the process. Main thread only.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual void setString(const std::string& text) = 0;
  virtual std::string string() const = 0;

  // The installed pasteboard, or the in-process one.
  static Pasteboard& general();
  // Installs the process-wide pasteboard (not owned; start-up, tests); nullptr removes it.
  static void setGeneral(Pasteboard* pasteboard);
};

}  // namespace dialbridge
