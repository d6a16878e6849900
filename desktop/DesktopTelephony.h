#pragma once

#include "platform/Telephony.h"
#include "platform/UrlOpener.h"

namespace dialbridge {

// Telephony for a real gateway: "tel:" addresses go to the system's handler (a softphone or
// a linked phone); the desktop cannot see the calls, so none are reported.
class DesktopTelephony : public Telephony {
 public:
  void dial(const std::string& telUrl) override;
  std::vector<PhoneCall> currentCalls() const override { return {}; }
};

// Web addresses of the screens (the service's site, help pages) go to the system's browser.
class DesktopUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// Hands a web, "tel:" or "sms:" address to the system (QDesktopServices). False when nothing took it.
bool openWithSystem(const std::string& url);

}  // namespace dialbridge
