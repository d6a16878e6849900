#pragma once

#include "platform/Pasteboard.h"

namespace dialbridge {

// The window system's clipboard (QGuiApplication::clipboard()). Needs a QGuiApplication.
class QtPasteboard : public Pasteboard {
 public:
  void setString(const std::string& text) override;
  std::string string() const override;
};

}  // namespace dialbridge
