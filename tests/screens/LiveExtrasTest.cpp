// What live control adds: callers named from contacts, join and leave notifications, the
// end-time warning, the attendance ledger with its screen, and the summary after a call.
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "conference/AttendanceController.h"
#include "conference/CallSummaryController.h"
#include "conference/LiveCompanion.h"
#include "conference/MeetingController.h"
#include "contacts/CallerNames.h"
#include "contacts/CloudContactsManager.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Notifier.h"
#include "platform/Pasteboard.h"
#include "platform/ui/TextFormat.h"
#include "support/FakeSavePanel.h"
#include "widgets/CustomAlertView.h"

namespace dialbridge {
namespace {

// The conference code used for the screen, the poll replies, notification titles and exported file
// names.
constexpr char kCode[] = "80001";

// One attendee record under the gateway's field names; the join time and the left time are both
// set to `time`.
Json member(const std::string& id, const std::string& name, const std::string& telephone,
            const std::string& time = "09:00:00") {
  return Json{{"userID", id}, {"userName", name},     {"telephone", telephone}, {"right", 0},
              {"status", 2},  {"joinDateTime", time}, {"leftTime", time}};
}

// A successful poll reply with the members present, those who left, and the conference's code and
// creation time.
std::string running(std::vector<Json> present, std::vector<Json> departed = {}) {
  Json reply{{"result", "000"},
             {"onlineUserInfo", present},
             {"offUserInfo", departed},
             {"confProperty", {{"conferenceId", kCode}, {"createTime", "2026-03-02 09:30:00"}}}};
  return reply.dump();
}

// Keeps each notification as "summary: body" so a test can compare whole texts.
struct FakeNotifier : Notifier {
  std::vector<std::string> shown;
  void notify(const std::string& summary, const std::string& body) override { shown.push_back(summary + ": " + body); }
};

class LiveExtrasTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    Notifier::setShared(&notifier);
  }
  // The stack goes first, so its screens are destroyed while the notifier is still shared; the
  // active state a test may have changed is restored.
  void TearDown() override {
    nav.reset();
    Notifier::setShared(nullptr);
    ApplicationState::setActive(true);
    ScreenTest::TearDown();
  }

  // A new stack each call. advance(0) runs what is already due, so the first poll is in flight by
  // the time this returns. endTime is left unset when the conference has no known end.
  MeetingController& open(std::optional<double> endTime = std::nullopt, const std::string& account = "") {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<MeetingController>();
    screen->strCode = kCode;
    screen->strAccount = account;
    screen->endTime = endTime;
    nav->push(screen);
    home.loop().advance(0);
    return *screen;
  }
  // Answers the poll in flight, then lets the next one go out.
  void poll(const std::string& reply) {
    http.respondToLast(reply);
    home.loop().advance(5);
  }
  static std::string nameOf(MeetingController& screen, int row) {
    return screen.rowContent(screen.tbOnline, 0, row)["name"].get<std::string>();
  }

  FakeNotifier notifier;
  std::unique_ptr<NavigationController> nav;
};

