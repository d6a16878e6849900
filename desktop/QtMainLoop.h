#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "platform/MainLoop.h"

namespace dialbridge {

// MainLoop on Qt's event loop: posted work is a queued call on the loop's object, timers
// are QTimers owned here. Create it on the thread that runs the Qt event loop.
class QtMainLoop : public QObject, public MainLoop {
 public:
  QtMainLoop();
  ~QtMainLoop() override;

  void post(std::function<void()> fn) override;
  TimerId after(double delaySeconds, std::function<void()> fn) override;
  TimerId every(double intervalSeconds, std::function<void()> fn, bool fireNow = false) override;
  void cancel(TimerId id) override;
  double now() const override;

  // Runs after every piece of posted work and every timer callback (the front end uses it
  // to redraw what that work may have changed).
  void setAfterEach(std::function<void()> hook) { afterEach_ = std::move(hook); }

  std::size_t timerCount() const { return timers_.size(); }

 private:
  TimerId start(double seconds, bool repeating, std::function<void()> fn);
  void run(const std::function<void()>& fn);

  std::map<TimerId, std::unique_ptr<QTimer>> timers_;
  TimerId nextId_ = 1;
  std::function<void()> afterEach_;
};

}  // namespace dialbridge
