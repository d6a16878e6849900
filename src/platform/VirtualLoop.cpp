/*
 * Keeps a virtual clock, a queue of posted work and a map of timers under one mutex, and runs
 * every callback with the lock released so it may post, schedule or cancel. advance and runUntil
 * drain the queue, then repeatedly run the earliest due timer and drain again, so work a timer
 * posts runs before the next timer. post wakes runUntil through the condition variable.
 */
#include "platform/VirtualLoop.h"

#include <chrono>
#include <limits>

namespace dialbridge {

VirtualLoop::VirtualLoop(double startTime) : now_(startTime) {}

void VirtualLoop::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

TimerId VirtualLoop::after(double delaySeconds, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  // A negative delay becomes zero, so the timer is due now and runs at the next advance or
  // runUntil.
  timers_[id] = Timer{now_ + (delaySeconds > 0 ? delaySeconds : 0), 0, std::move(fn)};
  return id;
}

TimerId VirtualLoop::every(double intervalSeconds, std::function<void()> fn, bool fireNow) {
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  // A non-positive interval becomes one millisecond, so a repeating timer always moves forward and
  // advance cannot spin forever on it.
  double interval = intervalSeconds > 0 ? intervalSeconds : 0.001;
  timers_[id] = Timer{fireNow ? now_ : now_ + interval, interval, std::move(fn)};
  return id;
}

void VirtualLoop::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

double VirtualLoop::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t VirtualLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

void VirtualLoop::runPending() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs unlocked; work it posts joins the queue and runs within this same call.
    fn();
  }
}

// Runs the earliest timer due at or before `until`; false when none is.
bool VirtualLoop::runOneDue(double until) {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // Strict < keeps the first of equal due times in map order, the lower id, so timers due at
      // the same moment run in the order they were created.
      if (it->second.due <= until && (best == timers_.end() || it->second.due < best->second.due)) best = it;
    }
    if (best == timers_.end()) return false;
    // The clock moves to the due time before the callback runs, so now() inside it reads that
    // time; for an overdue timer the clock does not move back.
    if (best->second.due > now_) now_ = best->second.due;
    if (best->second.interval > 0) {
      fn = best->second.fn;
      // Counted from the due time, not from when it ran: with interval 3, first due at 10,
      // advance(10) from 0 runs it at 10, 13 and 16, and it is then due at 19.
      best->second.due += best->second.interval;
    } else {
      fn = std::move(best->second.fn);
      // A one-shot timer leaves the map before it runs, so cancelling its own id inside the
      // callback does nothing.
      timers_.erase(best);
    }
  }
  // A repeating callback runs from a copy, so it may cancel itself safely while it runs.
  fn();
  return true;
}

void VirtualLoop::advance(double seconds) {
  double until;
  {
    std::lock_guard lock(mutex_);
    // Negative seconds count as zero: only timers already due run, and the clock stays put.
    until = now_ + (seconds > 0 ? seconds : 0);
  }
  runPending();
  while (runOneDue(until)) runPending();
  std::lock_guard lock(mutex_);
  // The clock ends exactly at until even when the last timer fell earlier.
  now_ = until;
}

bool VirtualLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
  for (;;) {
    runPending();
    while (runOneDue(now())) runPending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    // Sleeps until another thread posts or the wall-clock deadline passes; on timeout done() gets
    // one last check.
    if (!posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
      lock.unlock();
      return done();
    }
  }
}

}  // namespace dialbridge
