/*
 * Returns the installed opener, or a static one that logs the address and reports false. The
 * installed pointer is not owned and not locked, so it is set and read on the main thread.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

namespace dialbridge {

namespace {

class LoggingOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    Log::debug("no browser to open " + url);
    return false;
  }
};

UrlOpener* installed = nullptr;

}  // namespace

UrlOpener& UrlOpener::shared() {
  static LoggingOpener fallback;
  return installed != nullptr ? *installed : fallback;
}

void UrlOpener::setShared(UrlOpener* opener) { installed = opener; }

}  // namespace dialbridge
