#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/MainLoop.h"

namespace dialbridge {

// A MainLoop for tests: time moves only through advance(); due timers run in time order.
// Work posted from other threads waits until runPending(), advance() or runUntil().
class VirtualLoop : public MainLoop {
 public:
  explicit VirtualLoop(double startTime = 1765000000.0);

  void post(std::function<void()> fn) override;
  TimerId after(double delaySeconds, std::function<void()> fn) override;
  TimerId every(double intervalSeconds, std::function<void()> fn, bool fireNow = false) override;
  void cancel(TimerId id) override;
  double now() const override;

  // Runs posted work (including work that work posts) until none is left.
  void runPending();

  // Moves the clock forward, running posted work and every timer that falls due, in order.
  void advance(double seconds);

  // Runs posted work as it arrives from other threads until done() holds or
  // realTimeoutSeconds of wall-clock time pass; the virtual clock stays put.
  bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 10.0);

  // Number of live timers (for tests that check a timer was cancelled).
  std::size_t timerCount() const;

 private:
  struct Timer {
    double due;
    double interval;  // 0 for one-shot
    std::function<void()> fn;
  };
  bool runOneDue(double until);

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  double now_;
};

}  // namespace dialbridge
