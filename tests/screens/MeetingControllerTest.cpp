/*
 * Exercises the live conference control screen. The screen polls the conference's realtime state
 * on a timer, sends conference-wide and per-member commands, and tags each request as a poll,
 * command, member switch or end. open pushes the screen and advances the fake loop by zero so the
 * first poll goes out; openRunning also answers it. The tests answer http.last() in order, so each
 * poll or command must be answered before the next tick or tap, otherwise the pending exchange is
 * not the one the check expects. Fake idle-timer and text-metrics objects are installed as shared
 * instances inside the tests that need them and cleared again at the end.
 */
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "conference/MeetingController.h"
#include "contacts/CloudContactsManager.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/IdleTimer.h"
#include "platform/TextMetrics.h"
#include "platform/ui/TextFormat.h"
#include "widgets/CustomAlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// The conference code used for the screen, for the poll replies and as the picker's account.
constexpr char kCode[] = "80001";

// A member of a poll reply.
Json member(const std::string& id, const std::string& name, int right = 0, int status = 2,
            const std::string& time = "09:00:00") {
  // telephone is "139" plus the id, so member 2 dials as 1392. A right of 1 marks the chairperson.
  // Status 1 shows the meeting_btn_control6 label after the name, and status 2 shows
  // meeting_btn_control13.
  return Json{{"userID", id},     {"userName", name},     {"telephone", "139" + id}, {"right", right},
              {"status", status}, {"joinDateTime", time}, {"leftTime", time}};
}

// A "000" poll reply.
std::string running(std::vector<Json> present = {}, std::vector<Json> departed = {}, bool lock = false,
                    bool mute = false, const std::string& createTime = "2026-03-02 09:30:00") {
  // lock and mute decide the conference-wide button images, and createTime feeds the time label.
  Json reply{{"result", "000"},
             {"onlineUserInfo", present},
             {"offUserInfo", departed},
             {"confProperty", {{"conferenceId", kCode}, {"lock", lock}, {"mute", mute}, {"createTime", createTime}}}};
  return reply.dump();
}

// Records what live control asks of the display's idle timer.
struct FakeIdleTimer : IdleTimer {
  // Each call is appended: true when the screen keeps the display lit, false when it releases it.
  std::vector<bool> calls;
  void setIdleTimerDisabled(bool disabled) override { calls.push_back(disabled); }
};

// One 21-point line per started 10 bytes; remembers what it measured.
struct CountingMetrics : TextMetrics {
  using TextMetrics::heightForText;
  mutable std::vector<std::string> measured;
  mutable bool wrappedAtWords = true;
  // Each call counts as one line per started 10 bytes. For example, "Zhao" gives (4+9)/10 = 1
  // line, which is 21 points, and 25 bytes give 3 lines, which is 63 points. wrappedAtWords stays
  // true only if every call asked for word wrapping.
  double heightForText(const std::string& text, double, double, Wrap wrap) const override {
    measured.push_back(text);
    wrappedAtWords = wrappedAtWords && wrap == Wrap::Words;
    return 21.0 * static_cast<double>((text.size() + 9) / 10);
  }
};

struct Listener : MeetingControllerDelegate {
  // Counts end notifications, so the test can check that the delegate hears exactly one successful
  // end.
  int ended = 0;
  void didEndMeeting() override { ++ended; }
};

class MeetingControllerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }

  // The screen on top of a root screen, its first poll sent.
  MeetingController& open() {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<MeetingController>();
    screen->strCode = kCode;
    screen->delegate = listener;
    nav->push(screen);
    home.loop().advance(0);  // the timer's first run is due at once
    return *screen;
  }
  // Open, with the first poll answered by reply.
  MeetingController& openRunning(const std::string& reply = running()) {
    MeetingController& screen = open();
    http.respondToLast(reply);
    return screen;
  }

  void advance(double seconds) { home.loop().advance(seconds); }
  // False once the screen has been popped and only the root is left.
  bool onTop() const { return nav->top() != nav->root(); }
  std::size_t pollCount() const {
    std::size_t polls = 0;
    // Counts only exchanges tagged as polls, so commands sent between ticks do not change the tick
    // checks.
    for (const auto& exchange : http.exchanges()) polls += exchange->tag() == MeetingController::kTagPoll;
    return polls;
  }
  // A minimal row record that carries only the user id the member actions read.
  static Record who(const std::string& id) { return Record{{"userId", id}}; }

  // Held as a shared pointer so the screen's delegate stays valid across the screens opened in a
  // test.
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::unique_ptr<NavigationController> nav;
};

