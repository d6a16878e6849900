#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/MainLoop.h"
#include "platform/ui/UiObject.h"

namespace dialbridge {

class NavigationController;

// One screen: owns the screen's state, publishes its outlets and actions (UiObject) and
// reacts to the user. Own it with std::shared_ptr (make it with std::make_shared).
//
// Lifecycle, driven by the NavigationController:
//   viewDidLoad()        once, before the screen first appears (loadViewIfNeeded)
//   viewWillAppear()     every time it becomes the top of the stack
//   viewWillDisappear()  every time it stops being the top (covered or popped)
class ViewController : public UiObject {
 public:
  ViewController() = default;
  ~ViewController() override;

  void loadViewIfNeeded();
  bool isViewLoaded() const { return viewLoaded_; }
  // True between viewWillAppear and viewWillDisappear.
  bool isVisible() const { return visible_; }

  // The stack the screen is on; null when it is on none.
  NavigationController* navigationController() const { return navigationController_; }

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);

  // {"title": ...}; screens may add their own entries.
  Record properties() const override;

  // Runs fn on the main loop after delaySeconds as one user event, only while this screen
  // exists (it is cancelled when the screen is destroyed), then reports a change.
  TimerId after(double delaySeconds, std::function<void()> fn);
  // Repeats fn every intervalSeconds the same way (fireNow: first run posted at once).
  TimerId every(double intervalSeconds, std::function<void()> fn, bool fireNow = false);
  // Stops a timer made by after() or every().
  void cancelTimer(TimerId id);

  // Called by the NavigationController (and the front end for a screen shown on its own);
  // each runs only on a change of visibility.
  void notifyWillAppear();
  void notifyWillDisappear();

 protected:
  virtual void viewDidLoad() {}
  virtual void viewWillAppear() {}
  virtual void viewWillDisappear() {}

 private:
  friend class NavigationController;
  TimerId schedule(double seconds, std::function<void()> fn, bool repeat, bool fireNow);

  NavigationController* navigationController_ = nullptr;
  std::string title_;
  bool viewLoaded_ = false;
  bool visible_ = false;
  std::set<TimerId> timers_;
  MainLoop* timerLoop_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dialbridge