// Every non-digit is dropped. A leading 86 or 0086 is removed only before a mobile number, so the
// Shanghai landline keeps its 86. isBareNumber holds when the name is empty or is the number
// itself after normalisation.
TEST_F(LiveExtrasTest, NumbersAreComparedAfterNormalisation) {
  const struct {
    const char* number;
    const char* normalized;
  } cases[] = {
      {"+86 138-0013-8000", "13800138000"},
      {"0086 13800138000", "13800138000"},
      {"8613800138000", "13800138000"},
      {"13800138000", "13800138000"},
      {"+86 21 5555 0104", "862155550104"},
      {"021-55550104", "02155550104"},
      {"(010) 8888", "0108888"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CallerNames::normalized(c.number), c.normalized) << c.number;
  EXPECT_TRUE(CallerNames::isBareNumber("", "138"));
  EXPECT_TRUE(CallerNames::isBareNumber("+86 138-0013-8000", "13800138000"));
  EXPECT_FALSE(CallerNames::isBareNumber("Li 138", "138"));
  EXPECT_FALSE(CallerNames::isBareNumber("13900000000", "13800138000"));
}

// Contacts are saved for this conference. Row 1 matches after normalisation, and row 2's name is
// just its number, so both get a contact name and are marked. Zhao keeps its own name. Row 4
// matches no contact and stays empty. Every row carries the talk suffix.
TEST_F(LiveExtrasTest, CallersShownOnlyByNumberGetTheirContactsName) {
  CloudContactsManager::shareStance().saveCodeContactsWith(
      CloudContactsManager::changeContactsModel(
          Json::array({Json{{"userId", "c1"}, {"userName", "李娜"}, {"telephone", "13800138000"}},
                       Json{{"userId", "c2"}, {"userName", "Wang"}, {"telephone", "13900000002"}}})),
      kCode);
  const std::string reply =
      running({member("1", "", "+86 138-0013-8000", "09:00:00"), member("2", "13900000002", "13900000002", "09:01:00"),
               member("3", "Zhao", "13900000002", "09:02:00"), member("4", "", "13700000000", "09:03:00")});
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    settings().set("callerNames", on ? "YES" : "NO");
    http.clear();
    MeetingController& screen = open();
    http.respondToLast(reply);
    std::vector<std::string> names;
    std::vector<bool> marked;
    for (int row = 0; row < 4; ++row) {
      names.push_back(nameOf(screen, row));
      marked.push_back(screen.rowContent(screen.tbOnline, 0, row)["fromContacts"].get<bool>());
    }
    const std::string talk = " (" + text("meeting_btn_control13") + ")";
    if (on) {
      EXPECT_EQ(names, (std::vector<std::string>{"李娜" + talk, "Wang" + talk, "Zhao" + talk, talk}));
      EXPECT_EQ(marked, (std::vector<bool>{true, true, false, false}));
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{talk, "13900000002" + talk, "Zhao" + talk, talk}));
      EXPECT_EQ(marked, (std::vector<bool>{false, false, false, false}));
    }
    // The poll's model keeps the gateway's empty name.
    EXPECT_EQ(screen.realTimeModel().rpOnlineUsers[0].strUserName, "") << "only the display changes";
  }
}

// Each poll after the first is compared with the one before. One change is named, using the number
// when the name is empty; several become counts. A renamed member is not a change.
TEST_F(LiveExtrasTest, JoinsAndLeavesNotifyOncePerPollOnlyInTheBackground) {
  MeetingController& screen = open();
  ApplicationState::setActive(false);
  poll(running({member("1", "Li Na", "13900000001")}));
  EXPECT_TRUE(notifier.shown.empty()) << "the first poll is the starting point";
  poll(running({member("1", "Li Na", "13900000001"), member("2", "", "13900000002")}));
  poll(running({member("2", "", "13900000002")}, {member("1", "Li Na", "13900000001")}));
  poll(
      running({member("3", "A", "3"), member("4", "B", "4"), member("5", "C", "5")}, {member("2", "", "13900000002")}));
  poll(running({member("3", "A Renamed", "3"), member("4", "B", "4"), member("5", "C", "5")}));
  const std::string title = formatText(text("live_alert_title"), {kCode});
  EXPECT_EQ(notifier.shown, (std::vector<std::string>{
                                title + ": " + formatText(text("live_alert_joined"), {"13900000002"}),
                                title + ": " + formatText(text("live_alert_left"), {"Li Na"}),
                                title + ": " + formatText(text("live_alert_n_joined"), {"3"}) +
                                    text("live_alert_separator") + formatText(text("live_alert_n_left"), {"1"})}));
  // In front, or switched off: nothing.
  ApplicationState::setActive(true);
  poll(running({member("6", "D", "6")}));
  ApplicationState::setActive(false);
  settings().set("joinAlerts", "NO");
  // A new screen with joinAlerts off: its two polls add nothing to the three.
  MeetingController& quiet = open();
  poll(running({}));
  poll(running({member("7", "E", "7")}));
  EXPECT_EQ(notifier.shown.size(), 3u);
  (void)screen;
  (void)quiet;
}

