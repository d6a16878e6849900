// Booking a conference and its notice screen.
#include <gmock/gmock.h>

#include "ScreenTest.h"
#include "booking/CreateMeetController.h"
#include "booking/MNoticeController.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "contacts/MessageViewController.h"
#include "gateway/GatewayEndpoint.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

constexpr double kNow = 1765000000;  // the virtual clock's start: 2025-12-06 05:46:40 UTC

class BookingTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }

  // Root, a stand-in for the running list, the booking form on top.
  CreateMeetController& open() {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    nav->push(std::make_shared<test::RootScreen>());
    auto form = std::make_shared<CreateMeetController>();
    form->strAccount = "host";
    nav->push(form);
    return *form;
  }
  // Chooses a time as the user does: the time button, the wheels (set to date), confirm.
  static void choose(CreateMeetController& form, int tag, double date) {
    form.invoke("setMeetTime:", tag);
    ASSERT_TRUE(form.datePicker()->isShown());
    form.datePicker()->setDate(date);
    form.datePicker()->invoke("hideTheViewWithAnimation:");
    ASSERT_FALSE(form.datePicker()->isShown());
  }

  std::unique_ptr<NavigationController> nav;
};

TEST_F(BookingTest, CommitChecksRunInOrderAndOnlyAPassingFormIsSent) {
  test::Zone zone("UTC0");
  const double nextMinute = kNow - 40 + 60;
  const struct {
    const char* name;
    std::optional<double> start, end;  // chosen with the chooser; none: as the form opens
    const char* notice;                // nullptr: sent
  } cases[] = {
      {"as it opens: exactly 15 minutes", {}, {}, "createM_note3"},
      {"one minute longer", {}, kNow + 600 + 960, nullptr},
      {"the current minute", kNow - 40, kNow + 3600, "createM_note1"},
      {"end equal to start", nextMinute + 600, nextMinute + 600, "createM_note2"},
      {"end before start", nextMinute + 600, nextMinute, "createM_note2"},
      {"a start chosen sets the end 15 minutes later", nextMinute + 600, {}, "createM_note3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    http.clear();
    Presenter::shared().reset();
    CreateMeetController& form = open();
    if (c.start) choose(form, CreateMeetController::kTagStart, *c.start);
    if (c.end) choose(form, CreateMeetController::kTagEnd, *c.end);
    form.invoke("saveMeetInfo:");
    if (c.notice) {
      expectNotice(c.notice);
      EXPECT_EQ(http.count(), 0u);
      EXPECT_FALSE(form.waitView()->isShown());
    } else {
      EXPECT_EQ(alertCount(), 0u);
      ASSERT_EQ(http.count(), 1u);
      EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OrderConf");
      EXPECT_TRUE(form.waitView()->isShown());
      form.invoke("saveMeetInfo:");
      EXPECT_EQ(http.count(), 1u) << "nothing more while the booking is under way";
    }
  }
}

TEST_F(BookingTest, TimesGoOutInShanghaiTimeWhateverTheMachinesZone) {
  const struct {
    const char* zone;
    int hour;  // local hour of the start chosen on 2025-12-08 (the end one hour later)
    const char* start;
    const char* end;
  } cases[] = {
      {"Asia/Bangkok", 9, "2025-12-08 10:00:00", "2025-12-08 11:00:00"},
      {"Asia/Shanghai", 9, "2025-12-08 09:00:00", "2025-12-08 10:00:00"},
      {"America/New_York", 23, "2025-12-09 12:00:00", "2025-12-09 13:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    test::Zone zone(c.zone);
    http.clear();
    CreateMeetController& form = open();
    form.invoke("setMeetTime:", CreateMeetController::kTagStart);
    for (auto [row, column] : {std::pair{2025 - 1988, 0}, {11, 1}, {7, 2}, {c.hour, 3}, {0, 4}})
      form.datePicker()->pickerSelectRow("pickView", row, column);
    form.datePicker()->invoke("hideTheViewWithAnimation:");
    EXPECT_EQ(form.btnStartTime.title,
              "2025-12-08 " + std::string(c.hour < 10 ? "0" : "") + std::to_string(c.hour) + ":00");
    choose(form, CreateMeetController::kTagEnd, *form.startDate() + 3600);
    form.invoke("saveMeetInfo:");
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(field(http.last(), "startTime"), c.start);
    EXPECT_EQ(field(http.last(), "endTime"), c.end);
    EXPECT_EQ(field(http.last(), "account"), "host");
    EXPECT_EQ(field(http.last(), "salutatory"), "") << "an empty welcome is sent empty";
    EXPECT_EQ(field(http.last(), "recordFlag"), "0");
  }
}

TEST_F(BookingTest, WelcomeAndRecordSwitchGoIntoTheBooking) {
  CreateMeetController& form = open();
  EXPECT_EQ(form.btnRecord.tag, CreateMeetController::kRecordOff);
  form.invoke("turnOffOrONRecord:");
  EXPECT_EQ(form.btnRecord.tag, CreateMeetController::kRecordOn);
  EXPECT_TRUE(form.btnRecord.selected);
  form.invoke("turnOffOrONRecord:");
  form.invoke("turnOffOrONRecord:");
  EXPECT_EQ(form.recordFlag(), "1");
  form.setText("tfWelcome", "Welcome to the review");
  choose(form, CreateMeetController::kTagEnd, kNow + 3600);
  form.invoke("saveMeetInfo:");
  EXPECT_EQ(field(http.last(), "salutatory"), "Welcome to the review");
  EXPECT_EQ(field(http.last(), "recordFlag"), "1");
}

TEST_F(BookingTest, TypingTheWelcomeScrollsTheFormUpAndDraggingItDownEndsTyping) {
  for (auto [height, offset] : {std::pair{568.0, 50.0}, {480.0, 110.0}}) {
    SCOPED_TRACE(height);
    CreateMeetController& form = open();
    form.screenHeight = height;
    form.beginEditing("tfWelcome");
    EXPECT_DOUBLE_EQ(form.svMainScroll.height, height + 10);
    EXPECT_DOUBLE_EQ(form.contentOffsetY(), offset);
    form.invoke("scrollViewDidScroll:", static_cast<int>(offset));  // remembered
    form.invoke("scrollViewDidScroll:", 40);
    EXPECT_TRUE(form.tfWelcome.focused) << "not below 30 yet";
    form.invoke("scrollViewDidScroll:", 20);
    EXPECT_FALSE(form.tfWelcome.focused);
    EXPECT_DOUBLE_EQ(form.contentOffsetY(), 0);
  }
}

TEST_F(BookingTest, SuccessShowsTheNoticeForOneAndAHalfSecondsThenTheConferencesNotice) {
  CreateMeetController& form = open();
  choose(form, CreateMeetController::kTagEnd, kNow + 3600);
  form.invoke("saveMeetInfo:");
  http.respondToLast(R"({"result":"000","conferenceId":"71234"})");
  EXPECT_TRUE(form.waitView()->isShown());
  EXPECT_EQ(form.waitView()->waitTitle().text, text("createM_note4"));
  home.loop().advance(1.4);
  EXPECT_EQ(nav->top(), &form);
  home.loop().advance(0.1);
  auto* notice = dynamic_cast<MNoticeController*>(nav->top());
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(form.waitView()->isShown());
  EXPECT_EQ(notice->selectType, 1);
  EXPECT_EQ(notice->strAccount, "host");
  EXPECT_EQ(notice->conference.strConferenceId, "71234");

  notice->invoke("back:");
  EXPECT_EQ(nav->count(), 2) << "back past the form to the list that opened it";
}

TEST_F(BookingTest, FailuresAlertAndKeepTheForm) {
  const struct {
    const char* reply;  // nullptr: no reply
    const char* notice;
  } cases[] = {{R"({"result":"001"})", "createM_note6"},
               {R"({"result":"999"})", "createM_note6"},
               {"not json", "createM_note6"},
               {nullptr, "home_note7"}};
  CreateMeetController& form = open();
  form.setText("tfWelcome", "Hello");
  choose(form, CreateMeetController::kTagEnd, kNow + 3600);
  const double end = *form.endDate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    Presenter::shared().reset();
    form.invoke("saveMeetInfo:");
    if (c.reply) {
      http.respondToLast(c.reply);
    } else {
      http.failLast();
    }
    expectNotice(c.notice);
    EXPECT_FALSE(form.waitView()->isShown());
    EXPECT_EQ(form.tfWelcome.text, "Hello");
    EXPECT_EQ(form.endDate(), end);
    EXPECT_EQ(nav->top(), &form);
  }
}

TEST_F(BookingTest, TheRunningListOpensTheFormAndTheBookedListTheNotice) {
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto list = std::make_shared<MeetListController>();
  list->strAccount = "host";
  nav->push(list);
  http.respondToLast(R"({"result":"000","confListData":[]})");
  list->invoke("addMeetting:");
  auto* form = dynamic_cast<CreateMeetController*>(nav->top());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->strAccount, "host");
  form->invoke("back:");
  EXPECT_EQ(nav->top(), list.get());
  EXPECT_EQ(http.count(), 1u) << "leaving the form sends nothing";

  list->invoke("openUnStartMList:");
  auto* booked = dynamic_cast<MUnstartListController*>(nav->top());
  ASSERT_NE(booked, nullptr);
  http.respondToLast(R"({"result":"000","confListData":[{"conferenceId":"70001","type":"1",)"
                     R"("startTime":"2026-03-02 09:30:00","endTime":"2026-03-02 10:30:00"}]})");
  booked->tableSelectRow("tbMainTable", 0, 0);
  auto* notice = dynamic_cast<MNoticeController*>(nav->top());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->selectType, 0);
  EXPECT_EQ(notice->conference.strConferenceId, "70001");
  notice->invoke("back:");
  EXPECT_EQ(nav->top(), booked) << "back to the booked list";
}

