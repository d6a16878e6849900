/*
 * Holds one text message at a time for the window's dialog: present stores recipients and body and
 * shows it; copy, openInMessagingApp or cancel end it through finish, which hides the dialog and
 * posts the result to the caller on the main loop. The handoff given at construction decides how
 * the message leaves, and a present while one is shown fails at once.
 */
#include "DesktopMessageComposer.h"

#include <QUrl>

#include "platform/MainLoop.h"
#include "platform/Pasteboard.h"

namespace dialbridge {

namespace {

std::string percentEncoded(const std::string& text, const char* keep) {
  return QUrl::toPercentEncoding(QString::fromStdString(text), QByteArray(keep)).toStdString();
}

}  // namespace

DesktopMessageComposer::DesktopMessageComposer(Handoff handoff, QObject* parent)
    : QObject(parent), handoff_(std::move(handoff)) {}

std::string DesktopMessageComposer::smsUrl(const std::vector<std::string>& recipients, const std::string& body) {
  std::string url = "sms:";
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    if (i > 0) url += ",";
    // "+" stays unencoded, so "+15551234" goes into the address as written.
    url += percentEncoded(recipients[i], "+");
  }
  return url + "?body=" + percentEncoded(body, "");
}

void DesktopMessageComposer::present(const std::vector<std::string>& recipients, const std::string& body,
                                     Finished finished) {
  if (shown_) {
    // Posted rather than called, so the caller is never re-entered from inside present.
    if (finished) MainLoop::main().post([finished] { finished(kFailed); });
    return;
  }
  recipients_ = recipients;
  body_ = body;
  copied_ = false;
  finished_ = std::move(finished);
  shown_ = true;
  emit changed();
}

QStringList DesktopMessageComposer::recipients() const {
  QStringList list;
  for (const auto& r : recipients_) list << QString::fromStdString(r);
  return list;
}

void DesktopMessageComposer::copy() {
  if (!shown_) return;
  Pasteboard::general().setString(body_);
  copied_ = true;
  emit changed();
}

void DesktopMessageComposer::openInMessagingApp() {
  if (!shown_) return;
  finish(handoff_ ? handoff_(recipients_, body_) : kFailed);
}

void DesktopMessageComposer::cancel() {
  if (!shown_) return;
  // Once copied, the user may have sent it elsewhere, so the outcome is unknown rather than
  // cancelled.
  finish(copied_ ? kUnknown : kCancelled);
}

void DesktopMessageComposer::finish(int result) {
  // The callback is taken and the dialog cleared before anything runs, so a present made from a
  // changed() handler finds the composer free.
  Finished finished = std::move(finished_);
  finished_ = {};
  shown_ = false;
  emit changed();
  if (finished) MainLoop::main().post([finished, result] { finished(result); });
}

}  // namespace dialbridge
