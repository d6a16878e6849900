/*
 * Exercises the running-conference list screen and its booked-conference sibling against the fake
 * HTTP layer, navigation stack and presenter that ScreenTest supplies. Each test opens a screen
 * with open, openWith or openBooked, which pushes it over a root screen and sends its list query.
 * The test then answers or fails the last recorded exchange and checks the rows, notices, wait
 * view and pull-to-refresh header. Presenter::shared().reset() clears alerts between cases, so
 * expectNotice and alertCount see only the current case. nav is replaced on every open, so a
 * screen reference from an earlier open must not be used after a later one.
 */
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "conference/CellForMList.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/ui/TextFormat.h"
#include "widgets/CustomAlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// Builds one conference record in the shape the list reply carries. type is sent as a string, and
// the online count is fixed at "3", which the running-row test expects in its content text.
Json conference(const std::string& id, const std::string& start = "2026-03-02 09:30:00", int type = 1,
                const std::string& end = "2026-03-02 10:30:00") {
  return Json{{"conferenceId", id},
              {"startTime", start},
              {"endTime", end},
              {"type", std::to_string(type)},
              {"onlineUserCount", "3"}};
}

// Wraps records in the reply envelope. The tests treat result "000" as a success that replaces the
// rows and any other code as a refusal.
std::string listReply(std::vector<Json> conferences, const std::string& result = "000") {
  return Json{{"result", result}, {"confListData", conferences}}.dump();
}

class MeetListControllerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }

  // Starts a fresh stack so only this list sits above the root. Pushing the screen sends the first
  // query, so http.last() is that query afterwards. savePassword decides whether the account store
  // keeps the typed password.
  MeetListController& open(bool savePassword = false) {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto list = std::make_shared<MeetListController>();
    list->strAccount = "host";
    list->isSavePassword = savePassword;
    list->strpwd = "host123";
    nav->push(list);
    return *list;
  }
  // Answers the first query so the list already has its rows before the test acts.
  MeetListController& openWith(std::vector<Json> conferences) {
    MeetListController& list = open();
    http.respondToLast(listReply(std::move(conferences)));
    return list;
  }
  MUnstartListController& openBooked() {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto list = std::make_shared<MUnstartListController>();
    list->strAccount = "host";
    nav->push(list);
    return *list;
  }

  // Owns the screens; resetting or replacing it tears them down and invalidates any references
  // that open returned.
  std::unique_ptr<NavigationController> nav;
};

TEST_F(MeetListControllerTest, QueriesTheRunningConferencesAndRemembersTheAccount) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    // Clears the shared account store and the recorded exchanges so each pass counts only its own
    // saved account and request.
    MAccountManager::resetShared();
    http.clear();
    MeetListController& list = open(save);
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryConfList");
    EXPECT_EQ(field(http.last(), "account"), "host");
    EXPECT_EQ(field(http.last(), "status"), "1");
    EXPECT_TRUE(list.waitView()->isShown());
    list.waitForSave();
    ASSERT_EQ(MAccountManager::shareStance().count(), 1u);
    // With save false the stored password is empty; with save true it is the typed one.
    EXPECT_EQ(MAccountManager::shareStance().mAccounts()[0], (MAccountModel{"host", save ? "host123" : ""}));
    // Closing the screen here lets the next pass open a new one from a clean stack.
    nav.reset();
  }
}

