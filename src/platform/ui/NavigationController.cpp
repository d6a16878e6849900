/*
 * Keeps a stack of view controllers, root first, and makes each change in the same order. The top
 * hears it will disappear, the stack changes, the new top hears it will appear, then observers get
 * a StackChange with the new count. Removed controllers lose their back pointer and go to
 * UiEvent::releaseLater. Every pop goes through popDownTo, which takes how many controllers to
 * keep.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/UiEvent.h"

namespace dialbridge {

std::string Transition::name() const {
  switch (kind) {
    case Kind::Standard:
      return "standard";
    case Kind::None:
      return "none";
    case Kind::PushFromTop:
      return "pushFromTop";
    case Kind::Reveal:
      return "reveal";
    case Kind::Fade:
      return "fade";
  }
  // Reached only for a value outside the enum, which is named "standard".
  return "standard";
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) { setRoot(std::move(root)); }

NavigationController::~NavigationController() {
  // Clears each back pointer, so a controller that outlives this navigation controller does not
  // point at it.
  for (auto& controller : stack_) controller->navigationController_ = nullptr;
}

void NavigationController::setRoot(std::shared_ptr<ViewController> root) {
  UiEvent event;
  // The old top hears it will disappear before the stack is emptied; the new root hears it will
  // appear only after loading.
  if (!stack_.empty()) stack_.back()->notifyWillDisappear();
  for (auto& old : stack_) {
    old->navigationController_ = nullptr;
    UiEvent::releaseLater(old);
  }
  stack_.clear();
  if (root) {
    root->navigationController_ = this;
    stack_.push_back(root);
    // Loading runs the root's own code, which may already push onto this stack.
    root->loadViewIfNeeded();
    // The root may have pushed a screen while loading; then that one is showing.
    if (stack_.back() == root) root->notifyWillAppear();
  }
  // SetRoot reports no transition and is sent even for a null root, with count 0.
  notify({StackChange::Kind::SetRoot, Transition::none(), count()});
}

void NavigationController::push(std::shared_ptr<ViewController> controller, Transition transition) {
  // A null controller, or one already on the stack, is ignored, so each controller is on the stack
  // at most once.
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  UiEvent event;
  controller->navigationController_ = this;
  // Loaded with its back pointer already set, so loading code can reach this controller, and
  // before the old top hears it will disappear.
  controller->loadViewIfNeeded();
  if (!stack_.empty()) stack_.back()->notifyWillDisappear();
  stack_.push_back(controller);
  controller->notifyWillAppear();
  notify({StackChange::Kind::Push, transition, count()});
}

std::shared_ptr<ViewController> NavigationController::pop(Transition transition) {
  // The root is never popped: with one controller pop returns null and nothing changes.
  if (stack_.size() < 2) return nullptr;
  std::shared_ptr<ViewController> popped = stack_.back();
  popDownTo(stack_.size() - 1, transition);
  return popped;
}

void NavigationController::popToRoot(Transition transition) { popDownTo(1, transition); }

void NavigationController::popToDepth(int depth, Transition transition) {
  // Depth counts from 0 at the root, and an out-of-range depth means the root. Depth 2 in a stack
  // of 5 keeps 3.
  if (depth < 0 || depth >= count()) depth = 0;
  popDownTo(static_cast<std::size_t>(depth) + 1, transition);
}

bool NavigationController::popTo(const ViewController* controller, Transition transition) {
  for (std::size_t i = 0; i < stack_.size(); ++i) {
    if (stack_[i].get() == controller) {
      // Keeps everything up to and including the match; when the match is already on top nothing
      // changes, yet this still returns true.
      popDownTo(i + 1, transition);
      return true;
    }
  }
  return false;
}

void NavigationController::popDownTo(std::size_t keep, const Transition& transition) {
  // keep 0 would empty the stack and keep at or above the size removes nothing; both return
  // without any notice.
  if (keep == 0 || keep >= stack_.size()) return;
  UiEvent event;
  // Only the top hears it will disappear; controllers between it and the new top leave without
  // notice.
  stack_.back()->notifyWillDisappear();
  while (stack_.size() > keep) {
    std::shared_ptr<ViewController> popped = std::move(stack_.back());
    stack_.pop_back();
    popped->navigationController_ = nullptr;
    UiEvent::releaseLater(std::move(popped));
  }
  stack_.back()->notifyWillAppear();
  notify({StackChange::Kind::Pop, transition, count()});
}

StackObserverId NavigationController::observe(std::function<void(const StackChange&)> callback) {
  // Each call takes the next id, so removing one observer never touches another.
  StackObserverId id = nextObserverId_++;
  observers_[id] = std::move(callback);
  return id;
}

void NavigationController::removeObserver(StackObserverId id) { observers_.erase(id); }

void NavigationController::notify(StackChange change) {
  // Set before any observer runs, so an observer that reads the last change sees this one.
  lastChange_ = change;
  // Iterates over a copy, so callbacks may add or remove observers. One removed during this pass
  // is skipped, and one added is first called on the next change.
  auto observers = observers_;
  for (auto& [id, callback] : observers) {
    if (observers_.count(id)) callback(change);
  }
}

}  // namespace dialbridge