// In front, the label tells the changes, and its tag counts how many times it has done so. At most
// five names are listed before "…"; here M10 to M14 of seven.
TEST_F(LiveExtrasTest, JoinsAndLeavesAreAnnouncedWithNamesOncePerChangedPollInFront) {
  MeetingController& screen = open();
  poll(running({member("1", "王芳", "1"), member("9", "Host", "9")}));
  EXPECT_TRUE(screen.lbAnnounce.text.empty()) << "the first poll is the starting point";
  const Json li = member("2", "李娜", "2", "09:01:00"), david = member("3", "David Chen", "3", "09:02:00");
  poll(running({member("9", "Host", "9"), li, david}, {member("1", "王芳", "1")}));
  const std::string first =
      formatText(text("live_announce_joined"), {"2", "李娜" + text("live_announce_names_separator") + "David Chen"}) +
      text("live_announce_separator") + formatText(text("live_announce_left"), {"1", "王芳"});
  EXPECT_EQ(screen.lbAnnounce.text, first);
  const int told = screen.lbAnnounce.tag;
  poll(running({member("9", "Host", "9"), li, david}));
  EXPECT_EQ(screen.lbAnnounce.tag, told) << "a poll that changed nothing tells nothing";

  // Many at once: the first names, then "…".
  std::vector<Json> many{member("9", "Host", "9")};
  for (int i = 10; i < 17; ++i)
    many.push_back(
        member(std::to_string(i), "M" + std::to_string(i), std::to_string(i), "09:" + std::to_string(i) + ":00"));
  poll(running(many));
  EXPECT_EQ(screen.lbAnnounce.tag, told + 1);
  EXPECT_THAT(screen.lbAnnounce.text, ::testing::StartsWith(formatText(text("live_announce_joined"), {"7", "M10"})));
  EXPECT_THAT(screen.lbAnnounce.text, ::testing::HasSubstr("M14" + text("live_announce_names_separator") + "…"));

  // In the background the notification tells it instead; switched off, neither.
  ApplicationState::setActive(false);
  // In the background the label keeps its last announcement, and one notification is added
  // instead.
  poll(running({member("9", "Host", "9")}));
  EXPECT_EQ(screen.lbAnnounce.tag, told + 1);
  EXPECT_EQ(notifier.shown.size(), 1u);
  ApplicationState::setActive(true);
  settings().set("joinAlerts", "NO");
  MeetingController& quiet = open();
  poll(running({}));
  poll(running({member("7", "E", "7")}));
  EXPECT_TRUE(quiet.lbAnnounce.text.empty());
  EXPECT_EQ(quiet.lbAnnounce.tag, 0);
}

