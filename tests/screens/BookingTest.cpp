// Booking a conference and its notice screen.
#include <gmock/gmock.h>

#include "BookingFormTest.h"
#include "app/SettingsKeys.h"
#include "booking/CreateMeetController.h"
#include "booking/MNoticeController.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "contacts/MessageViewController.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Pasteboard.h"
#include "platform/SavePanel.h"
#include "platform/ui/TextFormat.h"
#include "support/FakeSavePanel.h"
#include "support/IcsReader.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// kNow is 40 seconds past a whole minute, so kNow - 40 + 60 below is the next whole minute.
constexpr double kNow = 1765000000;  // the virtual clock's start: 2025-12-06 05:46:40 UTC

// open() builds a fresh navigation stack on each call, so a test can loop over cases and reopen
// the form each time.
class BookingTest : public test::BookingFormTest {
 protected:
  // Chooses a time as the user does: the time button, the wheels (set to date), confirm.
  static void choose(CreateMeetController& form, int tag, double date) {
    form.invoke("setMeetTime:", tag);
    // A failed ASSERT here returns only from choose, not from the calling test, which then carries
    // on.
    ASSERT_TRUE(form.datePicker()->isShown());
    form.datePicker()->setDate(date);
    // Confirming takes whatever date the wheels show, so setDate must come first.
    form.datePicker()->invoke("hideTheViewWithAnimation:");
    ASSERT_FALSE(form.datePicker()->isShown());
  }
};

TEST_F(BookingTest, TheFormOpensOnWholeMinutesAndSendsThem) {
  test::Zone zone("UTC0");
  CreateMeetController& form = open();
  // 05:46:40 now: the first whole minute ten minutes away.
  EXPECT_EQ(form.startDate(), kNow + 620);
  // The end defaults to 1800 seconds after the start: 05:57 plus 30 minutes is 06:27.
  EXPECT_EQ(form.endDate(), kNow + 620 + 1800);
  EXPECT_EQ(form.btnStartTime.title, "2025-12-06 05:57");
  EXPECT_EQ(form.btnEndTime.title, "2025-12-06 06:27");
  // Opening the chooser and confirming without touching the wheels must leave the start where it
  // was.
  form.invoke("setMeetTime:", CreateMeetController::kTagStart);
  form.datePicker()->invoke("hideTheViewWithAnimation:");
  EXPECT_EQ(form.startDate(), kNow + 620) << "the chooser opens on the form's start";
  form.invoke("saveMeetInfo:");
  ASSERT_EQ(http.count(), 1u);
  // The zone is UTC, but the request carries Shanghai time, eight hours ahead and with seconds:
  // 05:57 becomes 13:57:00.
  EXPECT_EQ(field(http.last(), "startTime"), "2025-12-06 13:57:00");
  EXPECT_EQ(field(http.last(), "endTime"), "2025-12-06 14:27:00");
}

TEST_F(BookingTest, CommitChecksRunInOrderAndOnlyAPassingFormIsSent) {
  test::Zone zone("UTC0");
  // With kNow at 05:46:40, nextMinute is 05:47:00 and the form opens on 05:57:00.
  const double nextMinute = kNow - 40 + 60;
  const double opens = nextMinute + 600;  // the start as the form opens
  // Length 900 s is refused by createM_note3 while 960 s passes; a start in the current minute
  // gets createM_note1; an end equal to or before the start gets createM_note2.
  const struct {
    const char* name;
    std::optional<double> start, end;  // chosen with the chooser; none: as the form opens
    const char* notice;                // nullptr: sent
  } cases[] = {
      {"as it opens: 30 minutes", {}, {}, nullptr},
      {"exactly 15 minutes", {}, opens + 900, "createM_note3"},
      {"one minute longer", {}, opens + 960, nullptr},
      {"the current minute", kNow - 40, kNow + 3600, "createM_note1"},
      {"end equal to start", nextMinute + 600, nextMinute + 600, "createM_note2"},
      {"end before start", nextMinute + 600, nextMinute, "createM_note2"},
      {"a start chosen moves the end to 30 minutes later", nextMinute + 600, {}, nullptr},
  };
  // Requests, alerts and the form are reset each case, so no case sees another's state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    http.clear();
    Presenter::shared().reset();
    CreateMeetController& form = open();
    if (c.start) choose(form, CreateMeetController::kTagStart, *c.start);
    if (c.end) choose(form, CreateMeetController::kTagEnd, *c.end);
    // Choosing only a start must pull the end along to 30 minutes after it.
    if (!c.end) {
      EXPECT_EQ(form.endDate(), *form.startDate() + 1800) << "the end follows the start by 30 minutes";
    }
    form.invoke("saveMeetInfo:");
    if (c.notice) {
      expectNotice(c.notice);
      // A refused form sends nothing and never shows the wait view.
      EXPECT_EQ(http.count(), 0u);
      EXPECT_FALSE(form.waitView()->isShown());
    } else {
      EXPECT_EQ(alertCount(), 0u);
      ASSERT_EQ(http.count(), 1u);
      EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OrderConf");
      EXPECT_TRUE(form.waitView()->isShown());
      // A second save while the wait view is up must not send a second request.
      form.invoke("saveMeetInfo:");
      EXPECT_EQ(http.count(), 1u) << "nothing more while the booking is under way";
    }
  }
}

