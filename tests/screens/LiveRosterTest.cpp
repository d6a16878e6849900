// Live control's roster as a desktop uses it: actions on several members at once, calling a
// removed member back, the fields the wide table sorts by, and three mends of the screen's rules.
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// The conference code every screen here is opened on; running() also writes it into confProperty
// as conferenceId.
constexpr char kCode[] = "80001";

// Builds one roster entry as the gateway reports it. The telephone is "139" followed by the id, so
// member("3", "Zhao") has telephone "1393", which is where call-back strings such as "Zhao:1393"
// come from.
Json member(const std::string& id, const std::string& name, int status = 2, const std::string& joined = "09:00:00",
            const std::string& left = "09:30:00") {
  return Json{{"userID", id},     {"userName", name},       {"telephone", "139" + id}, {"right", 0},
              {"status", status}, {"joinDateTime", joined}, {"leftTime", left}};
}

// Builds a successful realtime-info reply, serialized for respondToLast. present goes to
// onlineUserInfo, departed to offUserInfo, and lock to confProperty. The 09:30 createTime is the
// start that the joinedOrder expectations measure from.
std::string running(std::vector<Json> present, std::vector<Json> departed = {}, bool lock = false) {
  Json reply{{"result", "000"},
             {"onlineUserInfo", present},
             {"offUserInfo", departed},
             {"confProperty", {{"conferenceId", kCode}, {"lock", lock}, {"createTime", "2026-03-02 09:30:00"}}}};
  return reply.dump();
}

class LiveRosterTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }
  void TearDown() override {
    // Drops the navigation stack, and with it the pushed screens, before the base fixture tears
    // down.
    nav.reset();
    ScreenTest::TearDown();
  }

  // Opens the screen on a fresh stack and runs the loop once, which sends the first poll, then
  // answers it. An empty firstReply leaves that poll outstanding, which the contact-picking test
  // relies on.
  MeetingController& open(const std::string& firstReply) {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<MeetingController>();
    screen->strCode = kCode;
    nav->push(screen);
    home.loop().advance(0);
    if (!firstReply.empty()) http.respondToLast(firstReply);
    return *screen;
  }
  void advance(double seconds) { home.loop().advance(seconds); }
  // The commands sent since `from`, as "command action userId" or "command telephone".
  std::vector<std::string> sentSince(std::size_t from) const {
    std::vector<std::string> sent;
    for (std::size_t i = from; i < http.count(); ++i) {
      const std::string command = field(http.at(i), "command");
      // CallMember is recorded by its telephone field. For several members that field holds
      // "name:number" pairs joined by "|".
      if (command == "Command_TORVAN_CallMember") {
        sent.push_back("call " + field(http.at(i), "telephone"));
      } else if (command == "Command_TORVAN_QueryConfRealtimeInfo") {
        sent.push_back("poll");
      } else {
        // KickMember is recorded as "kick"; any other command by its action field, such as listen,
        // talk or nonvote.
        sent.push_back((command == "Command_TORVAN_KickMember" ? "kick " : field(http.at(i), "action") + " ") +
                       field(http.at(i), "userId"));
      }
    }
    return sent;
  }
  // Wraps member keys as the userIds record that bulkMembers: takes.
  static Record ids(std::vector<std::string> keys) { return Record{{"userIds", keys}}; }

  std::unique_ptr<NavigationController> nav;
};