TEST_F(BookingTest, TheNoticeShowsThreeGroupsAndInvitesTheOneChosen) {
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "70001";
  notice->conference.strEmceePwd = "1111";
  notice->conference.strGeneralPwd = "2222";
  notice->conference.strNovotePwd = "3333";
  nav->push(notice);
  EXPECT_EQ(notice->lbTitle.text, text("notice_label_title"));
  const struct {
    const char* heading;
    const char* password;
    int tag;
  } groups[] = {{"notice_user0", "1111", 900}, {"notice_user1", "2222", 901}, {"notice_user2", "3333", 902}};
  ASSERT_EQ(notice->numberOfRows(notice->tbGroups, 0), 3);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Record group = notice->rowContent(notice->tbGroups, 0, row);
    EXPECT_EQ(group["heading"], text(groups[row].heading));
    EXPECT_EQ(group["number"], "70001");
    EXPECT_EQ(group["password"], groups[row].password);
    EXPECT_EQ(group["tag"], groups[row].tag);

    notice->invoke("noticePeople:", groups[row].tag);
    EXPECT_EQ(sheet().title(), text("other_inform"));
    EXPECT_EQ(sheet().buttonTitles(),
              (std::vector<std::string>{text("notice_btn_message"), "Email", text("other_cancel")}));
    EXPECT_EQ(sheet().tag(), groups[row].tag);
    sheet().answer(2);
    EXPECT_EQ(alertCount(), 0u) << "cancel does nothing";
    notice->invoke("noticePeople:", groups[row].tag);
    sheet().answer(row % 2);
    EXPECT_EQ(notice->peopleType(), row);
    auto* invitation = dynamic_cast<MessageViewController*>(nav->top());
    ASSERT_NE(invitation, nullptr) << "the invitation opens";
    EXPECT_EQ(invitation->operType, row % 2);
    EXPECT_EQ(invitation->peopleType, row);
    EXPECT_EQ(invitation->conference.strConferenceId, "70001");
    invitation->invoke("back:");
    ASSERT_EQ(nav->top(), notice.get());
    Presenter::shared().reset();
  }
}

TEST_F(BookingTest, TheInvitationStatesTheStartInTheMachinesZoneFromEitherOpener) {
  test::Zone zone("UTC0");
  for (int selectType : {0, 1}) {
    SCOPED_TRACE(selectType);
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto notice = std::make_shared<MNoticeController>();
    notice->selectType = selectType;
    notice->conference.strConferenceId = "70001";
    // The booked list has the gateway's time (Shanghai, with a fraction); a new booking the machine's.
    notice->conference.strStartTime = selectType == 0 ? "2025-12-08 09:30:00.0" : "2025-12-08 01:30:00";
    nav->push(notice);
    notice->invoke("noticePeople:", MNoticeController::kTagGeneral);
    sheet().answer(0);
    auto* invitation = dynamic_cast<MessageViewController*>(nav->top());
    ASSERT_NE(invitation, nullptr);
    EXPECT_NE(invitation->tvInput.text.find("2025-12-08 01:30"), std::string::npos) << invitation->tvInput.text;
  }
}

}  // namespace
}  // namespace dialbridge
