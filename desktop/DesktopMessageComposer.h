#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageComposer.h"

namespace dialbridge {

// The text-message composer on the desktop: a dialog with the recipients and the body and
// three ways out. "Copy" puts the body on the clipboard and keeps the dialog (its cancel
// button becomes "Done", which reports the status as unknown); "Open in messaging app"
// hands the message on (to the demo phone, or as an "sms:" address to the system) and
// reports what the hand-off says; "Cancel" reports cancelled. QML sees it as App.composer.
class DesktopMessageComposer : public QObject, public MessageComposer {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the composer comes with the app: App.composer")
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QStringList recipients READ recipients NOTIFY changed)
  Q_PROPERTY(QString body READ body NOTIFY changed)
  // The body is on the clipboard.
  Q_PROPERTY(bool copied READ copied NOTIFY changed)

 public:
  // Hands the message on; answers one of MessageComposer's results.
  using Handoff = std::function<int(const std::vector<std::string>& recipients, const std::string& body)>;

  explicit DesktopMessageComposer(Handoff handoff, QObject* parent = nullptr);

  // The "sms:" address of a message (RFC 5724): the numbers joined by ",", the body as a
  // query field, both percent-encoded.
  static std::string smsUrl(const std::vector<std::string>& recipients, const std::string& body);

  // MessageComposer
  bool canSendText() const override { return true; }
  // A second message while one shows is refused at once (failed).
  void present(const std::vector<std::string>& recipients, const std::string& body, Finished finished) override;

  bool shown() const { return shown_; }
  QStringList recipients() const;
  QString body() const { return QString::fromStdString(body_); }
  bool copied() const { return copied_; }

  Q_INVOKABLE void copy();
  Q_INVOKABLE void openInMessagingApp();
  // Closes the dialog: cancelled, or unknown once the body was copied.
  Q_INVOKABLE void cancel();

 signals:
  void changed();

 private:
  void finish(int result);

  Handoff handoff_;
  bool shown_ = false;
  bool copied_ = false;
  std::vector<std::string> recipients_;
  std::string body_;
  Finished finished_;
};

}  // namespace dialbridge