// Code 1 removes members. Member 9 is absent, so it is skipped without a request and counted as
// gone; progress therefore jumps from 1 to 3 of 4. The refusal for 2 is the server's 013 desc.
// Done is 2 of 4 (members 1 and 3).
TEST_F(LiveRosterTest, BulkActionsGoOneAtATimeBetweenPollsAndEndInOneSummary) {
  const std::string three = running({member("1", "Li"), member("2", "Wang"), member("3", "Zhao")});
  MeetingController& screen = open(three);
  const std::size_t from = http.count();

  // Remove four members, one of whom is not in the call.
  screen.invoke("bulkMembers:", 1, ids({"1", "9", "2", "3"}));
  EXPECT_FALSE(screen.lbBulk.hidden);
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_progress"), {"1", "4"}));
  http.respondToLast(R"({"result":"000"})");
  EXPECT_FALSE(screen.successView() && screen.successView()->isShown()) << "no success view per command";
  advance(0);
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_progress"), {"3", "4"}));
  advance(5);  // the poll's tick finds the command out: the poll goes next
  // The poll waits behind the outstanding kick 2, so this reply answers kick 2, not the poll.
  http.respondToLast(R"({"result":"013","desc":"no such member in the conference"})");
  advance(0);
  // The poll runs between commands, and kick 3 is only sent after its reply.
  http.respondToLast(running({member("3", "Zhao")}));
  advance(0);
  http.respondToLast(R"({"result":"000"})");
  advance(0);
  EXPECT_EQ(sentSince(from), (std::vector<std::string>{"kick 1", "kick 2", "poll", "kick 3"}));
  EXPECT_EQ(screen.lbBulk.text,
            formatText(text("meeting_bulk_done"), {"2", "4"}) + "; " +
                formatText(text("meeting_bulk_refused"),
                           {"2", text("meeting_bulk_gone") + ", no such member in the conference"}));
  EXPECT_EQ(alertCount(), 0u) << "refusals go into the summary, not into alerts";

  // The removed pair may be called back together; the summary goes after a while.
  EXPECT_FALSE(screen.vUndo.hidden);
  EXPECT_EQ(screen.lbUndo.text, formatText(text("meeting_removed_n"), {"2"}));
  advance(1);
  ASSERT_EQ(sentSince(from).back(), "poll") << "one extra poll after the batch";
  http.respondToLast(running({}));
  // The extra poll's empty roster does not matter: both removed members go back in one call.
  screen.invoke("callBack:");
  EXPECT_EQ(sentSince(from).back(), "call Li:1391|Zhao:1393");
  EXPECT_TRUE(screen.vUndo.hidden);
  advance(MeetingController::kSummarySeconds);
  EXPECT_TRUE(screen.lbBulk.hidden);
}

// Code 101 (listen) runs first; the code 1 batch asked for meanwhile shows as queued. It then runs
// against the roster from the poll that follows. Member 2 has left by then, so only Li is kicked
// and only Li is offered for calling back.
TEST_F(LiveRosterTest, ABulkActionAskedForWhileOneRunsWaitsItsTurn) {
  const std::string three = running({member("1", "Li"), member("2", "Wang"), member("3", "Zhao")});
  MeetingController& screen = open(three);
  const std::size_t from = http.count();
  const std::string ok = R"({"result":"000"})";
  screen.invoke("bulkMembers:", 101, ids({"2", "3"}));
  screen.invoke("bulkMembers:", 1, ids({"1", "2"}));
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_progress"), {"1", "2"}) + " · " +
                                    formatText(text("meeting_bulk_queued"), {"1"}));
  http.respondToLast(ok);
  advance(0);
  http.respondToLast(ok);
  advance(0);
  // The first is done: a poll, then the one that waited, on the members as polled.
  http.respondToLast(running({member("1", "Li"), member("3", "Zhao")}));
  advance(0);
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_progress"), {"1", "2"}));
  http.respondToLast(ok);
  advance(0);
  EXPECT_EQ(sentSince(from), (std::vector<std::string>{"listen 2", "listen 3", "poll", "kick 1"}));
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_done"), {"2", "2"}) + " · " +
                                    formatText(text("meeting_bulk_done"), {"1", "2"}) + "; " +
                                    formatText(text("meeting_bulk_refused"), {"1", text("meeting_bulk_gone")}));
  EXPECT_EQ(screen.lbUndo.text, formatText(text("meeting_removed_one"), {"Li"}));
}

