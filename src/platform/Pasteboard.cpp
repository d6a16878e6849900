/*
 * Falls back to a static in-process text holder when no pasteboard is installed;
 * setGeneral(nullptr) returns to it, and it still holds its last text.
 */
#include "platform/Pasteboard.h"

namespace dialbridge {

namespace {

class ProcessPasteboard : public Pasteboard {
 public:
  void setString(const std::string& text) override { text_ = text; }
  std::string string() const override { return text_; }

 private:
  std::string text_;
};

Pasteboard* installed = nullptr;

}  // namespace

Pasteboard& Pasteboard::general() {
  static ProcessPasteboard fallback;
  return installed != nullptr ? *installed : fallback;
}

void Pasteboard::setGeneral(Pasteboard* pasteboard) { installed = pasteboard; }

}  // namespace dialbridge
