#pragma once

#include <signal.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/MainLoop.h"

namespace dialbridge {

// A MainLoop for programs without a toolkit (the command line, tools): the thread that
// calls run() or runUntil() sleeps in poll() until posted work or a timer is due. Other
// threads wake it through a pipe; signals named in deliverSignals() come through the same
// pipe as ordinary calls on the loop (the self-pipe trick), so their handler may do anything.
//
// Use: PosixMainLoop loop; MainLoop::setMain(&loop); ... int code = loop.run();
// and quit(code) from any callback (or thread) to make run() return.
class PosixMainLoop : public MainLoop {
 public:
  PosixMainLoop();
  ~PosixMainLoop() override;  // gives back the signals it took
  PosixMainLoop(const PosixMainLoop&) = delete;
  PosixMainLoop& operator=(const PosixMainLoop&) = delete;

  void post(std::function<void()> fn) override;
  TimerId after(double delaySeconds, std::function<void()> fn) override;
  TimerId every(double intervalSeconds, std::function<void()> fn, bool fireNow = false) override;
  void cancel(TimerId id) override;
  double now() const override;

  // Runs posted work, timers and signal handlers until quit(); returns quit's code.
  int run();
  // Runs the loop until done() holds (checked after every piece of work) or quit() is
  // called; true when done() holds. A quit() seen here is kept for the next run().
  bool runUntil(const std::function<bool()>& done);
  // Makes run() return code once the work in hand is finished. Any thread.
  void quit(int code = 0);
  bool quitting() const { return quit_.load(); }

  // From now until this loop is destroyed, each of these signals (SIGINT, SIGTERM...) calls
  // handler(signal) on the loop instead of its usual action. One loop at a time may do this.
  void deliverSignals(const std::vector<int>& signals, std::function<void(int)> handler);

  std::size_t timerCount() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Timer {
    Clock::time_point due;
    Clock::duration interval;  // zero for one-shot
    std::function<void()> fn;
  };

  // Runs what is due now; false when nothing was.
  bool runOneStep();
  void waitForWork();
  void drainWakePipe();
  static void onSignal(int signal);

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::atomic<bool> wakePending_{false};
  std::atomic<bool> quit_{false};
  int quitCode_ = 0;
  std::function<void(int)> signalHandler_;
  std::vector<std::pair<int, struct sigaction>> savedSignals_;
};

}  // namespace dialbridge
