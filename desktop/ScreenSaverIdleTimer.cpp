/*
 * Keeps the display lit while the idle timer is disabled by asking the session's screen saver over
 * D-Bus for an inhibition, and hands its cookie back when enabled again. wanted_ holds the
 * caller's latest wish, asking_ marks an Inhibit still in flight, and cookie_ holds the answer.
 * The asynchronous answer handler brings them together, releasing at once if the wish flipped
 * while the call was out. Destruction clears the wish and releases any cookie held.
 */
#include "ScreenSaverIdleTimer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/Log.h"
#include "platform/SessionBus.h"

namespace dialbridge {

namespace {

// How long an Inhibit may stay unanswered before its watcher reports an error instead.
constexpr int kTimeoutMs = 5000;

QDBusMessage screenSaverCall(const char* method) {
  return QDBusMessage::createMethodCall(ScreenSaverIdleTimer::kService, ScreenSaverIdleTimer::kPath,
                                        ScreenSaverIdleTimer::kService, method);
}

}  // namespace

ScreenSaverIdleTimer::ScreenSaverIdleTimer(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)) {}

ScreenSaverIdleTimer::~ScreenSaverIdleTimer() {
  wanted_ = false;
  release();
}

void ScreenSaverIdleTimer::setIdleTimerDisabled(bool disabled) {
  wanted_ = disabled;
  // The asking_ check keeps a second disable from sending another Inhibit while the first is
  // pending.
  if (disabled && !cookie_ && !asking_) inhibit();
  // An Inhibit still unanswered is released when its answer comes.
  if (!disabled) release();
}

QDBusConnection ScreenSaverIdleTimer::bus() const {
  if (busAddress_.isEmpty()) return QDBusConnection::sessionBus();
  // Qt hands back the existing connection of this name on later calls.
  return QDBusConnection::connectToBus(busAddress_, QStringLiteral("dialbridge-idle-timer"));
}

void ScreenSaverIdleTimer::inhibit() {
  // Connecting to a bus that is not there can take a while; do not try.
  if (busAddress_.isEmpty() && !sessionBusMayAnswer()) {
    Log::debug("no session bus: the display may dim during live control");
    return;
  }
  QDBusConnection bus = this->bus();
  if (!bus.isConnected()) {
    Log::debug("no session bus (" + bus.lastError().message().toStdString() +
               "): the display may dim during live control");
    return;
  }
  QDBusMessage call = screenSaverCall("Inhibit");
  call << QStringLiteral("Dialbridge") << QStringLiteral("Live conference control");
  asking_ = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
    // deleteLater, not delete, because the watcher is still emitting this signal.
    answered->deleteLater();
    asking_ = false;
    QDBusPendingReply<uint> reply = *answered;
    if (reply.isError()) {
      Log::debug(std::string(kService) + " did not keep the display lit (" + reply.error().name().toStdString() +
                 "): the display may dim during live control");
      return;
    }
    cookie_ = reply.value();
    // For example, disable and then enable before the answer: enable's release found no cookie, so
    // the inhibition just granted is given back here.
    if (!wanted_) release();
  });
}

void ScreenSaverIdleTimer::release() {
  if (!cookie_) return;
  QDBusMessage call = screenSaverCall("UnInhibit");
  call << *cookie_;
  // Cleared before sending, so a second release finds nothing and cannot send UnInhibit twice.
  cookie_.reset();
  bus().send(call);
}

}  // namespace dialbridge
