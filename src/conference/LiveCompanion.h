#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conference/AttendanceLedger.h"
#include "conference/RosterDiff.h"
#include "platform/MainLoop.h"

namespace dialbridge {

class ViewController;

// What live control adds to the gateway's view of a conference, each switchable in the
// settings: the attendance ledger, a desktop notification summarising who joined or left
// while the window is in the background (an announcement for a screen reader with the names
// while it is in front), the warning before a booked conference's end time, and the summary
// after the call. Main thread only.
class LiveCompanion {
 public:
  // Posted on the default NotificationCenter when a ledger line was written.
  static constexpr char kAttendanceChangedNotification[] = "NOTI_ATTENDANCE_CHANGED";
  static constexpr double kWarningLead = 300;  // the warning comes five minutes before the end

  // How a member is named in notifications (the live screen's display name).
  using NameOf = std::function<std::string(const OnlineUserInfo&)>;

  LiveCompanion(std::string code, NameOf nameOf);
  ~LiveCompanion();
  LiveCompanion(const LiveCompanion&) = delete;
  LiveCompanion& operator=(const LiveCompanion&) = delete;

  // A successful poll at `now`.
  void pollSucceeded(SharedRoster roster, double now);
  // The gateway says the conference is not running any more.
  void conferenceEnded(double now);

  // The booked end (nothing when unknown or open-ended); the warning follows the clock.
  void setEndTime(std::optional<double> end);
  // The warning's text ("" when none); onWarningChanged runs when it changes.
  const std::string& warning() const { return warning_; }
  std::function<void()> onWarningChanged;

  const AttendanceLedger* ledger() const { return ledger_.get(); }
  // The summary screen for live control to show as it leaves: only once the conference
  // ended after the ledger noted it running with members, with the summary switched on;
  // else null.
  std::shared_ptr<ViewController> summaryAfterCall() const;

  // The joins and leaves of the last poll that changed something while the window was in
  // front ("2 joined: Li Na, David Chen; 1 left: Wang Fang"); announcementCount() goes up by
  // one with each such poll, so the same text twice is told twice.
  const std::string& announcement() const { return announcement_; }
  unsigned announcementCount() const { return announcements_; }
  // At most this many names per kind, then "…".
  static constexpr std::size_t kAnnouncedNames = 5;

  // The notification's body for one poll's changes ("Li Na joined", "3 joined, 1 left");
  // "" when nothing worth telling (renames only).
  static std::string alertText(const std::vector<RosterChange>& changes, const NameOf& nameOf);
  // The announcement for one poll's changes; "" when nothing joined or left.
  static std::string announcementText(const std::vector<RosterChange>& changes, const NameOf& nameOf);

 private:
  void showWarning(const char* key);
  void cancelTimers();

  std::string code_;
  NameOf nameOf_;
  std::unique_ptr<AttendanceLedger> ledger_;
  bool alerts_ = true;
  bool warnings_ = true;
  bool summary_ = true;
  bool ended_ = false;
  bool seenSomeone_ = false;  // a poll had members: the summary has something to show
  SharedRoster last_ = std::make_shared<const Roster>();
  bool polled_ = false;
  std::optional<double> end_;
  std::string warning_;
  std::string announcement_;
  unsigned announcements_ = 0;
  TimerId soonTimer_ = 0;
  TimerId overTimer_ = 0;
};

}  // namespace dialbridge
