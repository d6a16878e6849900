#pragma once

#include <cstdint>
#include <functional>

namespace dialbridge {

using TimerId = std::uint64_t;

// The application's main run loop: posted work, one-shot and repeating timers, the clock.
// Everything the screens do runs on it; other threads come back to it with post().
class MainLoop {
 public:
  virtual ~MainLoop() = default;

  // Runs fn on the loop soon. Safe to call from any thread.
  virtual void post(std::function<void()> fn) = 0;

  // Runs fn once after delaySeconds. Main-loop thread only.
  virtual TimerId after(double delaySeconds, std::function<void()> fn) = 0;

  // Runs fn every intervalSeconds; with fireNow the first run is posted at once.
  virtual TimerId every(double intervalSeconds, std::function<void()> fn, bool fireNow = false) = 0;

  // Stops a timer; unknown or finished ids are ignored.
  virtual void cancel(TimerId id) = 0;

  // Seconds since 1970 (fractional).
  virtual double now() const = 0;

  // The process-wide loop the screens use. Set once at start-up (or by a test).
  static MainLoop& main();
  static void setMain(MainLoop* loop);

  // For threads that no stop handler waits for: posts fn to the process-wide loop when one is
  // set and returns true; returns false (fn dropped) when none is. The loop cannot change or
  // go while the post is under way.
  static bool postToMain(std::function<void()> fn);
};

}  // namespace dialbridge