TEST_F(MeetingControllerTest, PollsOnTheIntervalOfTheSetting) {
  const struct {
    std::optional<std::string> setting;
    double seconds;
  } cases[] = {{"5s", 5}, {"10s", 10}, {"20s", 20}, {"15 s", 20}, {std::nullopt, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.value_or("<absent>"));
    if (c.setting) {
      settings().set("updateTime", *c.setting);
    } else {
      settings().remove("updateTime");
    }
    http.clear();
    MeetingController& screen = openRunning();
    ASSERT_EQ(http.count(), 1u) << "the first poll goes out at once";
    EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryConfRealtimeInfo");
    EXPECT_EQ(field(http.last(), "conferenceId"), kCode);
    EXPECT_EQ(screen.title(), kCode);
    // The next tick is due exactly one interval after the first poll, so it must not have fired
    // 0.1 s before that point and must have fired 0.1 s after it.
    advance(c.seconds - 0.1);
    EXPECT_EQ(http.count(), 1u);
    advance(0.2);
    EXPECT_EQ(http.count(), 2u);
    // Answering the poll clears it, so the tick one interval later sends the third poll.
    http.respondToLast(running());
    advance(c.seconds);
    EXPECT_EQ(http.count(), 3u);
    nav.reset();
  }
}

TEST_F(MeetingControllerTest, CommandInFlightSkipsTicksAndItsSuccessBringsAnExtraPoll) {
  MeetingController& screen = openRunning();
  // The first tap sends the lock command and sets operCode. The second tap, made while operCode is
  // still nonzero, is dropped.
  screen.invoke("operTheConf:", MeetingController::kButtonLock);
  screen.invoke("operTheConf:", MeetingController::kButtonLock);
  ASSERT_EQ(http.count(), 2u) << "a second tap while the first is out sends nothing";
  EXPECT_EQ(http.last().tag(), MeetingController::kTagCommand);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_LockConference");
  EXPECT_EQ(field(http.last(), "action"), "lock");
  EXPECT_EQ(screen.operCode(), 8200);

  // The 5-second tick passes while the command is out, so no poll is sent for it.
  advance(6);
  EXPECT_EQ(pollCount(), 1u) << "the tick found a command in flight";
  http.respondToLast(R"({"result":"000"})");
  // The success reply clears operCode, shows the success image and schedules an extra poll 1.0 s
  // later. The image hides 1.5 s after the success.
  EXPECT_EQ(screen.operCode(), 0);
  ASSERT_NE(screen.successView(), nullptr);
  EXPECT_TRUE(screen.successView()->isShown());
  EXPECT_EQ(screen.successView()->waitTitle().text, text("meeting_note7"));
  EXPECT_EQ(screen.successView()->waitImg.imageName, "wait_succeed.png");
  advance(0.9);
  EXPECT_EQ(pollCount(), 1u);
  advance(0.2);
  EXPECT_EQ(pollCount(), 2u) << "the extra poll 1.0 s after the success";
  EXPECT_TRUE(screen.successView()->isShown());
  advance(0.5);
  EXPECT_FALSE(screen.successView()->isShown()) << "the success image goes after 1.5 s";
}

