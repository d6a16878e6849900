// Meet now and reminders against the simulated gateway in virtual time, through the real
// libcurl transport: from the running list to live control with the host's phone ringing, and
// a reminder whose buttons open the notice or call the host in once the conference runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GatewayTest.h"
#include "booking/MNoticeController.h"
#include "conference/MeetListController.h"
#include "conference/MeetNowController.h"
#include "conference/MeetingController.h"
#include "conference/ReminderService.h"
#include "gateway/ConferenceTime.h"
#include "platform/Notifier.h"
#include "platform/ui/AlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// The host's phone number, stored as the "telephone" setting in SetUp and then looked up on the
// simulated gateway's lines to see whether it rings and which conference it joins once answered.
constexpr char kPhone[] = "13912345678";

// One record per notification the fake received: summary and body, the action keys in the order
// they were offered, and the callback the test calls to press a button.
struct Shown {
  std::string summary, body;
  std::vector<std::string> keys;
  std::function<void(const std::string&)> onAction;
};

// Records notifications instead of showing them; a plain notify leaves the keys empty and the
// callback unset.
struct FakeNotifier : Notifier {
  std::vector<Shown> shown;
  void notify(const std::string& summary, const std::string& body) override {
    shown.push_back({summary, body, {}, {}});
  }
  // Keeps the action callback so the test can press a button later. When serviceRunning is false
  // it still records the notification, so shown counts it, and then calls unshown at once; that is
  // how the third test sends the reminder to its in-window prompt.
  void notifyWithActions(const std::string& summary, const std::string& body, const std::vector<Action>& actions,
                         std::function<void(const std::string&)> onAction, std::function<void()> unshown) override {
    Shown s{summary, body, {}, std::move(onAction)};
    for (const Action& action : actions) s.keys.push_back(action.key);
    shown.push_back(std::move(s));
    if (!serviceRunning) unshown();
  }
  bool serviceRunning = true;
};

class HostExtrasIntegrationTest : public test::GatewayTest {
 protected:
  // The base setup runs first. Then the fixture sets the phone number that meet now rings, adds
  // the host account the screens and reminder service work under, and installs the fake notifier
  // as the shared one.
  void SetUp() override {
    GatewayTest::SetUp();
    SettingsStore::standard().set("telephone", kPhone);
    MAccountManager::shareStance().addAccountAccount("host", "");
    Notifier::setShared(&notifier);
  }
  // The shared notifier is cleared before the base teardown, so nothing keeps a pointer to this
  // fixture's member once the fixture is gone.
  void TearDown() override {
    Notifier::setShared(nullptr);
    GatewayTest::TearDown();
  }
  // Asks the simulated gateway's service directly, not the app. The status is passed as given; "0"
  // is the one used here, for booked conferences.
  std::vector<sim::ConferenceSummary> listed(const char* status) {
    std::vector<sim::ConferenceSummary> out;
    server->service().listConferences("host", status, out);
    return out;
  }
  // True only while the code is among the host's conferences with status "0". Once meet now starts
  // it, the first test expects it to have left that list.
  bool isBooked(const std::string& code) {
    auto booked = listed("0");
    return std::any_of(booked.begin(), booked.end(), [&](const auto& c) { return c.conferenceId == code; });
  }
  // Books through the gateway itself, `minutes` from now, for half an hour.
  std::string bookIn(double minutes) {
    // The start is rounded down to a whole minute. Example: now = 1000.5 and minutes = 15 give
    // floor(16.675)·60 + 900 = 960 + 900 = 1860. So the conference may start up to 59 s sooner
    // than `minutes` from now. The end is always 1800 s after the start.
    const double start = std::floor(home.loop().now() / 60) * 60 + minutes * 60;
    sim::ConferenceSummary out;
    // EXPECT and not ASSERT, because this helper returns a value; a failed booking marks the test
    // failed and returns an empty code.
    EXPECT_TRUE(
        server->service()
            .book("host", ConferenceTime::toShanghai(start), ConferenceTime::toShanghai(start + 1800), "", "0", out)
            .ok());
    return out.conferenceId;
  }
  // Lets virtual time pass in steps, the gateway's replies coming in between.
  void pass(double seconds) {
    // Works in one-second steps. After each step the loop runs for up to 0.002 s with a predicate
    // that never holds, so replies arriving over the transport get their callbacks run. Seconds
    // that are not whole round up: pass(2.5) takes three steps.
    for (double done = 0; done < seconds; done += 1) {
      home.loop().advance(1);
      home.loop().runUntil([] { return false; }, 0.002);
    }
  }