// Each switch code sends one command per key, in the order given. Code 4 calls departed members
// back one call each. After each batch, the extra poll is answered with the same roster, so the
// next case starts from it.
TEST_F(LiveRosterTest, BulkSwitchesAndCallsBackUseEachMembersCommand) {
  MeetingController& screen =
      open(running({member("1", "Li", 1), member("2", "Wang", 2)}, {member("5", "Qian"), member("6", "Sun")}));
  const struct {
    int code;
    std::vector<std::string> keys;
    std::vector<std::string> sent;
  } cases[] = {
      {101, {"2", "1"}, {"listen 2", "listen 1"}},
      {102, {"1"}, {"talk 1"}},
      {103, {"1", "2"}, {"nonvote 1", "nonvote 2"}},
      {4, {"6", "5"}, {"call Sun:1396", "call Qian:1395"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t from = http.count();
    screen.invoke("bulkMembers:", c.code, ids(c.keys));
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      http.respondToLast(R"({"result":"000"})");
      advance(0);
    }
    EXPECT_EQ(sentSince(from), c.sent);
    EXPECT_EQ(screen.lbBulk.text,
              formatText(text("meeting_bulk_done"), {std::to_string(c.keys.size()), std::to_string(c.keys.size())}));
    advance(1);
    http.respondToLast(
        running({member("1", "Li", 1), member("2", "Wang", 2)}, {member("5", "Qian"), member("6", "Sun")}));
  }
  EXPECT_TRUE(screen.vUndo.hidden) << "only removes offer calling back";

  // Locked: calling back is refused member by member, switching still works.
  advance(5);
  // A locked conference refuses code 4 before any request is sent: done 0 of 1, with the refusal
  // reason locked.
  http.respondToLast(running({member("1", "Li", 1)}, {member("5", "Qian")}, /*lock=*/true));
  const std::size_t from = http.count();
  screen.invoke("bulkMembers:", 4, ids({"5"}));
  EXPECT_EQ(http.count(), from);
  EXPECT_EQ(screen.lbBulk.text, formatText(text("meeting_bulk_done"), {"0", "1"}) + "; " +
                                    formatText(text("meeting_bulk_refused"), {"1", text("meeting_bulk_locked")}));
}

// A single kick still shows the meeting_note8 success view, and it also offers calling back by
// name.
TEST_F(LiveRosterTest, ARemovedMemberCanBeCalledBackForAFewSeconds) {
  MeetingController& screen = open(running({member("1", "Li"), member("2", "Wang")}));
  screen.invoke("kickSomebody:", 0, Record{{"userId", "1"}});
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(screen.successView()->waitTitle().text, text("meeting_note8")) << "the success view as before";
  EXPECT_FALSE(screen.vUndo.hidden);
  EXPECT_EQ(screen.lbUndo.text, formatText(text("meeting_removed_one"), {"Li"}));
  EXPECT_EQ(screen.btUndo.title, text("meeting_call_back"));
  advance(1);  // the extra poll is out when the host calls back: the call follows its reply
  // The extra poll is still out, so the call is held back. from is taken after the invoke to show
  // that the call goes out only once the poll's reply arrives.
  screen.invoke("callBack:");
  const std::size_t from = http.count();
  http.respondToLast(running({member("2", "Wang")}, {member("1", "Li")}));
  EXPECT_EQ(sentSince(from), (std::vector<std::string>{"call Li:1391"}));

  // Unused, the offer goes after kUndoSeconds.
  http.respondToLast(R"({"result":"000"})");
  advance(1);
  http.respondToLast(running({member("1", "Li"), member("2", "Wang")}));
  screen.invoke("kickSomebody:", 0, Record{{"userId", "2"}});
  http.respondToLast(R"({"result":"000"})");
  EXPECT_FALSE(screen.vUndo.hidden);
  // The offer disappears just after kUndoSeconds have passed since the kick.
  advance(MeetingController::kUndoSeconds + 0.1);
  EXPECT_TRUE(screen.vUndo.hidden);
}

// createTime 09:30 less an hour gives 08:30. Li joining at 09:00 is 30 minutes later, which is
// 1800 seconds. Zhao at 00:10 counts as the next day: 08:30 to 24:10 is 15 h 40 min. Wang's 09:50
// to 10:02 gives 720 seconds, shown as 12 minutes.
TEST_F(LiveRosterTest, RowsCarryWhatTheWideTableShowsAndSortsBy) {
  MeetingController& screen =
      open(running({member("1", "Li", 1, "09:00:00")}, {member("2", "Wang", 2, "09:50:00", "10:02:00")}));
  Record in = screen.rowContent(screen.tbOnline, 0, 0);
  EXPECT_EQ(in["displayName"], "Li");
  EXPECT_EQ(in["state"], text("meeting_btn_control6"));
  EXPECT_EQ(in["status"], 1);
  EXPECT_EQ(in["joinedAt"], "09:00:00");
  EXPECT_EQ(in["joined"].get<std::string>().size(), 5u);
  Record out = screen.rowContent(screen.tbOffline, 0, 0);
  EXPECT_EQ(out["displayName"], "Wang");
  // Sorted by time from the conference's start (09:30, less an hour), past midnight too.
  EXPECT_EQ(in["joinedOrder"], 30 * 60);
  advance(5);
  http.respondToLast(running({member("1", "Li", 1, "09:00:00"), member("3", "Zhao", 1, "00:10:00")}));
  EXPECT_EQ(screen.rowContent(screen.tbOnline, 0, 1)["joinedOrder"], (15 * 60 + 40) * 60);
  // out was copied before the second poll, so it still describes Wang's row.
  EXPECT_EQ(out["leftAt"], "10:02:00");
  EXPECT_DOUBLE_EQ(out["seconds"].get<double>(), 12 * 60);
  EXPECT_EQ(out["duration"], formatText(text("meeting_minutes"), {"12"}));
}

// Three mends of the screen's rules, found by reading them.
TEST_F(LiveRosterTest, AnOpenRowWhoseMemberLeftDoesNotSwallowTheNextTap) {
  // Tapping row 1 expands Wang. Wang then leaves, and Zhao moves up to row 1. The next tap there
  // must open Zhao rather than act on the stale expansion.
  MeetingController& screen = open(running({member("1", "Li"), member("2", "Wang"), member("3", "Zhao")}));
  screen.tableSelectRow("tbOnline", 0, 1);
  ASSERT_TRUE(screen.rowContent(screen.tbOnline, 0, 1)["expanded"].get<bool>());
  advance(5);
  http.respondToLast(running({member("1", "Li"), member("3", "Zhao")}));
  screen.tableSelectRow("tbOnline", 0, 1);
  EXPECT_TRUE(screen.rowContent(screen.tbOnline, 0, 1)["expanded"].get<bool>()) << "the first tap opens Zhao";
}

// Numbers picked while a poll is out are held until its reply, then called. Parentheses are
// dropped from "(010)123".
TEST_F(LiveRosterTest, ContactsPickedWhileAPollIsOutAreCalledAfterTheReply) {
  MeetingController& screen = open("");
  screen.finishSelectPhones({{"Li", "(010)123"}});  // the first poll is still out
  EXPECT_EQ(http.count(), 1u);
  http.respondToLast(running({}));
  ASSERT_EQ(http.count(), 2u);
  EXPECT_EQ(field(http.last(), "telephone"), "Li:010123");
  http.respondToLast(R"({"result":"000"})");

  // Out when it was picked, refused after the reply: the lock's notice, as for any call.
  advance(1);
  screen.finishSelectPhones({{"Wang", "456"}});
  // This poll reply locks the conference, so the held call is refused with meeting_note1 and
  // nothing beyond the poll is sent.
  http.respondToLast(running({}, {}, /*lock=*/true));
  expectNotice("meeting_note1");
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryConfRealtimeInfo");
}

// Length is checked in characters, not bytes. Fewer than eight is refused with meeting_note4.
// Seven fullwidth digits are 21 UTF-8 bytes and are still refused; eight are sent.
TEST_F(LiveRosterTest, TypedNumbersAreCountedInCharacters) {
  MeetingController& screen = open(running({}));
  const struct {
    const char* typed;
    bool sent;
  } cases[] = {{"１２３", false}, {"1234567", false}, {"１２３４５６７", false}, {"１２３４５６７８", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = http.count();
    screen.setText("tfInput", c.typed);
    screen.invoke("addPhone:");
    EXPECT_EQ(http.count(), before + (c.sent ? 1 : 0));
    if (!c.sent) expectNotice("meeting_note4");
    // Clears the notice so the next case's expectNotice only sees its own.
    Presenter::shared().reset();
    if (c.sent) http.respondToLast(R"({"result":"000"})");
  }
}

}  // namespace
}  // namespace dialbridge