// Under UTC0, the clock is the time part of the local end, after the first 11 characters. The
// warning appears exactly 300 s before the end, not 299. At the end it changes to the over text,
// and it notifies only while in the background.
TEST_F(LiveExtrasTest, TheEndTimeWarningComesFiveMinutesBeforeAndStaysAfter) {
  test::Zone zone("UTC0");
  const double end = home.loop().now() + 600;
  MeetingController& screen = open(end);
  EXPECT_TRUE(screen.lbEndWarning.hidden);
  home.loop().advance(299);
  EXPECT_TRUE(screen.lbEndWarning.hidden);
  home.loop().advance(1);
  EXPECT_FALSE(screen.lbEndWarning.hidden);
  const std::string clock = ConferenceTime::toLocal(end).substr(11);
  EXPECT_EQ(screen.lbEndWarning.text, formatText(text("live_end_soon"), {clock}));
  EXPECT_TRUE(notifier.shown.empty()) << "the window is in front";
  ApplicationState::setActive(false);
  home.loop().advance(300);
  EXPECT_EQ(screen.lbEndWarning.text, formatText(text("live_end_over"), {clock}));
  EXPECT_EQ(notifier.shown.size(), 1u);

  // Opened late: the warning shows at once; without an end, or switched off, never.
  ApplicationState::setActive(true);
  // An end only 60 s away is already inside the five minutes, so the warning shows as soon as the
  // screen opens.
  EXPECT_FALSE(open(home.loop().now() + 60).lbEndWarning.hidden);
  EXPECT_TRUE(open().lbEndWarning.hidden);
  settings().set("endWarning", "NO");
  MeetingController& off = open(home.loop().now() + 60);
  home.loop().advance(120);
  EXPECT_TRUE(off.lbEndWarning.hidden);
}

// The ledger records each poll, and the attendance screen follows it. Someone who left keeps a
// row, marked not in the call, and still appears in the CSV.
TEST_F(LiveExtrasTest, PollsFillTheLedgerAndTheAttendanceScreenFollowsIt) {
  MeetingController& screen = open();
  EXPECT_FALSE(screen.btAttendance.hidden);
  poll(running({member("1", "Li Na", "13900000001", "09:00:00")}));
  screen.invoke("openAttendance:");
  auto* attendance = dynamic_cast<AttendanceController*>(nav->top());
  ASSERT_NE(attendance, nullptr);
  ASSERT_EQ(attendance->numberOfRows(attendance->tbPeople, 0), 1);
  EXPECT_EQ(attendance->rowContent(attendance->tbPeople, 0, 0)["name"], "Li Na");
  EXPECT_TRUE(attendance->rowContent(attendance->tbPeople, 0, 0)["inCall"].get<bool>());

  // Live control keeps polling under the attendance screen, which follows.
  http.respondToLast(running({member("2", "Wang", "13900000002")}, {member("1", "Li Na", "13900000001")}));
  // The ledger takes a poll kCompanionDelay after live control does.
  home.loop().advance(MeetingController::kCompanionDelay);  // the ledger takes the poll a moment later
  ASSERT_EQ(attendance->numberOfRows(attendance->tbPeople, 0), 2);
  EXPECT_FALSE(attendance->rowContent(attendance->tbPeople, 0, 0)["inCall"].get<bool>());
  EXPECT_EQ(attendance->lbSummary.text, formatText(text("attendance_summary"), {"2", "1"}));
  EXPECT_NE(attendance->csv().find("Li Na,13900000001,participant,"), std::string::npos) << attendance->csv();

  // Export: the CSV through the save dialog, and what became of it.
  FakeSavePanel panel;
  attendance->invoke("exportCsv:");
  ASSERT_EQ(panel.requests.size(), 1u);
  EXPECT_EQ(panel.requests[0].bytes, attendance->csv());
  // The suggested name starts with "attendance-" and the code; the rest is not checked.
  EXPECT_EQ(panel.requests[0].suggestedName.rfind("attendance-80001-", 0), 0u);
  panel.finish(SavePanel::Outcome::kSaved, "/tmp/a.csv");
  EXPECT_EQ(alert().message(), formatText(text("attendance_saved"), {"/tmp/a.csv"}));
  Presenter::shared().reset();
  attendance->invoke("exportCsv:");
  panel.finish(SavePanel::Outcome::kCancelled, "");
  EXPECT_EQ(alertCount(), 0u);

  // With the ledger switched off, live control has no ledger and no attendance button.
  settings().set("attendanceLedger", "NO");
  MeetingController& off = open();
  EXPECT_TRUE(off.btAttendance.hidden);
  EXPECT_EQ(off.companion()->ledger(), nullptr);
}

