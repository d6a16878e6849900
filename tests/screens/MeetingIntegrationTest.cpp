// The host's lists and live control against the simulated gateway through the real libcurl
// transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GatewayTest.h"
#include "app/LocalizationManager.h"
#include "conference/AttendanceLedger.h"
#include "conference/CallSummaryController.h"
#include "conference/LoginController.h"
#include "conference/MAccountManager.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "simulator/GatewayServer.h"
#include "support/TempHome.h"
#include "widgets/CustomAlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

class MeetingIntegrationTest : public test::GatewayTest {
 protected:
  static std::vector<std::string> names(const std::vector<OnlineUserInfo>& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.strUserName);
    return out;
  }
};

TEST_F(MeetingIntegrationTest, HostControlsTheRunningConferenceFromTheList) {
  auto login = std::make_shared<LoginController>();
  nav->push(login);
  login->setText("tfUser", "host");
  login->setText("tfPassword", "host123");
  login->invoke("login:");

  // The running list: 80001 is among its rows.
  ASSERT_TRUE(runUntil([&] { return topAs<MeetListController>() != nullptr; })) << "no list after the login";
  MeetListController* list = topAs<MeetListController>();
  ASSERT_TRUE(runUntil([&] { return !list->waitView()->isShown(); }));
  ASSERT_EQ(Presenter::shared().topAlert(), nullptr) << Presenter::shared().topAlert()->message();
  const auto& rows = list->conferences();
  auto it = std::find_if(rows.begin(), rows.end(), [](const MConfModel& c) { return c.strConferenceId == "80001"; });
  ASSERT_NE(it, rows.end());
  ASSERT_TRUE(list->tableSelectRow("tbMainTable", 0, static_cast<int>(it - rows.begin())));

  // Live control: the first poll shows the conference running, not muted.
  MeetingController* control = topAs<MeetingController>();
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(runUntil([&] { return control->isStartConf(); }));
  EXPECT_EQ(control->btMute.imageName, "muteN.png");
  EXPECT_EQ(control->lbMute.text, localized("meeting_btn_control12"));
  ASSERT_GE(control->realTimeModel().rpOnlineUsers.size(), 2u);

  // Mute all: the success shows, and the extra poll a second later shows it muted.
  control->invoke("operTheConf:", MeetingController::kButtonMute);
  ASSERT_TRUE(runUntil([&] { return control->successView() != nullptr && control->successView()->isShown(); }));
  EXPECT_EQ(control->btMute.imageName, "muteN.png") << "the state follows the poll, not the command";
  home.loop().advance(MeetingController::kExtraPollSeconds);
  ASSERT_TRUE(runUntil([&] { return control->btMute.imageName == "muteH.png"; }));
  EXPECT_EQ(control->lbMute.text, localized("meeting_btn_control3"));

  // Remove a member who is not the chairperson: they show in the left list.
  const OnlineUserInfo kicked = control->realTimeModel().rpOnlineUsers.back();
  ASSERT_NE(kicked.intRight, 1);
  ASSERT_TRUE(runUntil([&] { return !control->isSendingCommand(); }));
  control->invoke("kickSomebody:", 0, Record{{"userId", kicked.strUserID}});
  ASSERT_TRUE(control->isSendingCommand());
  ASSERT_TRUE(runUntil([&] { return !control->isSendingCommand(); }));
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr);
  home.loop().advance(MeetingController::kExtraPollSeconds);
  ASSERT_TRUE(runUntil([&] {
    const auto left = names(control->realTimeModel().rpOfflineUsers);
    return std::find(left.begin(), left.end(), kicked.strUserName) != left.end();
  }));
  const auto present = names(control->realTimeModel().rpOnlineUsers);
  EXPECT_EQ(std::find(present.begin(), present.end(), kicked.strUserName), present.end());

  // End the conference: its summary, then back on the list, which asks the gateway again and
  // no longer has it.
  ASSERT_TRUE(runUntil([&] { return !control->isSendingCommand(); }));
  control->invoke("endMeeting:");
  auto* question = Presenter::shared().topOverlayOf<CustomAlertView>();
  ASSERT_NE(question, nullptr);
  question->clickButton(1);
  ASSERT_TRUE(runUntil([&] { return topAs<CallSummaryController>() != nullptr; }));
  EXPECT_TRUE(topAs<CallSummaryController>()->summary()->ended);
  topAs<CallSummaryController>()->invoke("back:");
  ASSERT_TRUE(runUntil([&] { return nav->top() == list; }));
  // The list had 80001 when it was left: it is queried again and no longer has it.
  EXPECT_TRUE(runUntil([&] {
    return !list->waitView()->isShown() &&
           std::none_of(list->conferences().begin(), list->conferences().end(),
                        [](const MConfModel& c) { return c.strConferenceId == "80001"; });
  })) << "the list is queried again";
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr);
}