TEST_F(BookingTest, TimesGoOutInShanghaiTimeWhateverTheMachinesZone) {
  // Each row picks a local hour on 2025-12-08 and expects Shanghai time (UTC+8): Bangkok (UTC+7)
  // 09:00 becomes 10:00; New York (UTC-5 in December) 23:00 is 04:00 UTC, so 12:00 on the 9th.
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
    // Wheel columns are year, month, day, hour, minute; years count from 1988 and months and days
    // from 0, so row 11 is December and row 7 is the 8th.
    for (auto [row, column] : {std::pair{2025 - 1988, 0}, {11, 1}, {7, 2}, {c.hour, 3}, {0, 4}})
      form.datePicker()->pickerSelectRow("pickView", row, column);
    form.datePicker()->invoke("hideTheViewWithAnimation:");
    EXPECT_EQ(form.btnStartTime.title,
              "2025-12-08 " + std::string(c.hour < 10 ? "0" : "") + std::to_string(c.hour) + ":00");
    // One hour of length clears the minimum the form checks.
    choose(form, CreateMeetController::kTagEnd, *form.startDate() + 3600);
    form.invoke("saveMeetInfo:");
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(field(http.last(), "startTime"), c.start);
    EXPECT_EQ(field(http.last(), "endTime"), c.end);
    EXPECT_EQ(field(http.last(), "account"), "host");
    EXPECT_EQ(field(http.last(), "salutatory"), "") << "an empty welcome is sent empty";
    // The record switch starts off, so an untouched form sends "0".
    EXPECT_EQ(field(http.last(), "recordFlag"), "0");
  }
}

TEST_F(BookingTest, WelcomeAndRecordSwitchGoIntoTheBooking) {
  CreateMeetController& form = open();
  // The button's tag holds the switch state and starts off.
  EXPECT_EQ(form.btnRecord.tag, CreateMeetController::kRecordOff);
  form.invoke("turnOffOrONRecord:");
  EXPECT_EQ(form.btnRecord.tag, CreateMeetController::kRecordOn);
  EXPECT_TRUE(form.btnRecord.selected);
  // Three toggles from off leave it on, so the flag becomes "1".
  form.invoke("turnOffOrONRecord:");
  form.invoke("turnOffOrONRecord:");
  EXPECT_EQ(form.recordFlag(), "1");
  form.setText("tfWelcome", "Welcome to the review");
  // The end lies 2980 s after the default start of kNow + 620, well above the minimum length.
  choose(form, CreateMeetController::kTagEnd, kNow + 3600);
  form.invoke("saveMeetInfo:");
  EXPECT_EQ(field(http.last(), "salutatory"), "Welcome to the review");
  EXPECT_EQ(field(http.last(), "recordFlag"), "1");
}

