#pragma once

namespace dialbridge {

// The display's idle timer: while disabled, the display stays lit and the session does not
// lock for want of input (a screen the user watches without touching). The desktop asks the
// session's screen saver; tests install a fake. Main thread only.
class IdleTimer {
 public:
  virtual ~IdleTimer() = default;

  // true keeps the display lit until false allows it to dim again; repeated calls with the
  // same value change nothing.
  virtual void setIdleTimerDisabled(bool disabled) = 0;

  // The installed idle timer, or one that changes nothing when none was installed.
  static IdleTimer& shared();
  // Installs the process-wide idle timer (not owned; start-up, tests); nullptr removes it.
  static void setShared(IdleTimer* timer);
};

}  // namespace dialbridge
