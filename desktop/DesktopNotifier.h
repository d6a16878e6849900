#pragma once

#include <QObject>
#include <QString>

#include "platform/Notifier.h"

namespace dialbridge {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus), without waiting for its answers.
// One notification stands at a time: a new one replaces the last. Without a session bus or
// the service nothing shows (one debug line).
class DesktopNotifier : public QObject, public Notifier {
  Q_OBJECT
 public:
  static constexpr char kService[] = "org.freedesktop.Notifications";
  static constexpr char kPath[] = "/org/freedesktop/Notifications";

  // busAddress: a private bus for tests; empty for the session bus.
  explicit DesktopNotifier(QString busAddress = {}, QObject* parent = nullptr);

  void notify(const std::string& summary, const std::string& body) override;

 private:
  QString busAddress_;
  uint lastId_ = 0;
  bool reportedMissing_ = false;
};

}  // namespace dialbridge