  FakeNotifier notifier;
};

TEST_F(HostExtrasIntegrationTest, MeetNowFromTheRunningListToLiveControlWithThePhoneRinging) {
  auto list = std::make_shared<MeetListController>();
  list->strAccount = "host";
  nav->push(list);
  // The list's wait view closing means its first load from the gateway has finished.
  ASSERT_TRUE(runUntil([&] { return !list->waitView()->isShown(); }));
  list->waitForSave();

  // The test stops if the list does not handle the action.
  ASSERT_TRUE(list->invoke("meetNow:"));
  auto* meetNow = topAs<MeetNowController>();
  ASSERT_NE(meetNow, nullptr);
  // Booked: its notice comes up for inviting, the screen below counts down.
  ASSERT_TRUE(runUntil([&] { return topAs<MNoticeController>() != nullptr; }));
  const std::string code = topAs<MNoticeController>()->conference.strConferenceId;
  EXPECT_TRUE(isBooked(code));
  // The countdown starts at one minute. After 59 s the stage is still waiting and "0:01" shows.
  EXPECT_EQ(meetNow->lbCountdown.text, "1:00");
  EXPECT_NE(meetNow->lbStatus.text.find(code), std::string::npos) << meetNow->lbStatus.text;
  EXPECT_FALSE(meetNow->btCancel.hidden);

  pass(59);
  EXPECT_EQ(meetNow->meetNow().stage(), MeetNow::Stage::kWaiting);
  EXPECT_EQ(meetNow->lbCountdown.text, "0:01");
  // Six more seconds take the clock five seconds past the countdown. The exact moment live control
  // appears is not pinned, only that it does.
  pass(6);
  ASSERT_TRUE(runUntil([&] { return topAs<MeetingController>() != nullptr; }));
  // Live control took the place of meet now and the notice; the list below hears the end.
  auto* control = topAs<MeetingController>();
  EXPECT_EQ(control->strCode, code);
  // The stack is three deep, so meet now and the notice no longer count among its screens.
  EXPECT_EQ(nav->count(), 3);
  // The delegate is held weakly; the list is compared through its MeetingControllerDelegate base,
  // because that is the pointer the delegate stores.
  EXPECT_EQ(control->delegate.lock().get(), static_cast<MeetingControllerDelegate*>(list.get()));
  // The host's phone rings before it is answered; answering puts the line into this conference.
  EXPECT_EQ(server->service().phoneCall(kPhone).state, sim::LineState::Incoming);
  ASSERT_TRUE(server->service().answerPhone(kPhone));
  EXPECT_EQ(server->service().phoneCall(kPhone).conferenceId, code);
  // A running conference no longer lists as booked.
  EXPECT_FALSE(isBooked(code));
}

