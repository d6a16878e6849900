/*
 * Sends desktop notifications as asynchronous Notify calls over D-Bus, either on the session bus
 * or on the private bus named at construction. Both public calls go through send(), which builds
 * the call and hands the returned id to a callback. Plain notifications keep that id in lastId_ so
 * the next one replaces them; notifications with buttons file their handler under it. The
 * ActionInvoked and NotificationClosed signals are connected the first time buttons are sent, and
 * a handler runs at most once before it is removed.
 */
#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/Log.h"
#include "platform/SessionBus.h"

namespace dialbridge {

namespace {

constexpr int kTimeoutMs = 5000;
constexpr int kShowMs = 8000;
constexpr int kUntilAnswered = 0;          // the service keeps the notification until the user acts
constexpr std::size_t kMostHandlers = 32;  // notifications the service never closed are forgotten

}  // namespace

DesktopNotifier::DesktopNotifier(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)) {}

void DesktopNotifier::notify(const std::string& summary, const std::string& body) {
  // Passing lastId_ as the id to replace keeps a single plain notification on screen; it starts at
  // 0, which asks the service for a new notification.
  send(summary, body, {}, lastId_, kShowMs, [this](uint id) { lastId_ = id; });
}

void DesktopNotifier::notifyWithActions(const std::string& summary, const std::string& body,
                                        const std::vector<Action>& actions,
                                        std::function<void(const std::string& key)> onAction,
                                        std::function<void()> unshown) {
  QStringList list;
  for (const Action& action : actions)
    list << QString::fromStdString(action.key) << QString::fromStdString(action.label);
  send(
      summary, body, list, 0, kUntilAnswered,
      [this, onAction](uint id) {
        // At 32 handlers the entry with the lowest id is dropped before the new one is added; an
        // id already present is simply overwritten.
        if (handlers_.size() >= kMostHandlers) handlers_.erase(handlers_.begin());
        handlers_[id] = onAction;
      },
      std::move(unshown));
}

void DesktopNotifier::send(const std::string& summary, const std::string& body, const QStringList& actions,
                           uint replaces, int timeoutMs, std::function<void(uint id)> answered,
                           std::function<void()> failed) {
  auto missing = [this, failed](const std::string& why) {
    // Only the first failure in a row is logged; a successful reply clears the flag, so a later
    // outage is logged again.
    if (!reportedMissing_) Log::debug("no desktop notifications (" + why + ")");
    reportedMissing_ = true;
    if (failed) failed();
  };
  if (busAddress_.isEmpty() && !sessionBusMayAnswer()) return missing("no session bus");
  QDBusConnection bus = busAddress_.isEmpty()
                            ? QDBusConnection::sessionBus()
                            : QDBusConnection::connectToBus(busAddress_, QStringLiteral("dialbridge-notifier"));
  if (!bus.isConnected()) return missing(bus.lastError().message().toStdString());
  // listening_ stays false unless both signal connections succeed, so a later notification with
  // buttons tries to connect again.
  if (!actions.isEmpty() && !listening_) {
    listening_ = bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                             SLOT(actionInvoked(uint, QString))) &&
                 bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                             SLOT(notificationClosed(uint, uint)));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  // The arguments follow the notification spec's order: application name, id to replace, icon,
  // summary, body, actions as key and label pairs, hints, then the expiry in milliseconds.
  call << QStringLiteral("Dialbridge") << replaces << QStringLiteral("org.dialbridge.Dialbridge")
       << QString::fromStdString(summary) << QString::fromStdString(body) << actions
       << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.dialbridge.Dialbridge")},
                      {QStringLiteral("category"), QStringLiteral("im")}}
       << timeoutMs;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, missing, answered = std::move(answered)](QDBusPendingCallWatcher* reply) {
            reply->deleteLater();
            QDBusPendingReply<uint> id = *reply;
            if (id.isError()) return missing(id.error().name().toStdString());
            reportedMissing_ = false;
            answered(id.value());
          });
}

void DesktopNotifier::actionInvoked(uint id, const QString& key) {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return;
  // The handler is taken out and erased before it runs, so it may send new notifications, and a
  // repeated signal for the same id finds nothing.
  auto handler = std::move(it->second);
  handlers_.erase(it);
  if (handler) handler(key.toStdString());
}

void DesktopNotifier::notificationClosed(uint id, uint) { handlers_.erase(id); }

}  // namespace dialbridge