TEST_F(MeetListControllerTest, RepliesFillTheListOrAlertAndKeepIt) {
  MeetListController& list = open();
  EXPECT_TRUE(list.lbNotice.hidden);
  http.respondToLast(listReply({}));
  EXPECT_FALSE(list.waitView()->isShown());
  EXPECT_FALSE(list.lbNotice.hidden) << "an empty list says so";
  EXPECT_EQ(list.lbNotice.text, text("mlist_label_content"));
  EXPECT_EQ(list.numberOfRows(list.tbMainTable, 0), 0);

  // Order matters: the success comes first, so every later refusal or failure has the 80001 row to
  // keep. Refusals carry 99999, so seeing that row would mean a refusal replaced the list.
  const struct {
    const char* reply;
    const char* notice;
  } cases[] = {{"000", nullptr}, {"999", "cloud_note3"}, {"111", "home_note7"}, {"fail", "home_note7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // A -60 pull passes the -50 threshold, so releasing it sends a new query without showing the
    // wait view.
    list.tableScroll("tbMainTable", -60);
    list.tableEndDragging("tbMainTable", -60);
    if (std::string(c.reply) == "fail") {
      http.failLast();
    } else {
      http.respondToLast(listReply({conference(c.reply == std::string("000") ? "80001" : "99999")}, c.reply));
    }
    if (c.notice) {
      expectNotice(c.notice);
    } else {
      EXPECT_EQ(alertCount(), 0u);
      EXPECT_TRUE(list.lbNotice.hidden);
    }
    ASSERT_EQ(list.numberOfRows(list.tbMainTable, 0), 1) << "a refused reply keeps the rows";
    EXPECT_EQ(list.rowContent(list.tbMainTable, 0, 0)["lbTitle"], "80001");
    EXPECT_FALSE(list.isRefreshIng());
    // Clears this case's alert so the next case's notice is the only one shown.
    Presenter::shared().reset();
  }
}

TEST_F(MeetListControllerTest, PullingToTheThresholdRefreshesOnce) {
  const struct {
    double offset;
    bool refreshes;
  } cases[] = {{-49, false}, {-50, true}, {-80, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    http.clear();
    MeetListController& list = openWith({conference("80001")});
    list.tableScroll("tbMainTable", c.offset);
    EXPECT_EQ(list.refreshView().topLabel.text, text(c.refreshes ? "refresh_label2" : "refresh_label0"));
    list.tableEndDragging("tbMainTable", c.offset);
    EXPECT_EQ(http.count(), c.refreshes ? 2u : 1u);
    EXPECT_EQ(list.isRefreshIng(), c.refreshes);
    if (c.refreshes) {
      EXPECT_FALSE(list.waitView()->isShown()) << "a pull shows no wait view";
      EXPECT_FALSE(list.tbMainTable.scrollEnabled);
      // While a refresh is running, the offset is held at -50 even when pulled to -90, and a
      // further release sends nothing.
      list.tableScroll("tbMainTable", -90);
      EXPECT_DOUBLE_EQ(list.tbMainTable.contentOffsetY, -50) << "the header stays in sight";
      list.tableEndDragging("tbMainTable", -90);
      EXPECT_EQ(http.count(), 2u) << "no second pull during a refresh";
      // back is ignored during a refresh, so the leave question does not appear.
      list.invoke("back:");
      EXPECT_EQ(alertCount(), 0u) << "back does nothing during a refresh";
      // The reply ends the refresh: scrolling comes back, the offset returns to 0 and the header
      // shows its idle label.
      http.respondToLast(listReply({conference("80002")}));
      EXPECT_FALSE(list.isRefreshIng());
      EXPECT_TRUE(list.tbMainTable.scrollEnabled);
      EXPECT_DOUBLE_EQ(list.tbMainTable.contentOffsetY, 0);
      EXPECT_EQ(list.refreshView().topLabel.text, text("refresh_label0"));
    }
    nav.reset();
  }
}

TEST_F(MeetListControllerTest, BackAsksBeforeLeaving) {
  MeetListController& list = openWith({});
  list.invoke("back:");
  EXPECT_EQ(alert().message(), text("mlist_note0"));
  alert().answer(0);
  // Answer 0 keeps the list, leaving the root and the list on the stack; answer 1 pops back to the
  // root.
  EXPECT_EQ(nav->count(), 2);
  list.invoke("back:");
  alert().answer(1);
  EXPECT_EQ(nav->count(), 1);
}

TEST_F(MeetListControllerTest, RowsShowTheStartInTheMachinesZone) {
  // The server time 09:30 shows as 10:30 here, and a trailing ".0" is accepted. An unparsable
  // start is shown unchanged.
  test::Zone zone("Asia/Tokyo");
  const struct {
    const char* start;
    const char* clock;
  } cases[] = {{"2026-03-02 09:30:00", "10:30"}, {"2026-03-02 09:30:00.0", "10:30"}, {"later", "later"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    // Builds the cell record straight from the model, without any screen.
    Record row = CellForMList::running(QueryConfListModel::record(conference("80001", c.start)));
    EXPECT_EQ(row["lbContent"], formatText(text("mlist_cell0"), {"3", c.clock}));
    EXPECT_FALSE(row["vUnStart"].get<bool>());
  }
}

TEST_F(MeetListControllerTest, ARowOpensLiveControlWhoseEndQueriesTheListAgain) {
  MeetListController& list = openWith({conference("80001")});
  list.tableSelectRow("tbMainTable", 0, 0);
  // Selecting a row pushes the live control screen for that row's conference code.
  auto* control = dynamic_cast<MeetingController*>(nav->top());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->strCode, "80001");
  // Sends the control's first poll; answering it makes the conference count as running before the
  // end is asked for.
  home.loop().advance(0);
  http.respondToLast(R"({"result":"000"})");
  control->invoke("endMeeting:");
  // Button 1 confirms the end. The answer on the next line closes the control, and the list
  // queries again, this time showing the wait view.
  Presenter::shared().topOverlayOf<CustomAlertView>()->clickButton(1);
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(nav->top(), &list);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryConfList") << "queried again";
  EXPECT_TRUE(list.waitView()->isShown());
}

TEST_F(MeetListControllerTest, TheBookedListOpensFromTheRunningList) {
  MeetListController& list = openWith({});
  list.invoke("openUnStartMList:");
  auto* booked = dynamic_cast<MUnstartListController*>(nav->top());
  ASSERT_NE(booked, nullptr);
  // The booked list uses status "0", where the running list uses "1", with the same account.
  EXPECT_EQ(field(http.last(), "status"), "0");
  EXPECT_EQ(field(http.last(), "account"), "host");
}

TEST_F(MeetListControllerTest, BookedRowsShowTimesOrTheTypeAndAnEmptyListAlerts) {
  test::Zone zone("Asia/Bangkok");  // one hour behind Shanghai
  MUnstartListController& list = openBooked();
  EXPECT_TRUE(list.waitView()->isShown());
  http.respondToLast(listReply({conference("1", "2014-10-20 09:30:00.0", 1, "2014-10-20 11:00:00.0"),
                                conference("2", "2014-10-20 09:30:00.0", 2), conference("3", "soon", 1, "")}));
  EXPECT_FALSE(list.waitView()->isShown());
  ASSERT_EQ(list.numberOfRows(list.tbMainTable, 0), 3);
  // 09:30 and 11:00 shift back one hour in this zone, giving 08:30 and 10:00.
  EXPECT_EQ(list.rowContent(list.tbMainTable, 0, 0)["lbTime"], "2014-10-20 08:30~2014-10-20 10:00");
  EXPECT_EQ(list.rowContent(list.tbMainTable, 0, 1)["lbTime"], text("meetingUS_cell_type"));
  EXPECT_EQ(list.rowContent(list.tbMainTable, 0, 2)["lbTime"], "soon~");
  EXPECT_TRUE(list.rowContent(list.tbMainTable, 0, 0)["vUnStart"].get<bool>());
  // Booked rows are a fixed 105 points high.
  EXPECT_DOUBLE_EQ(list.rowHeight(list.tbMainTable, 0, 0), 105);

  // Each openBooked replaces the stack. An empty success shows the booked list's own notice, and a
  // refusal shows the same notice as the running list.
  openBooked();
  http.respondToLast(listReply({}));
  expectNotice("meetingUS_label_content");
  Presenter::shared().reset();
  openBooked();
  http.respondToLast(listReply({}, "999"));
  expectNotice("cloud_note3");
}

}  // namespace
}  // namespace dialbridge
