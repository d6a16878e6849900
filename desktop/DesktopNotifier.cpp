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

}  // namespace

DesktopNotifier::DesktopNotifier(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)) {}

void DesktopNotifier::notify(const std::string& summary, const std::string& body) {
  auto missing = [this](const std::string& why) {
    if (!reportedMissing_) Log::debug("no desktop notifications (" + why + ")");
    reportedMissing_ = true;
  };
  if (busAddress_.isEmpty() && !sessionBusMayAnswer()) return missing("no session bus");
  QDBusConnection bus = busAddress_.isEmpty()
                            ? QDBusConnection::sessionBus()
                            : QDBusConnection::connectToBus(busAddress_, QStringLiteral("dialbridge-notifier"));
  if (!bus.isConnected()) return missing(bus.lastError().message().toStdString());
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  call << QStringLiteral("Dialbridge") << lastId_ << QStringLiteral("org.dialbridge.Dialbridge")
       << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList()
       << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.dialbridge.Dialbridge")},
                      {QStringLiteral("category"), QStringLiteral("im")}}
       << kShowMs;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, missing](QDBusPendingCallWatcher* answered) {
    answered->deleteLater();
    QDBusPendingReply<uint> reply = *answered;
    if (reply.isError()) return missing(reply.error().name().toStdString());
    lastId_ = reply.value();
    reportedMissing_ = false;
  });
}

}  // namespace dialbridge
