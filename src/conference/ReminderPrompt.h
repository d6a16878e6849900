#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/Notifier.h"

namespace dialbridge {

class AlertView;

// A reminder asked in the window, when the desktop has no notification service: an alert with
// "Not now" and the reminder's buttons. While it stands its text counts down by the minute
// ("Starts in 4 min."), says the conference has started once the start passes, and the alert
// closes by itself when the reminder's time is over (ReminderSchedule::kGrace after the
// start). One main-loop timer while it stands, due when the text next changes; none once it is
// answered or closed. Destroying it closes the alert. Main loop only.
class ReminderPrompt {
 public:
  // Shows the alert at once; onAction hears the key of the reminder's button pressed.
  ReminderPrompt(std::string title, double start, std::vector<Notifier::Action> actions,
                 std::function<void(const std::string& key)> onAction);
  ~ReminderPrompt();
  ReminderPrompt(const ReminderPrompt&) = delete;
  ReminderPrompt& operator=(const ReminderPrompt&) = delete;

  bool isShowing() const;
  const AlertView& alert() const { return *alert_; }

  // What a reminder of a conference starting at `start` says at `now`.
  static std::string text(double start, double now);
  // When that text next changes, or (after the start) the reminder's time ends.
  static double nextChange(double start, double now);

 private:
  void follow();
  void stop();

  std::shared_ptr<AlertView> alert_;
  double start_;
  TimerId timer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dialbridge
