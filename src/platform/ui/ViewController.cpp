/*
 * Drives a screen's lifecycle and timers on top of UiObject. loadViewIfNeeded runs viewDidLoad
 * once, and notifyWillAppear loads first and then flips visible_ before calling viewWillAppear,
 * each through dispatch. Timers are placed on the main loop, and each firing runs as one
 * dispatched event that is guarded by the alive_ flag. The destructor cancels the timers that are
 * still outstanding.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"

namespace dialbridge {

// Clearing alive_ stops callbacks that are already posted, in case cancel cannot reach them.
ViewController::~ViewController() {
  *alive_ = false;
  if (timerLoop_ != nullptr) {
    for (TimerId id : timers_) timerLoop_->cancel(id);
  }
}

void ViewController::loadViewIfNeeded() {
  if (viewLoaded_) return;
  viewLoaded_ = true;
  dispatch([this] { viewDidLoad(); });
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  changed();
}

Record ViewController::properties() const { return Record{{"title", title_}}; }

void ViewController::notifyWillAppear() {
  loadViewIfNeeded();
  if (visible_) return;
  dispatch([this] {
    visible_ = true;
    viewWillAppear();
  });
}

void ViewController::notifyWillDisappear() {
  if (!visible_) return;
  dispatch([this] {
    visible_ = false;
    viewWillDisappear();
  });
}

TimerId ViewController::after(double delaySeconds, std::function<void()> fn) {
  return schedule(delaySeconds, std::move(fn), false, false);
}

TimerId ViewController::every(double intervalSeconds, std::function<void()> fn, bool fireNow) {
  return schedule(intervalSeconds, std::move(fn), true, fireNow);
}

void ViewController::cancelTimer(TimerId id) {
  if (timers_.erase(id) && timerLoop_ != nullptr) timerLoop_->cancel(id);
}

TimerId ViewController::schedule(double seconds, std::function<void()> fn, bool repeat, bool fireNow) {
  // Records the loop so that cancelTimer and the destructor can cancel on it later.
  timerLoop_ = &MainLoop::main();
  // The id lives in a shared_ptr because the callback is built before the loop returns the id.
  auto id = std::make_shared<TimerId>(0);
  std::weak_ptr<bool> alive = alive_;
  auto fire = [this, alive, id, repeat, fn = std::move(fn)] {
    if (alive.expired()) return;
    // A one-shot timer drops its own id before running, so a later cancelTimer on that id does
    // nothing.
    if (!repeat) timers_.erase(*id);
    dispatch(fn);
  };
  *id = repeat ? timerLoop_->every(seconds, fire, fireNow) : timerLoop_->after(seconds, fire);
  timers_.insert(*id);
  return *id;
}

}  // namespace dialbridge
