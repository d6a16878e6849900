#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace dialbridge {

// How a push or pop is animated. The front end plays it; the logic only records it.
struct Transition {
  enum class Kind {
    Standard,     // the platform's slide from the side
    None,         // no animation
    PushFromTop,  // the new screen pushes in from the top
    Reveal,       // the top screen moves away and reveals the one below
    Fade,
  };
  Kind kind = Kind::Standard;
  double duration = 0.3;  // seconds

  static Transition standard() { return {}; }
  static Transition none() { return {Kind::None, 0}; }
  static Transition pushFromTop(double seconds = 0.5) { return {Kind::PushFromTop, seconds}; }
  static Transition reveal(double seconds = 0.5) { return {Kind::Reveal, seconds}; }
  static Transition fade(double seconds = 0.3) { return {Kind::Fade, seconds}; }

  // "standard", "none", "pushFromTop", "reveal", "fade".
  std::string name() const;
};

// One change of the stack, as the front end mirrors it.
struct StackChange {
  enum class Kind { SetRoot, Push, Pop };
  Kind kind = Kind::Push;
  Transition transition;
  int depth = 0;  // number of screens on the stack afterwards
};

using StackObserverId = std::uint64_t;

// The one stack of screens. Popped screens are released at the end of the current user
// event (UiEvent), so a screen may pop itself from its own action or alert answer.
// Main thread only.
class NavigationController {
 public:
  NavigationController() = default;
  explicit NavigationController(std::shared_ptr<ViewController> root);
  ~NavigationController();
  NavigationController(const NavigationController&) = delete;
  NavigationController& operator=(const NavigationController&) = delete;

  // Replaces the whole stack with root, which loads and appears.
  void setRoot(std::shared_ptr<ViewController> root);

  // The new screen loads if needed; the old top gets viewWillDisappear, the new one viewWillAppear.
  void push(std::shared_ptr<ViewController> controller, Transition transition = {});

  // Pops the top screen; nothing happens at the root. Returns the popped screen or null.
  std::shared_ptr<ViewController> pop(Transition transition = {});
  void popToRoot(Transition transition = {});
  // Makes the screen at depth the top (the root is depth 0; the top itself changes
  // nothing). A depth the stack does not have (negative, or count() and above) pops to the root. Typical use, "back to
  // the screen three places from the top": popToDepth(count() - 3).
  void popToDepth(int depth, Transition transition = {});
  // Pops down to controller; false (and nothing changes) when it is not on the stack.
  bool popTo(const ViewController* controller, Transition transition = {});

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  int count() const { return static_cast<int>(stack_.size()); }
  ViewController* top() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  ViewController* root() const { return stack_.empty() ? nullptr : stack_.front().get(); }
  // The last change made (Push with depth 0 before any).
  const StackChange& lastChange() const { return lastChange_; }

  StackObserverId observe(std::function<void(const StackChange&)> callback);
  void removeObserver(StackObserverId id);

 private:
  void popDownTo(std::size_t keep, const Transition& transition);
  void notify(StackChange change);

  std::vector<std::shared_ptr<ViewController>> stack_;
  StackChange lastChange_;
  std::map<StackObserverId, std::function<void(const StackChange&)>> observers_;
  StackObserverId nextObserverId_ = 1;
};

}  // namespace dialbridge