// No time passes between the reply and the end, so the ledger has not taken the poll on its own
// yet. Ending must hand it to the ledger before writing "end", or the summary would count nobody.
TEST_F(LiveExtrasTest, APollTheLedgerHasNotTakenYetStillCountsWhenTheHostEnds) {
  MeetingController& screen = open();
  const std::string tenMinutesAgo = ConferenceTime::toShanghai(home.loop().now() - 600).substr(11);
  http.respondToLast(running({member("1", "Li Na", "13900000001", tenMinutesAgo)}));  // no time passes
  screen.invoke("endMeeting:");
  // Button 1 confirms the end; the end request is then the latest one sent, answered by index.
  Presenter::shared().topOverlayOf<CustomAlertView>()->clickButton(1);
  http.respond(http.count() - 1, R"({"result":"000"})");
  auto* summary = dynamic_cast<CallSummaryController*>(nav->top());
  ASSERT_NE(summary, nullptr) << "the poll went to the ledger before the end";
  ASSERT_TRUE(summary->summary());
  EXPECT_EQ(summary->summary()->joined(), 1);
  const std::vector<AttendanceEvent> events = AttendanceLedger::read(summary->file);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "end") << "the poll is in the ledger before its end";
}

// A summary follows an end by the host or by the gateway, but only if some poll had members and
// the setting is not off. The member joined ten minutes before, so the longest stay shows Li Na
// and 10.
TEST_F(LiveExtrasTest, TheEndOfTheConferenceLeavesForItsSummary) {
  const struct {
    const char* name;
    bool hostEnds;  // else the gateway says it is not running any more
    bool someone;   // a poll had members
    const char* setting;
    bool summary;
  } cases[] = {
      {"the host ends it", true, true, nullptr, true},
      {"the gateway ended it", false, true, nullptr, true},
      {"nobody was there", true, false, nullptr, false},
      {"switched off", false, true, "NO", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setting) settings().set("callSummary", c.setting);
    MeetingController& screen = open();
    const std::string tenMinutesAgo = ConferenceTime::toShanghai(home.loop().now() - 600).substr(11);
    poll(c.someone ? running({member("1", "Li Na", "13900000001", tenMinutesAgo)}) : running({}));
    if (c.hostEnds) {
      screen.invoke("endMeeting:");
      Presenter::shared().topOverlayOf<CustomAlertView>()->clickButton(1);
      http.respond(http.count() - 1, R"({"result":"000"})");
    } else {
      // Result "007" reports the conference as no longer running; its alert is dismissed with
      // button 0.
      http.respondToLast(R"({"result":"007"})");
      alert().answer(0);
    }
    auto* summary = dynamic_cast<CallSummaryController*>(nav->top());
    ASSERT_EQ(summary != nullptr, c.summary);
    Presenter::shared().reset();
    if (!summary) continue;
    ASSERT_TRUE(summary->summary());
    EXPECT_EQ(summary->summary()->joined(), 1);
    // Six figures; row 4 is the longest stay.
    EXPECT_EQ(summary->numberOfRows(summary->tbFigures, 0), 6);
    EXPECT_EQ(summary->rowContent(summary->tbFigures, 0, 4)["value"],
              formatText(text("summary_longest_value"), {"Li Na", "10"}));

    summary->invoke("copyText:");
    EXPECT_EQ(Pasteboard::general().string(), summary->text());
    EXPECT_NE(summary->text().find(text("summary_peak") + ": "), std::string::npos) << summary->text();
    EXPECT_EQ(alert().message(), text("summary_copied"));
    Presenter::shared().reset();
    FakeSavePanel panel;
    summary->invoke("exportCsv:");
    ASSERT_EQ(panel.requests.size(), 1u);
    EXPECT_EQ(panel.requests[0].bytes, summary->summary()->csv());
    EXPECT_EQ(panel.requests[0].suggestedName.rfind("summary-80001-", 0), 0u);
  }
}

}  // namespace
}  // namespace dialbridge
