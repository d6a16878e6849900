/*
 * Hands addresses to the desktop's registered handlers, both for dialling and for opening web
 * pages.
 */
#include "DesktopTelephony.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/Log.h"

namespace dialbridge {

bool openWithSystem(const std::string& url) {
  const QUrl target(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = target.scheme();
  // Only strictly valid tel, sms, http and https addresses pass; any other address is refused with
  // a debug line.
  if (!target.isValid() || (scheme != "tel" && scheme != "sms" && scheme != "http" && scheme != "https")) {
    Log::debug("not opening " + url);
    return false;
  }
  const bool opened = QDesktopServices::openUrl(target);
  if (!opened) Log::debug("no handler for " + url);
  return opened;
}

bool DesktopUrlOpener::open(const std::string& url) { return openWithSystem(url); }

void DesktopTelephony::dial(const std::string& telUrl) { openWithSystem(telUrl); }

}  // namespace dialbridge
