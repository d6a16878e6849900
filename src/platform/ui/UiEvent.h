#pragma once

#include <memory>

namespace dialbridge {

// The scope of one user event (a press, an alert answer, a timer firing). Objects handed
// to releaseLater() inside it are released when the outermost scope ends, so a screen that
// pops itself from inside its own action is not destroyed while that action still runs.
// Outside any scope releaseLater() releases at once. Main thread only.
class UiEvent {
 public:
  UiEvent();
  ~UiEvent();
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  static void releaseLater(std::shared_ptr<void> object);
  static bool active();
};

}  // namespace dialbridge