TEST_F(BookingTest, TypingTheWelcomeScrollsTheFormUpAndDraggingItDownEndsTyping) {
  // Screen heights 568 and 480 scroll the form up by 50 and 110 points while typing; the scroll
  // view grows to the height plus 10.
  for (auto [height, offset] : {std::pair{568.0, 50.0}, {480.0, 110.0}}) {
    SCOPED_TRACE(height);
    CreateMeetController& form = open();
    form.screenHeight = height;
    form.beginEditing("tfWelcome");
    EXPECT_DOUBLE_EQ(form.svMainScroll.height, height + 10);
    EXPECT_DOUBLE_EQ(form.contentOffsetY(), offset);
    form.invoke("scrollViewDidScroll:", static_cast<int>(offset));  // remembered
    // At both heights an offset of 40 keeps the field focused; 20, below 30, ends typing and
    // scrolls back to 0.
    form.invoke("scrollViewDidScroll:", 40);
    EXPECT_TRUE(form.tfWelcome.focused) << "not below 30 yet";
    form.invoke("scrollViewDidScroll:", 20);
    EXPECT_FALSE(form.tfWelcome.focused);
    EXPECT_DOUBLE_EQ(form.contentOffsetY(), 0);
  }
}

TEST_F(BookingTest, SuccessShowsTheNoticeForOneAndAHalfSecondsThenTheConferencesNotice) {
  CreateMeetController& form = open();
  form.setText("tfWelcome", "Budget, review; Q1");
  choose(form, CreateMeetController::kTagEnd, kNow + 3600);
  form.invoke("saveMeetInfo:");
  // Result "000" is success, and the reply carries the new conference's number.
  http.respondToLast(R"({"result":"000","conferenceId":"71234"})");
  EXPECT_TRUE(form.waitView()->isShown());
  EXPECT_EQ(form.waitView()->waitTitle().text, text("createM_note4"));
  // At 1.4 s the form is still on top; the notice is pushed only once 1.5 s have passed.
  home.loop().advance(1.4);
  EXPECT_EQ(nav->top(), &form);
  home.loop().advance(0.1);
  auto* notice = dynamic_cast<MNoticeController*>(nav->top());
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(form.waitView()->isShown());
  // selectType 1 is the notice opened from a new booking; the booked list opens it with 0.
  EXPECT_EQ(notice->selectType, 1);
  EXPECT_EQ(notice->strAccount, "host");
  EXPECT_EQ(notice->conference.strConferenceId, "71234");
  // The notice's end text, read as machine-local time, converts back to the end chosen on the
  // form.
  EXPECT_EQ(ConferenceTime::fromLocal(notice->conference.strEndTime), form.endDate());
  EXPECT_EQ(notice->conference.strSalutatory, "Budget, review; Q1") << "the welcome text as booked";

  notice->invoke("back:");
  EXPECT_EQ(nav->count(), 2) << "back past the form to the list that opened it";
}