TEST_F(HostExtrasIntegrationTest, ARemindersButtonsOpenTheNoticeOrCallTheHostInOnceItRuns) {
  // A ten-minute lead. With the booking rounded down to the minute, the start lies between 14 and
  // 15 minutes away.
  SettingsStore::standard().set("reminderMinutes", "10");
  const std::string code = bookIn(15);
  ReminderService reminders(*nav);
  int actions = 0;
  // Counts each time a reminder button brings the window up; Open and Call me together make two.
  reminders.raiseWindow = [&] { ++actions; };
  reminders.start();
  pass(ReminderService::kFirstTickSeconds);
  // The schedule is ready once it holds as many entries as the gateway has booked conferences.
  ASSERT_TRUE(runUntil([&] { return reminders.schedule().size() == listed("0").size(); }));

  // 240 s in, the reminder is not due yet; 65 s more bring exactly one.
  pass(240);
  EXPECT_TRUE(notifier.shown.empty()) << "ten minutes before, not earlier";
  pass(65);
  ASSERT_EQ(notifier.shown.size(), 1u);
  const Shown& reminder = notifier.shown[0];
  EXPECT_NE(reminder.summary.find(code), std::string::npos) << reminder.summary;
  // Call me comes before Open.
  EXPECT_EQ(reminder.keys, (std::vector<std::string>{ReminderService::kActionCallMe, ReminderService::kActionOpen}));

  // Open pushes the conference's notice; it is popped so the next button's screen lands on top.
  reminder.onAction(ReminderService::kActionOpen);
  auto* notice = topAs<MNoticeController>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->conference.strConferenceId, code);
  nav->pop();

  // Call me opens meet now, which waits because the conference has not started yet.
  reminder.onAction(ReminderService::kActionCallMe);
  auto* meetNow = topAs<MeetNowController>();
  ASSERT_NE(meetNow, nullptr);
  EXPECT_EQ(meetNow->meetNow().stage(), MeetNow::Stage::kWaiting);
  EXPECT_EQ(actions, 2);
  // Ten minutes and ten seconds take the clock past the start, so meet now hands over to live
  // control and the phone rings.
  pass(10 * 60 + 10);
  ASSERT_TRUE(runUntil([&] { return topAs<MeetingController>() != nullptr; }));
  EXPECT_EQ(topAs<MeetingController>()->strCode, code);
  EXPECT_EQ(server->service().phoneCall(kPhone).state, sim::LineState::Incoming);
  EXPECT_EQ(notifier.shown.size(), 1u) << "reminded once";

  // Switched off: a conference coming up is not reminded.
  SettingsStore::standard().set("reminders", "NO");
  bookIn(12);
  pass(10 * 60);
  EXPECT_EQ(notifier.shown.size(), 1u);
}

// Without a notification service the reminder asks in the window, whose buttons act as the
// notification's; the reminder given is kept, so a restart inside its time does not ask again.
TEST_F(HostExtrasIntegrationTest, WithoutANotificationServiceAReminderAsksInTheWindowOnceAcrossARestart) {
  // The fake then calls unshown right after recording, as if no notification service were running.
  notifier.serviceRunning = false;
  // Seven minutes out with the default lead: the reminder is already due when the service first
  // looks.
  const std::string code = bookIn(7);
  // Shared by both service instances. The ASSERT inside leaves only this lambda, not the test.
  auto runReminders = [&](ReminderService& reminders) {
    reminders.start();
    pass(ReminderService::kFirstTickSeconds);
    ASSERT_TRUE(runUntil([&] { return reminders.schedule().size() == listed("0").size(); }));
  };
  int raised = 0;
  {
    ReminderService reminders(*nav);
    reminders.raiseWindow = [&] { ++raised; };
    runReminders(reminders);
    pass(2 * 60);
    // One prompt, not one per tick, while the minutes pass.
    ASSERT_EQ(reminders.promptsShowing(), 1u);
    const AlertView* asked = Presenter::shared().topAlert();
    ASSERT_NE(asked, nullptr);
    EXPECT_NE(asked->title().find(code), std::string::npos) << asked->title();
    // The prompt's message is updated while it shows: 5 min here, 4 min one minute later.
    EXPECT_EQ(asked->message(), "Starts in 5 min.");
    EXPECT_EQ(asked->buttonTitles(), (std::vector<std::string>{"Not now", "Call me", "Open"}));
    EXPECT_EQ(raised, 1) << "the window comes up for it";
    pass(60);
    EXPECT_EQ(Presenter::shared().topAlert()->message(), "Starts in 4 min.");

    // Button index 2 is Open, so this pushes the notice and closes the prompt.
    ASSERT_TRUE(Presenter::shared().answerAlert(2));
    ASSERT_NE(topAs<MNoticeController>(), nullptr);
    EXPECT_EQ(topAs<MNoticeController>()->conference.strConferenceId, code);
    EXPECT_EQ(reminders.promptsShowing(), 0u);
  }

  // The first service was destroyed at the end of the block; a new one reads the same booked
  // conference, still before its start.
  ReminderService restarted(*nav);
  runReminders(restarted);
  pass(60);
  EXPECT_EQ(restarted.promptsShowing(), 0u);
  // The fake recorded the first attempt, and the restart added none.
  EXPECT_EQ(notifier.shown.size(), 1u) << "reminded once";
}

}  // namespace
}  // namespace dialbridge