TEST_F(MeetingControllerTest, ConferenceWideButtonsFollowThePolledStates) {
  // The conference starts locked and unmuted, so lock shows H and mute shows N. Prompt and record
  // start with H images in this state.
  MeetingController& screen = openRunning(running({}, {}, /*lock=*/true, /*mute=*/false));
  EXPECT_EQ(screen.btLock.imageName, "lockH.png");
  EXPECT_EQ(screen.lbLock.text, text("meeting_btn_control8"));
  EXPECT_EQ(screen.btMute.imageName, "muteN.png");
  EXPECT_EQ(screen.lbMute.text, text("meeting_btn_control12"));
  EXPECT_EQ(screen.btNotice.imageName, "dropSoundH.png");
  EXPECT_EQ(screen.btRecord.imageName, "playH.png");

  const struct {
    int tag;
    const char* command;
    const char* action;
  } cases[] = {{MeetingController::kButtonLock, "Command_TORVAN_LockConference", "unlock"},
               {MeetingController::kButtonPrompt, "Command_TORVAN_PromptSwitch", "start"},
               {MeetingController::kButtonRecord, "Command_TORVAN_RecordConference", "start"},
               {MeetingController::kButtonMute, "Command_TORVAN_MuteConference", "mute"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    screen.invoke("operTheConf:", c.tag);
    EXPECT_EQ(field(http.last(), "command"), c.command);
    EXPECT_EQ(field(http.last(), "action"), c.action);
    http.respondToLast(R"({"result":"111"})");
    expectNotice("meeting_note10");
    EXPECT_EQ(screen.operCode(), 0);
    Presenter::shared().reset();
  }
  // Refused commands leave the images alone; only the poll below flips lock to N and mute to H.
  EXPECT_EQ(screen.btLock.imageName, "lockH.png") << "only a poll changes the states";
  advance(5);
  http.respondToLast(running({}, {}, false, true));
  EXPECT_EQ(screen.btLock.imageName, "lockN.png");
  EXPECT_EQ(screen.lbLock.text, text("meeting_btn_control9"));
  EXPECT_EQ(screen.btMute.imageName, "muteH.png");
  EXPECT_EQ(screen.lbMute.text, text("meeting_btn_control3"));
}

TEST_F(MeetingControllerTest, FailedPollsAlertOnceAndFailedCommandsAlways) {
  // The first poll and two ticks all fail, yet only one alert appears. A failed command, by
  // contrast, alerts every time.
  MeetingController& screen = open();
  http.failLast();
  for (int i = 0; i < 2; ++i) {
    advance(5);
    http.failLast();
  }
  EXPECT_EQ(alertCount(), 1u) << "three failed polls, one alert";
  expectNotice("home_note7");
  EXPECT_FALSE(screen.isSendingCommand());
  Presenter::shared().reset();

  advance(5);
  http.respondToLast(running());
  screen.invoke("operTheConf:", MeetingController::kButtonMute);
  http.failLast();
  expectNotice("home_note7");
  EXPECT_EQ(screen.operCode(), 0);
}

TEST_F(MeetingControllerTest, NotRunningFirstShowsNote0AndLeavesOnTheAnswer) {
  MeetingController& screen = open();
  // A "007" result on the first poll means the conference is not running. The screen shows
  // meeting_note0 under kAlertNotRunning, refuses controls, and leaves and stops polling once the
  // alert is answered.
  http.respondToLast(R"({"result":"007"})");
  expectNotice("meeting_note0");
  EXPECT_EQ(alert().tag(), MeetingController::kAlertNotRunning);
  EXPECT_EQ(screen.lbTime.text, text("meeting_label_title"));
  EXPECT_FALSE(screen.isStartConf());
  screen.invoke("operTheConf:", MeetingController::kButtonLock);
  EXPECT_EQ(http.count(), 1u) << "controls refuse while not running";
  alert().answer(0);
  EXPECT_FALSE(onTop());
  advance(30);
  EXPECT_EQ(http.count(), 1u) << "polling stopped";
}

TEST_F(MeetingControllerTest, EndedElsewhereShowsNote5OnceAndEmptiesTheLists) {
  // "007" after a running reply means the conference ended elsewhere. The screen shows
  // meeting_note5 in the alert and the time label and empties both tables; a later "007" adds no
  // alert.
  MeetingController& screen = openRunning(running({member("1", "Li")}, {member("2", "Wang")}));
  ASSERT_EQ(screen.numberOfRows(screen.tbOnline, 0), 1);
  advance(5);
  http.respondToLast(R"({"result":"007"})");
  expectNotice("meeting_note5");
  EXPECT_EQ(screen.lbTime.text, text("meeting_note5"));
  EXPECT_EQ(screen.numberOfRows(screen.tbOnline, 0), 0);
  EXPECT_EQ(screen.numberOfRows(screen.tbOffline, 0), 0);
  advance(5);
  http.respondToLast(R"({"result":"007"})");
  EXPECT_EQ(alertCount(), 1u) << "a further 007 shows nothing more";
}

TEST_F(MeetingControllerTest, OtherPollResultsKeepTheRows) {
  MeetingController& screen = openRunning(running({member("1", "Li")}));
  advance(5);
  // Any other result keeps the rows and the running state and shows no alert.
  http.respondToLast(R"({"result":"999"})");
  EXPECT_EQ(screen.numberOfRows(screen.tbOnline, 0), 1);
  EXPECT_EQ(alertCount(), 0u);
  EXPECT_TRUE(screen.isStartConf());
}

TEST_F(MeetingControllerTest, CallingMembersInRespectsLengthAndLock) {
  MeetingController& screen = openRunning(running({member("1", "Li")}, {member("2", "Wang")}));
  // Seven characters already enable the add button, but addPhone refuses them with meeting_note4
  // and sends nothing. Eight characters are sent.
  screen.setText("tfInput", "1234567");
  EXPECT_TRUE(screen.btAdd.enabled);
  screen.invoke("addPhone:");
  expectNotice("meeting_note4");
  EXPECT_EQ(http.count(), 1u) << "7 characters are refused";
  Presenter::shared().reset();

  screen.setText("tfInput", "12345678");
  screen.invoke("addPhone:");
  ASSERT_EQ(http.count(), 2u);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_CallMember");
  EXPECT_EQ(field(http.last(), "telephone"), "12345678");
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(screen.successView()->waitTitle().text, text("meeting_note9"));
  // Success clears the field, which disables the add button again.
  EXPECT_EQ(screen.tfInput.text, "");
  EXPECT_FALSE(screen.btAdd.enabled);

  // Advancing one second reaches the extra poll that follows a success; answering it frees the way
  // for the next command.
  advance(1);
  http.respondToLast(running({member("1", "Li")}, {member("2", "Wang")}));
  screen.invoke("callOffLineUser:", 0, who("2"));
  // A departed member is called again as name:telephone.
  EXPECT_EQ(field(http.last(), "telephone"), "Wang:1392");
  http.respondToLast(R"({"result":"000"})");

  advance(1);
  // Once the conference is locked, typed numbers, recalls of departed members and picked contacts
  // are all refused with meeting_note1 and send nothing. Kick and member switches are still
  // allowed.
  http.respondToLast(running({member("1", "Li")}, {member("2", "Wang")}, /*lock=*/true));
  const std::size_t before = http.count();
  const struct {
    const char* what;
    std::function<void()> act;
  } refused[] = {
      {"typed",
       [&] {
         screen.setText("tfInput", "12345678");
         screen.invoke("addPhone:");
       }},
      {"left member", [&] { screen.invoke("callOffLineUser:", 0, who("2")); }},
      {"picked",
       [&] {
         screen.finishSelectPhones({{"Li", "123"}});
       }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    c.act();
    expectNotice("meeting_note1");
    EXPECT_EQ(http.count(), before);
    Presenter::shared().reset();
  }
  screen.invoke("kickSomebody:", 0, who("1"));
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_KickMember");
  EXPECT_EQ(field(http.last(), "userId"), "1");
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(screen.successView()->waitTitle().text, text("meeting_note8"));
  advance(1);
  http.respondToLast(running({member("1", "Li")}, {}, /*lock=*/true));
  // The tag is the switch code times 1000 plus a row number. It sends ControlMember under the
  // member-switch request tag.
  screen.invoke("muteSomebody:", MeetingController::kCodeListen * 1000, who("1"));
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_ControlMember");
  EXPECT_EQ(field(http.last(), "action"), "listen");
  EXPECT_EQ(http.last().tag(), MeetingController::kTagSwitchMember);
}

TEST_F(MeetingControllerTest, PickedContactsAreCalledWhenTheScreenShowsAgain) {
  MeetingController& screen = openRunning();
  nav->push(std::make_shared<test::RootScreen>());
  // The picker is still on top, so the picks are kept and only sent when the screen shows again.
  // "(010)123" is reduced to its digits, and the entries are joined with "|".
  screen.finishSelectPhones({{"Li", "(010)123"}, {"Wang", "456"}});
  EXPECT_EQ(http.count(), 1u) << "not while the picker is on top";
  nav->pop();
  ASSERT_EQ(http.count(), 2u);
  EXPECT_EQ(field(http.last(), "telephone"), "Li:010123|Wang:456");
}

TEST_F(MeetingControllerTest, ContactButtonsOpenThePickerAndPickedNumbersAreCalledIn) {
  // Kept for the code: one member already in the call, two others; none kept for an account.
  CloudContactsManager::shareStance().saveCodeContactsWith(
      CloudContactsManager::changeContactsModel(
          Json::array({Json{{"userId", "a"}, {"userName", "Li"}, {"telephone", "1391"}},
                       Json{{"userId", "b"}, {"userName", "Zhao"}, {"telephone", "13800000002"}},
                       Json{{"userId", "c"}, {"userName", "Qian"}, {"telephone", "13800000003"}}})),
      kCode);
  // The code list (selectType 0) leaves out Li's contact, whose telephone 1391 matches the member
  // already in the call. The account list shows all three, and the address book shows none.
  const struct {
    const char* action;
    int selectType;
    std::size_t rows;  // the member in the call is left out of the code list only
  } cases[] = {{"openCloudAddress:", 0, 2}, {"openAccountAddress:", 1, 3}, {"openAddressBook:", 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    http.clear();
    MeetingController& screen = openRunning(running({member("1", "Li")}));
    EXPECT_FALSE(
        screen.button(c.action == std::string("openAddressBook:") ? "btAddressBook" : "btCloudAddress")->hidden);
    screen.invoke(c.action);
    auto* picker = dynamic_cast<CloudAddressBookController*>(nav->top());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selectType, c.selectType);
    EXPECT_EQ(picker->controllerType, 0);
    EXPECT_EQ(picker->strAccount, kCode) << "from the home screen: the code's own kept contacts";
    EXPECT_EQ(picker->allDatasCount(), static_cast<int>(c.rows));
    if (c.selectType != 0) continue;
    // Picking Qian and then Zhao makes the commit button count 2, and the call keeps that pick
    // order.
    picker->tableSelectRow("tbContacts", 0, 0, "c/13800000003");
    picker->tableSelectRow("tbContacts", 0, 0, "b/13800000002");
    EXPECT_EQ(picker->btCommit.title,
              formatText(text("addressbk_btn_select"), {text("addressbk_btn_call"), std::string("2")}));
    picker->invoke("finishSelect:");
    ASSERT_EQ(nav->top(), &screen);
    EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_CallMember");
    EXPECT_EQ(field(http.last(), "telephone"), "Qian:13800000003|Zhao:13800000002");
  }
}

TEST_F(MeetingControllerTest, MemberActionsSwitchStatesAndMissGoneMembers) {
  MeetingController& screen = openRunning(running({member("1", "Li", 0, 1), member("2", "Wang", 0, 2, "09:10:00")}));
  Record row = screen.rowContent(screen.tbOnline, 0, 0);
  EXPECT_EQ(row["name"], "Li (" + text("meeting_btn_control6") + ")");
  EXPECT_EQ(row["userId"], "1");
  ASSERT_EQ(row["actions"].size(), 3u);
  // Each action's tag is its switch code times 1000.
  EXPECT_EQ(row["actions"][1]["tag"], MeetingController::kCodeTalk * 1000);
  EXPECT_EQ(row["actions"][2]["tag"], MeetingController::kCodeNonvote * 1000);

  const struct {
    int code;
    const char* action;
  } cases[] = {{MeetingController::kCodeListen, "listen"},
               {MeetingController::kCodeTalk, "talk"},
               {MeetingController::kCodeNonvote, "nonvote"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // The low part, 1, is a row number, but who("2") names the member who is switched.
    screen.invoke("muteSomebody:", c.code * 1000 + 1, who("2"));
    EXPECT_EQ(field(http.last(), "userId"), "2");
    EXPECT_EQ(field(http.last(), "action"), c.action);
    http.respondToLast(R"({"result":"000"})");
    EXPECT_EQ(screen.successView()->waitTitle().text, text("meeting_note7"));
    advance(1);
    http.respondToLast(running({member("1", "Li", 0, 1), member("2", "Wang", 0, 2, "09:10:00")}));
  }
  // A poll removed Wang between drawing and the tap: nothing is sent for anyone.
  advance(5);
  http.respondToLast(running({member("1", "Li", 0, 1)}));
  const std::size_t before = http.count();
  // A tap for a member the last poll removed, or a record with no user id, sends nothing.
  screen.invoke("kickSomebody:", 1, who("2"));
  screen.invoke("muteSomebody:", MeetingController::kCodeTalk * 1000 + 1, who("2"));
  screen.invoke("kickSomebody:", 0, Record::object());
  EXPECT_EQ(http.count(), before);
}

TEST_F(MeetingControllerTest, RowsExpandByMemberAndTheChairpersonNever) {
  MeetingController& screen = openRunning(
      running({member("9", "Host", 1), member("1", "Li", 0, 2, "09:00:00"), member("2", "Wang", 0, 2, "09:10:00")},
              {member("3", "Zhao")}));
  TableView& table = screen.tbOnline;
  ASSERT_EQ(screen.rowKey(table, 0, 0), "9");
  EXPECT_TRUE(screen.rowContent(table, 0, 0)["chairperson"].get<bool>());
  screen.tableSelectRow("tbOnline", 0, 0);
  EXPECT_FALSE(screen.rowContent(table, 0, 0)["expanded"].get<bool>()) << "the chairperson never expands";
  // The name's height beyond one 21-point line. A collapsed row is that extra plus 52, and an
  // expanded row is that extra plus 100.
  const auto nameExtra = [&](int row) { return screen.realTimeModel().rpOnlineUsers[row].height - 21; };
  EXPECT_DOUBLE_EQ(screen.rowHeight(table, 0, 0), nameExtra(0) + 52);

  screen.tableSelectRow("tbOnline", 0, 1);
  EXPECT_TRUE(screen.rowContent(table, 0, 1)["expanded"].get<bool>());
  EXPECT_DOUBLE_EQ(screen.rowHeight(table, 0, 1), nameExtra(1) + 100);
  screen.tableSelectRow("tbOnline", 0, 2);
  // Selecting another row while one is open only collapses the open row; a second tap on the new
  // row then expands it.
  EXPECT_FALSE(screen.rowContent(table, 0, 1)["expanded"].get<bool>()) << "another row only collapses";
  EXPECT_FALSE(screen.rowContent(table, 0, 2)["expanded"].get<bool>());
  screen.tableSelectRow("tbOnline", 0, 2);
  EXPECT_TRUE(screen.rowContent(table, 0, 2)["expanded"].get<bool>());

  // Li leaves: Wang moves up a row and keeps his open action bar.
  advance(5);
  http.respondToLast(running({member("9", "Host", 1), member("2", "Wang", 0, 2, "09:10:00")}));
  // The expanded state follows the member id rather than the row index.
  EXPECT_EQ(screen.rowKey(table, 0, 1), "2");
  EXPECT_TRUE(screen.rowContent(table, 0, 1)["expanded"].get<bool>());
  screen.tableSelectRow("tbOnline", 0, 1);
  EXPECT_FALSE(screen.rowContent(table, 0, 1)["expanded"].get<bool>()) << "the same row collapses";

  // The left table has its own expanded row; the call button uses it.
  advance(5);
  http.respondToLast(running({}, {member("3", "Zhao")}));
  screen.tableSelectRow("tbOffline", 0, 0);
  EXPECT_TRUE(screen.rowContent(screen.tbOffline, 0, 0)["expanded"].get<bool>());
  // With no arguments, callOffLineUser calls the member in the expanded row of the departed table.
  screen.invoke("callOffLineUser:");
  EXPECT_EQ(field(http.last(), "telephone"), "Zhao:1393");
}

TEST_F(MeetingControllerTest, RowHeightsMeasureTheNameAsShownOncePerNameAndState) {
  auto metrics = std::make_shared<CountingMetrics>();
  TextMetrics::setShared(metrics);
  // Twenty-five bytes make the shown name span several lines of the counting metrics.
  const std::string longName(25, 'x');
  MeetingController& screen = openRunning(running({member("1", longName, 0, 1)}, {member("3", "Zhao")}));
  const std::string shown = longName + " (" + text("meeting_btn_control6") + ")";
  EXPECT_EQ(screen.rowContent(screen.tbOnline, 0, 0)["name"], shown);
  EXPECT_THAT(metrics->measured, ::testing::UnorderedElementsAre(shown, "Zhao"));
  EXPECT_TRUE(metrics->wrappedAtWords);
  const double lines = static_cast<double>((shown.size() + 9) / 10);
  // The 52 base already covers one line, so each further line adds 21 points.
  EXPECT_DOUBLE_EQ(screen.rowHeight(screen.tbOnline, 0, 0), 21 * lines - 21 + 52);
  EXPECT_DOUBLE_EQ(screen.rowHeight(screen.tbOffline, 0, 0), 52);

  // The next poll with the same names measures nothing; a new speaking state is a new text.
  metrics->measured.clear();
  advance(5);
  http.respondToLast(running({member("1", longName, 0, 1)}, {member("3", "Zhao")}));
  EXPECT_THAT(metrics->measured, ::testing::IsEmpty());
  advance(5);
  http.respondToLast(running({member("1", longName, 0, 2)}, {member("3", "Zhao")}));
  // Only the changed text is measured; "Zhao" is served from what was measured earlier.
  EXPECT_THAT(metrics->measured, ::testing::ElementsAre(longName + " (" + text("meeting_btn_control13") + ")"));
  TextMetrics::setShared(nullptr);
}

TEST_F(MeetingControllerTest, KeepsTheDisplayLitWhileUpWhenTheSettingSaysSo) {
  FakeIdleTimer idle;
  IdleTimer::setShared(&idle);
  // Both "NO" and an empty setting leave the idle timer untouched.
  for (const char* setting : {"NO", ""}) {
    SCOPED_TRACE(setting);
    settings().set("HIGHLIGHTKEY", setting);
    idle.calls.clear();
    MeetingController& screen = openRunning();
    screen.invoke("back:");
    alert().answer(1);
    EXPECT_FALSE(onTop());
    EXPECT_THAT(idle.calls, ::testing::IsEmpty());
  }

  settings().set("HIGHLIGHTKEY", "YES");
  idle.calls.clear();
  MeetingController& screen = openRunning();
  EXPECT_THAT(idle.calls, ::testing::ElementsAre(true));
  screen.invoke("back:");
  // back releases the display before its question is answered. Staying does not light it again,
  // and leaving later makes no further call.
  EXPECT_THAT(idle.calls, ::testing::ElementsAre(true, false)) << "released at once, before the answer";
  alert().answer(0);
  EXPECT_TRUE(onTop());
  screen.invoke("back:");
  alert().answer(1);
  EXPECT_THAT(idle.calls, ::testing::ElementsAre(true, false));

  // Ending the conference here releases it too.
  idle.calls.clear();
  MeetingController& ending = openRunning();
  ending.invoke("endMeeting:");
  Presenter::shared().topOverlayOf<CustomAlertView>()->clickButton(1);
  http.respondToLast(R"({"result":"000"})");
  EXPECT_FALSE(onTop());
  EXPECT_THAT(idle.calls, ::testing::ElementsAre(true, false));
  IdleTimer::setShared(nullptr);
}

TEST_F(MeetingControllerTest, TimesShowInTheMachinesZoneAndUnparsableOnesRaw) {
  test::Zone zone("Asia/Tokyo");  // one hour ahead of Shanghai
  MeetingController& screen =
      openRunning(running({member("1", "Li", 0, 2, "09:05:30")}, {}, false, false, "2026-03-02 09:30:00"));
  // createTime 09:30 shows as 03-02 10:30:00 in this zone, and the join time 09:05:30 shows as
  // 10:05. Unparsable values are shown unchanged.
  EXPECT_EQ(screen.lbTime.text, text("meeting_label2") + "：03-02 10:30:00");
  EXPECT_EQ(screen.rowContent(screen.tbOnline, 0, 0)["time"], text("meeting_label1") + "：10:05");
  advance(5);
  http.respondToLast(running({member("1", "Li", 0, 2, "soon")}, {}, false, false, "yesterday"));
  EXPECT_EQ(screen.lbTime.text, text("meeting_label2") + "：yesterday");
  EXPECT_EQ(screen.rowContent(screen.tbOnline, 0, 0)["time"], text("meeting_label1") + "：soon");
}

TEST_F(MeetingControllerTest, EndingAsksThenTellsTheDelegateAndCloses) {
  MeetingController& screen = openRunning();
  screen.invoke("endMeeting:");
  auto* question = Presenter::shared().topOverlayOf<CustomAlertView>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->tag(), MeetingController::kAlertEnd);
  EXPECT_EQ(question->lbContent.text, text("meeting_note2"));
  question->clickButton(1);
  ASSERT_EQ(http.last().tag(), MeetingController::kTagEnd);
  EXPECT_EQ(field(http.last(), "conferenceId"), kCode);
  EXPECT_TRUE(screen.waitView()->isShown());

  // A refused end shows meeting_note10 and keeps the screen open.
  http.respondToLast(R"({"result":"111"})");
  expectNotice("meeting_note10");
  EXPECT_TRUE(onTop());
  Presenter::shared().reset();

  screen.invoke("endMeeting:");
  Presenter::shared().topOverlayOf<CustomAlertView>()->clickButton(1);
  advance(5);  // a poll goes out while the end is in flight
  // The end is the second-to-last exchange because a poll went out after it. Answering the end
  // tells the delegate once, closes the screen and cancels the poll.
  http.respond(http.count() - 2, R"({"result":"000"})");
  EXPECT_EQ(listener->ended, 1);
  EXPECT_FALSE(onTop());
  const std::size_t sent = http.count();
  EXPECT_EQ(http.pendingCount(), 0u) << "the poll in flight was cancelled";
  advance(30);
  EXPECT_EQ(http.count(), sent);
}

TEST_F(MeetingControllerTest, LeavingAsksThenCancelsTheRequestInFlight) {
  MeetingController& screen = open();
  screen.invoke("back:");
  EXPECT_EQ(alert().tag(), MeetingController::kAlertLeave);
  EXPECT_EQ(alert().message(), text("meeting_note6"));
  // Answer 0 stays. Answer 1 leaves and cancels the first poll, which was never answered, without
  // any alert and with no further polls.
  alert().answer(0);
  EXPECT_TRUE(onTop());
  screen.invoke("back:");
  alert().answer(1);
  EXPECT_FALSE(onTop());
  EXPECT_EQ(http.pendingCount(), 0u);
  EXPECT_EQ(alertCount(), 0u) << "the cancelled poll does not alert";
  advance(30);
  EXPECT_EQ(http.count(), 1u);
}

}  // namespace
}  // namespace dialbridge