TEST_F(BookingTest, FailuresAlertAndKeepTheForm) {
  // Any reply other than result "000", including text that is not JSON, gets createM_note6; a
  // transport failure with no reply gets home_note7.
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
  // Kept to show that a failure leaves the chosen times as they were.
  const double end = *form.endDate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    Presenter::shared().reset();
    // The same form is saved again each round, which sends only because the previous failure hid
    // the wait view.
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
  // Answers the list's load with an empty list, so the request count starts at 1.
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
  // The booked list's load reply has one conference; selecting row 0 opens its notice.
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
    // Tags 900, 901 and 902 name the three groups; each row's buttons pass its tag.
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

    // A group's invite button opens an action sheet tagged with that group: text message, e-mail,
    // cancel.
    notice->invoke("noticePeople:", groups[row].tag);
    EXPECT_EQ(sheet().title(), text("other_inform"));
    EXPECT_EQ(sheet().buttonTitles(),
              (std::vector<std::string>{text("notice_btn_message"), "Email", text("other_cancel")}));
    EXPECT_EQ(sheet().tag(), groups[row].tag);
    // Button 2 is cancel and opens nothing.
    sheet().answer(2);
    EXPECT_EQ(alertCount(), 0u) << "cancel does nothing";
    notice->invoke("noticePeople:", groups[row].tag);
    // Rows alternate text message (0) and e-mail (1); the answer becomes the invitation's operType
    // and the row its peopleType.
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

TEST_F(BookingTest, TheInvitationStartsFromTheConferencesOwnStartFromEitherOpener) {
  test::Zone zone("UTC0");
  // Every opener and invitation kind must reach the same instant, 01:30 UTC, whether the start
  // text is Shanghai time with a fraction (selectType 0) or machine-local time (1).
  for (int selectType : {0, 1}) {
    for (int operType : {0, 1}) {
      SCOPED_TRACE(std::to_string(selectType) + (operType == 0 ? " text message" : " e-mail"));
      nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
      http.clear();
      Presenter::shared().reset();
      settings().set(settings::kAccessCode, "4008190000");
      auto notice = std::make_shared<MNoticeController>();
      notice->selectType = selectType;
      notice->conference.strConferenceId = "70001";
      notice->conference.strSalutatory = "Quarterly review";
      // The booked list has the gateway's time (Shanghai, with a fraction); a new booking the machine's.
      notice->conference.strStartTime = selectType == 0 ? "2025-12-08 09:30:00.0" : "2025-12-08 01:30:00";
      nav->push(notice);
      notice->invoke("noticePeople:", MNoticeController::kTagGeneral);
      sheet().answer(operType);
      auto* invitation = dynamic_cast<MessageViewController*>(nav->top());
      ASSERT_NE(invitation, nullptr);
      if (operType == 0) {
        // A text message puts the start, in the machine's zone, into its body; only e-mail has the
        // time button and request checked below.
        EXPECT_NE(invitation->tvInput.text.find("2025-12-08 01:30"), std::string::npos) << invitation->tvInput.text;
        continue;
      }
      EXPECT_EQ(invitation->btnTime.title, "2025-12-08 01:30");
      EXPECT_EQ(invitation->tfTopic.text, "Quarterly review");
      invitation->invoke("setMeetTime:", MessageViewController::kTagTime);
      // Wheel rows for 2025-12-08 01:30: year 37 from 1988, month 11, day 7, hour 1, minute 30.
      EXPECT_EQ(invitation->datePicker()->pickView.selectedRows, (std::vector<int>{2025 - 1988, 11, 7, 1, 30}))
          << "the chooser opens on the conference's start";
      invitation->datePicker()->invoke("hideTheView:");
      invitation->setText("tfPhone", "a@example.com");
      invitation->invoke("sendMessage:");
      ASSERT_EQ(alertCount(), 0u) << alert().message();
      ASSERT_EQ(http.count(), 1u);
      // The request converts back to Shanghai time: 01:30 UTC is 09:30:00.
      EXPECT_EQ(field(http.last(), "confStartTime"), "2025-12-08 09:30:00");
      EXPECT_EQ(field(http.last(), "topic"), "Quarterly review");
    }
  }
}

TEST_F(BookingTest, EachGroupSavesItsCalendarInvitationAndHearsHowItWent) {
  // Berlin is UTC+1 in December, yet the file keeps the Shanghai wall time and names Asia/Shanghai
  // as its zone.
  test::Zone zone("Europe/Berlin");
  settings().set(settings::kAccessCode, "4008190000");
  FakeSavePanel panel;
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "70001";
  notice->conference.strStartTime = "2025-12-08 09:30:00.0";
  notice->conference.strEndTime = "2025-12-08 11:00:00.0";
  notice->conference.strSalutatory = "Quarterly review";
  notice->conference.strEmceePwd = "1111";
  notice->conference.strGeneralPwd = "2222";
  notice->conference.strNovotePwd = "3333";
  nav->push(notice);
  // Each group gets its own file named by its key and a different save outcome, covering all
  // three.
  const struct {
    const char* key;
    const char* heading;
    const char* password;
    SavePanel::Outcome outcome;
  } groups[] = {{"host", "notice_user0", "1111", SavePanel::Outcome::kSaved},
                {"general", "notice_user1", "2222", SavePanel::Outcome::kCancelled},
                {"listenOnly", "notice_user2", "3333", SavePanel::Outcome::kFailed}};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(groups[row].key);
    Presenter::shared().reset();
    Record record = notice->rowContent(notice->tbGroups, 0, row);
    EXPECT_EQ(record["calendarTitle"], text("notice_btn_calendar"));
    EXPECT_EQ(record["linkTitle"], text("notice_btn_link"));
    // The button tag comes from the row itself, so row and group stay paired.
    notice->invoke("addToCalendar:", record["tag"].get<int>());
    ASSERT_EQ(panel.requests.size(), static_cast<std::size_t>(row + 1));
    const SavePanel::Request& request = panel.requests.back();
    EXPECT_EQ(request.title, text("notice_calendar_title"));
    EXPECT_EQ(request.suggestedName, std::string("conference-70001-") + groups[row].key + ".ics");
    EXPECT_EQ(request.filter, text("notice_calendar_filter"));

    test::IcsReader ics(request.bytes);
    ASSERT_EQ(ics.count(ICAL_VEVENT_COMPONENT), 1) << request.bytes;
    EXPECT_EQ(ics.event(ICAL_SUMMARY_PROPERTY), "Quarterly review");
    EXPECT_EQ(ics.event(ICAL_DTSTART_PROPERTY), "20251208T093000");
    EXPECT_EQ(ics.event(ICAL_DTEND_PROPERTY), "20251208T110000");
    EXPECT_EQ(ics.tzid(ICAL_DTSTART_PROPERTY), "Asia/Shanghai");
    // The link dials the access number, pauses on the two commas, then enters the conference
    // number and a # written percent-encoded as %23.
    EXPECT_EQ(ics.event(ICAL_URL_PROPERTY), "tel:4008190000,,70001%23");
    EXPECT_EQ(ics.event(ICAL_DESCRIPTION_PROPERTY),
              text(groups[row].heading) + "\nAccess number: 4008190000\nConference number: 70001\nPassword: " +
                  groups[row].password + "\nOne-tap dial: tel:4008190000,,70001%23");
    EXPECT_NE(ics.event(ICAL_UID_PROPERTY).find(groups[row].key), std::string::npos) << "one event per group";

    EXPECT_EQ(alertCount(), 0u) << "nothing said before the dialog closes";
    // The fake panel reports only when finished: a cancel has no path, the other outcomes
    // /tmp/x.ics, and "disk full" is the error text the failed outcome shows.
    panel.finish(groups[row].outcome, groups[row].outcome == SavePanel::Outcome::kCancelled ? "" : "/tmp/x.ics",
                 "disk full");
    switch (groups[row].outcome) {
      case SavePanel::Outcome::kSaved:
        ASSERT_EQ(alertCount(), 1u);
        EXPECT_EQ(alert().message(), formatText(text("notice_calendar_saved"), {"/tmp/x.ics"}));
        break;
      case SavePanel::Outcome::kCancelled:
        EXPECT_EQ(alertCount(), 0u) << "cancel says nothing";
        break;
      case SavePanel::Outcome::kFailed:
        ASSERT_EQ(alertCount(), 1u);
        EXPECT_EQ(alert().message(), formatText(text("notice_calendar_failed"), {"disk full"}));
        break;
    }
  }
}