// The demo conference with members coming and going every 20 s, followed by live control for
// ten minutes: the attendance ledger's time per person matches the gateway's own record.
class LivelyConferenceTest : public test::GatewayTest {
 protected:
  LivelyConferenceTest() { churnInterval = 20; }
};

TEST_F(LivelyConferenceTest, TheLedgersTotalsMatchWhoWasInTheCall) {
  auto control = std::make_shared<MeetingController>();
  control->strCode = "80001";
  nav->push(control);
  home.loop().advance(0);
  ASSERT_TRUE(runUntil([&] { return control->isStartConf(); }));
  for (int second = 0; second < 600; ++second) {
    home.loop().advance(1);
    ASSERT_TRUE(runUntil([&] { return control->vIndicator.hidden; })) << "each poll is answered";
  }
  // The end closes every stay on both sides at the same moment.
  server->service().endConference("80001");
  home.loop().advance(MeetingController::pollInterval(std::nullopt));
  ASSERT_TRUE(runUntil([&] { return Presenter::shared().topAlert() != nullptr; }));

  const auto events = AttendanceLedger::read(AttendanceLedger::fileFor("80001", home.loop().now()));
  std::map<std::string, double> ledger;
  for (const Attendee& a : AttendanceReport::of(events)) ledger[a.key] = a.seconds(AttendanceReport::lastPoll(events));
  std::map<std::string, double> gateway;
  int changes = 0;
  for (const sim::Stay& stay : server->service().attendance("80001")) {
    gateway[stay.userId] += stay.left - stay.joined;
    changes += stay.left > 0 ? 1 : 0;
  }
  ASSERT_GE(changes, 20) << "members came and went";
  ASSERT_GE(events.size(), static_cast<std::size_t>(changes)) << "the ledger followed them";
  ASSERT_EQ(ledger.size(), gateway.size());
  for (const auto& [key, seconds] : gateway) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(ledger.count(key));
    // Times on the wire have whole seconds; a departure the reply no longer lists counts from a poll.
    EXPECT_NEAR(ledger[key], seconds, 10.0);
  }
}

TEST_F(LivelyConferenceTest, AConferenceEndedInTheGatewayEndsInItsSummary) {
  auto control = std::make_shared<MeetingController>();
  control->strCode = "80001";
  nav->push(control);
  home.loop().advance(0);
  ASSERT_TRUE(runUntil([&] { return control->isStartConf(); }));
  for (int second = 0; second < 180; ++second) {
    home.loop().advance(1);
    ASSERT_TRUE(runUntil([&] { return control->vIndicator.hidden; }));
  }
  server->service().endConference("80001");
  home.loop().advance(MeetingController::pollInterval(std::nullopt));
  ASSERT_TRUE(runUntil([&] { return Presenter::shared().topAlert() != nullptr; }));
  Presenter::shared().topAlert()->answer(0);  // "the conference has ended"
  ASSERT_TRUE(runUntil([&] { return topAs<CallSummaryController>() != nullptr; })) << "no summary";

  // The gateway's own record: who was there, and the most at once.
  std::set<std::string> people;
  std::vector<std::pair<double, int>> steps;
  for (const sim::Stay& stay : server->service().attendance("80001")) {
    people.insert(stay.userId);
    steps.emplace_back(stay.joined, 1);
    if (stay.left > 0) steps.emplace_back(stay.left, -1);
  }
  std::sort(steps.begin(), steps.end());
  int inCall = 0, peak = 0;
  for (const auto& [at, change] : steps) peak = std::max(peak, inCall += change);

  const CallSummaryController* summary = topAs<CallSummaryController>();
  ASSERT_TRUE(summary->summary());
  EXPECT_TRUE(summary->summary()->ended);
  EXPECT_EQ(summary->summary()->joined(), static_cast<int>(people.size()));
  EXPECT_EQ(summary->summary()->peak, peak);
  EXPECT_EQ(summary->tbFigures.dataSource->numberOfRows(summary->tbFigures, 0), 6);
  EXPECT_NE(summary->text().find(localized("summary_peak")), std::string::npos);
  EXPECT_FALSE(summary->btExport.hidden);
}

}  // namespace
}  // namespace dialbridge
