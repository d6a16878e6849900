#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

#include "platform/IdleTimer.h"

namespace dialbridge {

// The idle timer on a Linux desktop: while disabled, the session's screen saver
// (org.freedesktop.ScreenSaver on the session bus) is asked to inhibit idleness, and the
// inhibition is released when it is enabled again. The calls do not wait for their
// answers, so a slow service never holds up the window. Where there is no such service
// (or no session bus) nothing happens, and the debug log says so in one line.
class ScreenSaverIdleTimer : public QObject, public IdleTimer {
 public:
  static constexpr const char* kService = "org.freedesktop.ScreenSaver";
  static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

  // On the session bus, or on the bus at busAddress (tests).
  explicit ScreenSaverIdleTimer(QString busAddress = {}, QObject* parent = nullptr);
  // Releases an inhibition still held.
  ~ScreenSaverIdleTimer() override;

  void setIdleTimerDisabled(bool disabled) override;

  // The screen saver's cookie for the inhibition held, if any (tests).
  std::optional<uint> cookie() const { return cookie_; }
  // An Inhibit call is waiting for its answer (tests).
  bool asking() const { return asking_; }

 private:
  QDBusConnection bus() const;
  void inhibit();
  void release();

  QString busAddress_;
  bool wanted_ = false;
  bool asking_ = false;
  std::optional<uint> cookie_;
};

}  // namespace dialbridge