TEST_F(BookingTest, TheCalendarInvitationCarriesTheBookedTimesFromEitherOpener) {
  test::Zone zone("Europe/Berlin");  // UTC+1 in December
  // Booked-list text is Shanghai time; a new booking's is machine time, so Berlin 02:30 is
  // Shanghai 09:30. A missing or earlier end gives one hour; a blank welcome gives a summary built
  // from the conference number; a missing or unreadable start saves no file.
  const struct {
    const char* name;
    int selectType;
    const char* start;
    const char* end;
    const char* salutatory;
    const char* dtstart;  // nullptr: no start, no file
    const char* dtend;
  } cases[] = {
      {"booked list: Shanghai text", 0, "2025-12-08 09:30:00.0", "2025-12-08 10:30:00", "Hi", "20251208T093000",
       "20251208T103000"},
      {"new booking: machine's text", 1, "2025-12-08 02:30:00", "2025-12-08 03:30:00", "Hi", "20251208T093000",
       "20251208T103000"},
      {"no end: one hour", 1, "2025-12-08 02:30:00", "", "Hi", "20251208T093000", "20251208T103000"},
      {"end before start: one hour", 0, "2025-12-08 09:30:00", "2025-12-08 09:00:00", "Hi", "20251208T093000",
       "20251208T103000"},
      {"no welcome text", 0, "2025-12-08 09:30:00", "2025-12-08 10:30:00", " ", "20251208T093000", "20251208T103000"},
      {"no start", 0, "", "2025-12-08 10:30:00", "Hi", nullptr, nullptr},
      {"garbage start", 1, "tomorrow", "", "Hi", nullptr, nullptr},
  };
  FakeSavePanel panel;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Presenter::shared().reset();
    panel.requests.clear();
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto notice = std::make_shared<MNoticeController>();
    notice->selectType = c.selectType;
    notice->conference.strConferenceId = "80003";
    notice->conference.strStartTime = c.start;
    notice->conference.strEndTime = c.end;
    notice->conference.strSalutatory = c.salutatory;
    nav->push(notice);
    notice->invoke("addToCalendar:", MNoticeController::kTagGeneral);
    if (c.dtstart == nullptr) {
      EXPECT_TRUE(panel.requests.empty());
      expectNotice("notice_calendar_notime");
      continue;
    }
    ASSERT_EQ(panel.requests.size(), 1u);
    test::IcsReader ics(panel.requests.back().bytes);
    EXPECT_EQ(ics.event(ICAL_DTSTART_PROPERTY), c.dtstart);
    EXPECT_EQ(ics.event(ICAL_DTEND_PROPERTY), c.dtend);
    EXPECT_EQ(ics.event(ICAL_SUMMARY_PROPERTY), std::string(c.salutatory) == "Hi"
                                                    ? std::string("Hi")
                                                    : formatText(text("notice_calendar_summary"), {"80003"}));
  }
}

