#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conference/ReminderPrompt.h"
#include "conference/ReminderSchedule.h"
#include "gateway/HttpService.h"
#include "gateway/QueryConfListModel.h"
#include "platform/MainLoop.h"
#include "platform/Notifier.h"

namespace dialbridge {

class NavigationController;

// Reminders while the app runs: keeps the booked conferences of the remembered host account
// (the last login), refreshed every kRefreshSeconds, when the account changes or reminders are
// switched on, and on waking from sleep (a tick much later than due), and shows a desktop
// notification the chosen minutes before each start with "Call me" (MeetNowController
// following the conference: the call-back once it runs, then live control) and "Open" (its
// notice); without a notification service it asks in the window (ReminderPrompt). Reminders
// given are kept in the home (RemindedLog). Settings "reminders" and "reminderMinutes", read
// at every tick. Main loop only.
class ReminderService : public HttpServiceDelegate {
 public:
  static constexpr double kTickSeconds = 30;
  static constexpr double kFirstTickSeconds = 3;
  static constexpr double kRefreshSeconds = 5 * 60;
  static constexpr double kWakeGap = 3 * kTickSeconds;
  static constexpr int kDefaultMinutes = 5;
  static constexpr int kLongestMinutes = 24 * 60;
  static constexpr char kActionCallMe[] = "call-me";
  static constexpr char kActionOpen[] = "open";

  explicit ReminderService(NavigationController& navigation);
  ~ReminderService() override;
  ReminderService(const ReminderService&) = delete;
  ReminderService& operator=(const ReminderService&) = delete;

  // Starts ticking; the first tick (and refresh) comes kFirstTickSeconds later.
  void start();
  // Runs when a reminder wants the window in front: after a notification's button was pressed,
  // or when the reminder asks in the window.
  std::function<void()> raiseWindow;

  // What a button does: opens the conference's notice or follows it to call the host in.
  void perform(const std::string& action, const MConfModel& conference);

  const ReminderSchedule& schedule() const { return schedule_; }
  // The reminders asked in the window that still stand.
  std::size_t promptsShowing() const;
  // The settings, as read at each tick.
  static bool enabled();
  static int minutesBefore();

  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 private:
  void tick();
  void refresh();
  void remindDue();
  void remind(const MConfModel& conference);
  void ask(const std::string& title, double start, const std::vector<Notifier::Action>& actions,
           std::function<void(const std::string& key)> onAction);
  void planNextTick();

  NavigationController& navigation_;
  ReminderSchedule schedule_;
  std::vector<std::unique_ptr<ReminderPrompt>> prompts_;
  QueryConfListModel query_;
  std::string account_;  // whose list the schedule holds
  std::shared_ptr<HttpServiceRequest> request_;
  TimerId ticker_ = 0;
  TimerId exact_ = 0;
  double lastTick_ = 0;
  double lastRefresh_ = 0;
  bool wasEnabled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dialbridge
