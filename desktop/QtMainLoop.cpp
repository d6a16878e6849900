/*
 * Runs main-loop work on Qt's event loop: post() queues a call on this object, after() and every()
 * keep QTimers in a map by id, and cancel() stops and frees one. Each posted call and timer
 * callback goes through run(), which calls the afterEach hook once the work returns.
 */
#include "QtMainLoop.h"

#include <QDateTime>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dialbridge {

QtMainLoop::QtMainLoop() = default;

QtMainLoop::~QtMainLoop() {
  for (auto& [id, timer] : timers_) timer->stop();
}

void QtMainLoop::run(const std::function<void()>& fn) {
  fn();
  if (afterEach_) afterEach_();
}

void QtMainLoop::post(std::function<void()> fn) {
  QMetaObject::invokeMethod(
      this, [this, fn = std::move(fn)] { run(fn); }, Qt::QueuedConnection);
}

TimerId QtMainLoop::start(double seconds, bool repeating, std::function<void()> fn) {
  TimerId id = nextId_++;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(!repeating);
  timer->setTimerType(Qt::PreciseTimer);
  // QTimer takes whole milliseconds in an int.
  const double ms = std::clamp(seconds * 1000.0, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
  timer->setInterval(static_cast<int>(std::lround(ms)));
  QObject::connect(timer.get(), &QTimer::timeout, this, [this, id, repeating, fn = std::move(fn)] {
    if (!repeating) {
      // Drop the timer before running: the callback may schedule new timers.
      auto it = timers_.find(id);
      if (it != timers_.end()) {
        // The timer is still emitting timeout, so it is freed later; erasing it first also makes
        // cancel(id) from inside the callback a no-op.
        it->second.release()->deleteLater();
        timers_.erase(it);
      }
    }
    run(fn);
  });
  timer->start();
  timers_[id] = std::move(timer);
  return id;
}

TimerId QtMainLoop::after(double delaySeconds, std::function<void()> fn) {
  return start(delaySeconds, false, std::move(fn));
}

TimerId QtMainLoop::every(double intervalSeconds, std::function<void()> fn, bool fireNow) {
  TimerId id = start(intervalSeconds, true, fn);
  if (fireNow) {
    // The first call comes on a later turn of the loop, and only if the timer has not been
    // cancelled by then.
    post([this, id, fn] {
      if (timers_.count(id)) fn();
    });
  }
  return id;
}

void QtMainLoop::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
}

double QtMainLoop::now() const { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

}  // namespace dialbridge