TEST_F(BookingTest, WithoutASavePanelTheInvitationReportsAFailure) {
  // No FakeSavePanel is created in this test.
  nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  auto notice = std::make_shared<MNoticeController>();
  notice->conference.strConferenceId = "80003";
  notice->conference.strStartTime = "2025-12-08 09:30:00";
  nav->push(notice);
  notice->invoke("addToCalendar:", MNoticeController::kTagHost);
  // The failure is posted to the main loop, so the alert appears only once the loop runs, even for
  // zero seconds.
  EXPECT_EQ(alertCount(), 0u) << "reported from the main loop";
  home.loop().advance(0);
  ASSERT_EQ(alertCount(), 1u);
  // rfind(..., 0) == 0 checks a prefix: the failed message formatted with an empty error, whatever
  // detail follows.
  EXPECT_EQ(alert().message().rfind(formatText(text("notice_calendar_failed"), {""}), 0), 0u) << alert().message();
}

TEST_F(BookingTest, CopyDialLinkPutsTheLinkOnTheClipboardAndSaysSo) {
  // The access number keeps only its digits and a leading +, so "+86 (400) 819-0001" becomes
  // +864008190001; an empty conference number gives no link.
  const struct {
    const char* accessCode;  // nullptr: unset
    const char* conferenceId;
    const char* link;  // nullptr: none, the clipboard keeps its text
  } cases[] = {
      {"4008190000", "70001", "tel:4008190000,,70001%23"},
      {"+86 (400) 819-0001", "70001", "tel:+864008190001,,70001%23"},
      {nullptr, "70001", "tel:4008190000,,70001%23"},  // the service's default number
      {"4008190000", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conferenceId + std::string(" via ") + (c.accessCode ? c.accessCode : "<unset>"));
    Presenter::shared().reset();
    // The clipboard is seeded so a case without a link can show it left untouched.
    Pasteboard::general().setString("before");
    if (c.accessCode) {
      settings().set(settings::kAccessCode, c.accessCode);
    } else {
      settings().remove(settings::kAccessCode);
    }
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto notice = std::make_shared<MNoticeController>();
    notice->conference.strConferenceId = c.conferenceId;
    nav->push(notice);
    notice->invoke("copyDialLink:", MNoticeController::kTagListenOnly);
    if (c.link == nullptr) {
      expectNotice("notice_link_none");
      EXPECT_EQ(Pasteboard::general().string(), "before");
      continue;
    }
    EXPECT_EQ(Pasteboard::general().string(), c.link);
    ASSERT_EQ(alertCount(), 1u);
    EXPECT_EQ(alert().title(), text("other_notice"));
    EXPECT_EQ(alert().message(), formatText(text("notice_link_copied"), {c.link}));
  }
  Presenter::shared().reset();
  // nav->top() is the last case's notice; 42 is none of the group tags.
  nav->top()->invoke("copyDialLink:", 42);
  EXPECT_EQ(alertCount(), 0u) << "a tag that names no group does nothing";
}

}  // namespace
}  // namespace dialbridge
