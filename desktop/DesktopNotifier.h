#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "platform/Notifier.h"

namespace dialbridge {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus), without waiting for its answers.
// One plain notification stands at a time: a new one replaces the last. One with buttons
// stands beside the others until the user answers it; the button pressed (ActionInvoked)
// comes back to its handler. Without a session bus or the service a plain one does not show
// (one debug line); for one with buttons the caller hears it could not show.
class DesktopNotifier : public QObject, public Notifier {
  Q_OBJECT
 public:
  static constexpr char kService[] = "org.freedesktop.Notifications";
  static constexpr char kPath[] = "/org/freedesktop/Notifications";

  // busAddress: a private bus for tests; empty for the session bus.
  explicit DesktopNotifier(QString busAddress = {}, QObject* parent = nullptr);

  void notify(const std::string& summary, const std::string& body) override;
  void notifyWithActions(const std::string& summary, const std::string& body, const std::vector<Action>& actions,
                         std::function<void(const std::string& key)> onAction, std::function<void()> unshown) override;

 private slots:
  void actionInvoked(uint id, const QString& key);
  void notificationClosed(uint id, uint reason);

 private:
  // Sends Notify; `answered` gets the notification's id, `failed` runs when nothing could show it.
  void send(const std::string& summary, const std::string& body, const QStringList& actions, uint replaces,
            int timeoutMs, std::function<void(uint id)> answered, std::function<void()> failed = {});

  QString busAddress_;
  uint lastId_ = 0;
  bool reportedMissing_ = false;
  bool listening_ = false;
  std::map<uint, std::function<void(const std::string&)>> handlers_;  // by notification id
};

}  // namespace dialbridge
