/*
 * Exercises HomeController, the screen that lists join and create meeting codes and enters
 * conferences, through the screen-test fixture: requests are recorded in http and answered by the
 * test, alerts and action sheets are answered through Presenter, and phone records dialled numbers
 * and call state. Each test stores its codes in MCodeManager before open() builds the screen. A
 * join code sends one enter request and dials the access number on success; a create code is
 * checked first, and a chairperson reply opens a menu of call-back, dial-in and live control.
 * Other tests cover the return to a connected call, the row menus, tabs and table heights,
 * resuming phone verification and the one-time introduction.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "ScreenTest.h"
#include "app/ServiceConstants.h"
#include "booking/CreateMCodeController.h"
#include "conference/HomeController.h"
#include "conference/LoginController.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/LoginModel.h"
#include "platform/Analytics.h"
#include "platform/Files.h"
#include "platform/NotificationCenter.h"
#include "platform/Telephony.h"
#include "platform/ui/TextFormat.h"
#include "screens/verification/VenderViewController.h"
#include "unity/InputProtect.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The access number that entry dials and that call-back sends.
constexpr char kAccess[] = "4008190077";
constexpr char kPhone[] = "13900139000";

class HomeControllerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    // With an empty probe URL the probe goes to the gateway's own /probe path, as the
    // connected-call test checks.
    ProbeHost::setUrl("");
    settings().set("accessCode", kAccess);
    settings().set("telephone", kPhone);
    // Marks the introduction as already seen, so it does not cover the screen; the introduction
    // test removes this key.
    settings().set("Introduce_home", "YES");
  }

  MCodeManager& codes() { return MCodeManager::shareStance(); }

  // The home screen as the root of a stack.
  HomeController& open() {
    nav = std::make_unique<NavigationController>(std::make_shared<HomeController>());
    // Runs the work the screen queued while loading, such as pushing a resumed verification,
    // before the test looks at the stack.
    home.loop().runPending();
    // Read from root() because a resumed verification may already be on top.
    return *static_cast<HomeController*>(nav->root());
  }

  void becomeActive() { NotificationCenter::defaultCenter().post(service::kNotiAppBecomeActive); }

  // Enters with the selected create code and answers the check with the chairperson role.
  void openChairpersonMenu(HomeController& screen) {
    // On the create tab the check request goes out first; the conf_emcee login type in the reply
    // is what raises the chairperson menu.
    screen.invoke("changeCodeType:", HomeController::kTabCreate);
    screen.invoke("createMeeting:");
    ASSERT_EQ(http.last().tag(), HomeController::kTagCheckCode);
    http.respondToLast(R"({"result":"000","loginType":"conf_emcee"})");
    ASSERT_NE(Presenter::shared().topActionSheet(), nullptr);
  }

  std::unique_ptr<NavigationController> nav;
};

TEST_F(HomeControllerTest, EnteringWithAnEmptyListOnlyShowsTheNotice) {
  HomeController& screen = open();
  // With no join codes the placeholder shows in place of the table, and entering only raises
  // home_note0.
  EXPECT_FALSE(screen.ivJoinEmpty.hidden);
  EXPECT_TRUE(screen.tbJoin.hidden);
  screen.invoke("createMeeting:");
  expectNotice("home_note0");
  EXPECT_EQ(http.count(), 0u);
}

TEST_F(HomeControllerTest, JoinCodeWithoutPasswordAsksForItAndSendsItEnciphered) {
  codes().addMeetingCode("80001", "", "", 0);
  HomeController& screen = open();
  screen.invoke("createMeeting:");

  // The prompt comes before any request because the stored code has an empty password.
  AlertView& prompt = alert();
  EXPECT_EQ(prompt.tag(), HomeController::kAlertPassword);
  EXPECT_EQ(prompt.message(), text("home_note2"));
  EXPECT_EQ(prompt.buttonTitles(), (std::vector<std::string>{text("other_cancel"), text("other_confirm")}));
  EXPECT_TRUE(prompt.textField().secure);
  EXPECT_EQ(prompt.textField().tag, HomeController::kPasswordField);
  EXPECT_EQ(prompt.textField().placeholder, text("login_input_pw"));
  EXPECT_EQ(http.count(), 0u);

  Presenter::shared().typeIntoAlert("5678");
  Presenter::shared().answerAlert(1);
  ASSERT_EQ(http.count(), 1u);
  const HttpExchange& sent = http.last();
  EXPECT_EQ(sent.tag(), HomeController::kTagEnterConf);
  EXPECT_EQ(sent.request().url, "http://gateway.test/confmobilegw/mobile.do");
  EXPECT_DOUBLE_EQ(sent.request().timeoutSeconds, 20.0);
  EXPECT_EQ(field(sent, "command"), "Command_TORVAN_OneKeyEnterConf");
  EXPECT_EQ(field(sent, "conferenceId"), "80001");
  EXPECT_EQ(field(sent, "telephone"), kPhone);
  EXPECT_EQ(field(sent, "language"), "zh_CN");
  const MCodeModel& record = *codes().MJoinCodes()[0];
  // The typed password is kept on the code, but the request carries mPassword, its stored
  // enciphered form, not the clear text.
  EXPECT_EQ(record.getThePassword(), "5678") << "the password stays on the code in memory";
  EXPECT_EQ(field(sent, "password"), record.mPassword) << "sent in its stored, enciphered form";
  EXPECT_TRUE(screen.waitView()->isShown());

  http.respondToLast(R"({"result":"000"})");
  EXPECT_FALSE(screen.waitView()->isShown());
  // A successful join entry dials the access number as a tel: URL and leaves request control off.
  EXPECT_EQ(phone.dialled(), std::vector<std::string>{std::string("tel:") + kAccess});
  EXPECT_FALSE(screen.isRequestControl());

  // A join code offers no control on return, even with a connected call.
  phone.setCall(CallState::Connected);
  // With request control off, a return to the app during a connected call sends no probe.
  becomeActive();
  EXPECT_EQ(http.count(), 1u);
}

TEST_F(HomeControllerTest, CancellingThePasswordPromptSendsNothing) {
  codes().addMeetingCode("80001", "", "", 0);
  HomeController& screen = open();
  screen.invoke("createMeeting:");
  // Button 0 is cancel: nothing is sent and no follow-up alert is left on screen.
  Presenter::shared().answerAlert(0);
  EXPECT_EQ(http.count(), 0u);
  EXPECT_EQ(alertCount(), 0u);
}

TEST_F(HomeControllerTest, RepliesAndTransportFailuresShowTheirNotices) {
  struct Case {
    const char* name;
    int codeType;
    const char* reply;  // nullptr: no reply at all
    const char* notice;
  };
  // Each case resets the code list, presenter and request log and opens a new screen, so no
  // outcome carries over. Code type 0 enters on the join tab with an enter request, type 1 on the
  // create tab with a check. A null reply fails the transport instead of answering; an HTML error
  // page is read as a refused entry (home_note17), not as a missing reply (home_note7).
  for (const Case& c :
       {Case{"entry refused", 0, R"({"result":"999"})", "home_note17"},
        Case{"entry without reply", 0, nullptr, "home_note7"},
        Case{"not a chairperson code", 1, R"({"result":"000","loginType":"conf_general"})", "home_note12"},
        Case{"check without reply", 1, nullptr, "home_note7"},
        Case{"a proxy's error page", 0, "<html>502</html>", "home_note17"}}) {
    SCOPED_TRACE(c.name);
    MCodeManager::resetShared();
    codes().addMeetingCode("80001", "5678", "", c.codeType);
    Presenter::shared().reset();
    http.clear();
    HomeController& screen = open();
    screen.invoke("changeCodeType:", c.codeType == 0 ? HomeController::kTabJoin : HomeController::kTabCreate);
    screen.invoke("createMeeting:");
    ASSERT_EQ(http.count(), 1u);
    if (c.reply) {
      http.respondToLast(c.reply);
    } else {
      http.failLast();
    }
    expectNotice(c.notice);
    // Every failure leaves no menu, a hidden wait view and no dial.
    EXPECT_EQ(Presenter::shared().topActionSheet(), nullptr);
    EXPECT_FALSE(screen.waitView()->isShown());
    EXPECT_TRUE(phone.dialled().empty());
  }
}

TEST_F(HomeControllerTest, ChairpersonCheckSendsTheDigestAndAWrongPasswordFeedsTheGuard) {
  codes().addMeetingCode("90001", "1234", "", 1);
  HomeController& screen = open();
  screen.invoke("changeCodeType:", HomeController::kTabCreate);
  screen.invoke("createMeeting:");
  const HttpExchange& sent = http.last();
  EXPECT_EQ(sent.tag(), HomeController::kTagCheckCode);
  EXPECT_EQ(field(sent, "command"), "Command_TORVAN_LoginAuthen");
  EXPECT_EQ(field(sent, "loginId"), "90001");
  EXPECT_EQ(field(sent, "language"), "zh_CN");
  // The password field is a digest of code, password and the request's own timestamp, so the
  // expected value is recomputed from the timestamp that was sent.
  EXPECT_EQ(field(sent, "password"), LoginModel::passwordDigest("90001", "1234", field(sent, "timestamp")));

  http.respondToLast(R"({"result":"001"})");
  // The reply with result "001" counts one input in the screen's input guard, and the warning is
  // home_note15 formatted with 4.
  EXPECT_EQ(screen.inputProtect()->currentInput(), 1);
  EXPECT_EQ(alert().message(), formatText(text("home_note15"), 4));
  EXPECT_EQ(Presenter::shared().topActionSheet(), nullptr);

  // The guard warns but does not block the next attempt.
  Presenter::shared().answerAlert(0);
  screen.invoke("createMeeting:");
  EXPECT_EQ(http.count(), 2u);
  EXPECT_EQ(field(http.last(), "password"),
            LoginModel::passwordDigest("90001", "1234", field(http.last(), "timestamp")))
      << "the clear password is set again before every send";
}

TEST_F(HomeControllerTest, ChairpersonMenuOffersCallBackDialInAndControl) {
  codes().addMeetingCode("90001", "1234", "", 1);
  HomeController& screen = open();
  openChairpersonMenu(screen);
  ActionSheet& menu = sheet();
  EXPECT_EQ(menu.tag(), HomeController::kMenuChairperson);
  EXPECT_EQ(menu.title(), text("home_note8"));
  EXPECT_EQ(menu.buttonTitles(), (std::vector<std::string>{text("home_note9"), text("home_note10"), text("home_note11"),
                                                           text("other_cancel")}));
  // Cancel is the fourth title, at index 3.
  EXPECT_EQ(menu.cancelButtonIndex(), 3);
  // Reads the analytics log, or "" when it cannot be read; showing the menu writes the page start,
  // and only an answer writes the page end.
  auto journal = [] { return Files::read(Analytics::logFile()).value_or(""); };
  EXPECT_THAT(journal(), HasSubstr(R"("type":"pageBegin","page":"会议召集页面")"));
  EXPECT_THAT(journal(), Not(HasSubstr(R"("type":"pageEnd","page":"会议召集页面")")));

  // Call-back.
  Presenter::shared().answerActionSheet(0);
  const HttpExchange& callBack = http.last();
  // The call-back request takes the access number from settings, the bound telephone and the
  // selected code.
  EXPECT_EQ(callBack.tag(), HomeController::kTagCallBack);
  EXPECT_EQ(field(callBack, "command"), "Command_TORVAN_OutboundNotify");
  EXPECT_EQ(field(callBack, "accessCode"), kAccess);
  EXPECT_EQ(field(callBack, "telephone"), kPhone);
  EXPECT_EQ(field(callBack, "conferenceId"), "90001");
  EXPECT_TRUE(screen.waitView()->isShown());
  EXPECT_THAT(journal(), HasSubstr(R"("type":"pageEnd","page":"会议召集页面")")) << "any answer ends the page";
  http.respondToLast(R"({"result":"000"})");
  expectNotice("home_note13");
  // A successful call-back raises home_note13 under kAlertCallBack and turns request control on,
  // while nothing is dialled locally.
  EXPECT_EQ(alert().tag(), HomeController::kAlertCallBack);
  EXPECT_TRUE(screen.isRequestControl());
  EXPECT_TRUE(phone.dialled().empty()) << "the service calls the phone";

  // A refused call-back.
  Presenter::shared().reset();
  openChairpersonMenu(screen);
  Presenter::shared().answerActionSheet(0);
  // A refused call-back raises home_note18 in place of the success notice.
  http.respondToLast(R"({"result":"999"})");
  expectNotice("home_note18");

  // Dial-in with the chairperson code.
  Presenter::shared().reset();
  openChairpersonMenu(screen);
  Presenter::shared().answerActionSheet(1);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OneKeyEnterConf");
  EXPECT_EQ(field(http.last(), "conferenceId"), "90001");
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(phone.dialled(), std::vector<std::string>{std::string("tel:") + kAccess});

  // Control opens live control for the code; cancel does nothing.
  Presenter::shared().reset();
  openChairpersonMenu(screen);
  // Counted before control is chosen: control itself sends nothing, so the one extra request seen
  // later is the check sent when the menu is opened again.
  std::size_t sent = http.count();
  Presenter::shared().answerActionSheet(2);
  auto* control = dynamic_cast<MeetingController*>(nav->top());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->strCode, "90001");
  nav->pop();
  Presenter::shared().reset();
  openChairpersonMenu(screen);
  Presenter::shared().answerActionSheet(3);
  EXPECT_EQ(http.count(), sent + 1);
  EXPECT_EQ(alertCount(), 0u);
}

TEST_F(HomeControllerTest, ReturningDuringAConnectedCallProbesOnceAndOffersControl) {
  codes().addMeetingCode("90001", "1234", "", 1);
  HomeController& screen = open();
  openChairpersonMenu(screen);
  // A successful dial-in also turns request control on for the next return to the app.
  Presenter::shared().answerActionSheet(1);
  http.respondToLast(R"({"result":"000"})");
  ASSERT_TRUE(screen.isRequestControl());
  std::size_t sent = http.count();

  // No call, or a call still dialling: nothing.
  becomeActive();
  phone.setCall(CallState::Dialing);
  becomeActive();
  EXPECT_EQ(http.count(), sent);

  phone.setCall(CallState::Connected);
  becomeActive();
  ASSERT_EQ(http.count(), sent + 1);
  const HttpExchange& probe = http.last();
  EXPECT_EQ(probe.tag(), HomeController::kTagProbe);
  EXPECT_EQ(probe.request().url, "http://gateway.test/probe");
  EXPECT_EQ(probe.request().body, "");
  EXPECT_DOUBLE_EQ(probe.request().timeoutSeconds, 5.0);
  // Request control is switched off as the probe is sent, which is why a second return sends
  // nothing more.
  EXPECT_FALSE(screen.isRequestControl());
  EXPECT_FALSE(screen.waitView()->isShown());

  becomeActive();
  EXPECT_EQ(http.count(), sent + 1) << "a second return sends nothing more";

  // A 204 reply with an empty body counts as a working data network and leads to the question
  // about opening control.
  http.respondToLast("", 204);
  AlertView& question = alert();
  EXPECT_EQ(question.tag(), HomeController::kAlertOpenControl);
  EXPECT_EQ(question.message(), text("home_note14"));
  EXPECT_EQ(question.buttonTitles(), (std::vector<std::string>{text("other_cancel"), text("other_enter")}));
  // Button 1 enters: MeetingController is pushed for the chairperson code.
  Presenter::shared().answerAlert(1);
  auto* control = dynamic_cast<MeetingController*>(nav->top());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->strCode, "90001");
}

// While a call is connected the home screen offers the way back to it.
TEST_F(HomeControllerTest, AConnectedCallShowsTheBarBackToIt) {
  HomeController& screen = open();
  EXPECT_TRUE(screen.btnInCall.hidden);
  EXPECT_EQ(screen.btnInCall.title, text("home_btn_incall"));
  // The bar follows each state change at once and shows only while a call is connected.
  for (auto [state, shown] : {std::pair{CallState::Dialing, false}, std::pair{CallState::Connected, true},
                              std::pair{CallState::Disconnected, false}, std::pair{CallState::Incoming, false}}) {
    SCOPED_TRACE(static_cast<int>(state));
    phone.setCall(state);
    EXPECT_EQ(screen.btnInCall.hidden, !shown);
  }
  phone.setCall(CallState::Connected);
  screen.invoke("returnToCall:");
  // Returning asks the telephony layer to show the call, exactly once.
  EXPECT_EQ(phone.callShown(), 1);

  // Calls that end without a word are read again when the app becomes active.
  phone.clear();
  EXPECT_FALSE(screen.btnInCall.hidden);
  becomeActive();
  EXPECT_TRUE(screen.btnInCall.hidden);
}

TEST_F(HomeControllerTest, AProbeWithoutAnswerSaysTheDataNetworkIsDown) {
  codes().addMeetingCode("90001", "1234", "", 1);
  // A set probe URL takes the place of the gateway's /probe path; a probe that fails raises
  // home_note6 and leaves control off.
  ProbeHost::setUrl("http://probe.test/generate_204");
  HomeController& screen = open();
  openChairpersonMenu(screen);
  Presenter::shared().answerActionSheet(0);
  http.respondToLast(R"({"result":"000"})");
  Presenter::shared().reset();
  phone.setCall(CallState::Connected);
  becomeActive();
  EXPECT_EQ(http.last().request().url, "http://probe.test/generate_204");
  http.failLast();
  expectNotice("home_note6");
  EXPECT_FALSE(screen.isRequestControl());
}

TEST_F(HomeControllerTest, RowMenuEntersEditsAndDeletes) {
  codes().addMeetingCode("333", "3", "", 0);
  codes().addMeetingCode("222", "2", "", 0);
  // Each new code goes to the front of the list.
  codes().addMeetingCode("111", "1", "", 0);  // list: 111 222 333
  HomeController& screen = open();
  // On opening, the first row is the selected one.
  EXPECT_EQ(screen.tbJoin.dataSource->rowContent(screen.tbJoin, 0, 0)["selected"], true);

  // Tapping a row moves the selection to that code and opens the row menu, tag 1, titled with that
  // code.
  screen.tableSelectRow("tbJoin", 0, 1);
  EXPECT_EQ(screen.joinSelect(), 1);
  EXPECT_FALSE(codes().MJoinCodes()[0]->isSelected);
  EXPECT_TRUE(codes().MJoinCodes()[1]->isSelected);
  ActionSheet& menu = sheet();
  EXPECT_EQ(menu.tag(), 1);
  EXPECT_EQ(menu.title(), formatText(text("home_note4"), {"222"}));
  EXPECT_EQ(menu.buttonTitles(), (std::vector<std::string>{text("home_note3"), text("other_edit"), text("other_del"),
                                                           text("other_cancel")}));

  // Enter: the entry decision for the code just selected.
  Presenter::shared().answerActionSheet(0);
  // Enter goes through the same entry decision, for the code just selected.
  EXPECT_EQ(field(http.last(), "conferenceId"), "222");
  http.respondToLast(R"({"result":"000"})");

  // Edit opens the code editor on that row.
  screen.tableSelectRow("tbJoin", 0, 2);
  Presenter::shared().answerActionSheet(1);
  auto* edit = dynamic_cast<CreateMCodeController*>(nav->top());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->codeType, 0);
  // operType is 1 when editing a row, against 0 when adding, and index is the tapped row.
  EXPECT_EQ(edit->operType, 1);
  EXPECT_EQ(edit->index, 2);
  edit->invoke("back:");

  // Delete asks first; the first remaining code becomes the selection.
  screen.tableSelectRow("tbJoin", 0, 0);
  Presenter::shared().answerActionSheet(2);
  EXPECT_EQ(alert().tag(), HomeController::kAlertDelete);
  EXPECT_EQ(alert().message(), text("home_note5"));
  // Button 0 of the confirmation cancels the delete.
  Presenter::shared().answerAlert(0);
  EXPECT_EQ(codes().MJoinCodes().size(), 3u) << "cancel keeps the code";
  screen.tableSelectRow("tbJoin", 0, 0);
  Presenter::shared().answerActionSheet(2);
  Presenter::shared().answerAlert(1);
  ASSERT_EQ(codes().MJoinCodes().size(), 2u);
  EXPECT_EQ(codes().MJoinCodes()[0]->mCode, "222");
  // After 111 at row 0 is deleted, 222 moves to row 0 and becomes the selection.
  EXPECT_EQ(screen.joinSelect(), 0);
  EXPECT_TRUE(codes().MJoinCodes()[0]->isSelected);
  EXPECT_EQ(screen.tbJoin.dataSource->numberOfRows(screen.tbJoin, 0), 2);
}

TEST_F(HomeControllerTest, DeletingTheOnlyCodeShowsThePlaceholder) {
  codes().addMeetingCode("111", "1", "", 0);
  HomeController& screen = open();
  screen.tableSelectRow("tbJoin", 0, 0);
  Presenter::shared().answerActionSheet(2);
  Presenter::shared().answerAlert(1);
  EXPECT_TRUE(codes().MJoinCodes().empty());
  // An empty list leaves the selection at -1, and entering again only raises home_note0.
  EXPECT_EQ(screen.joinSelect(), -1);
  EXPECT_TRUE(screen.tbJoin.hidden);
  EXPECT_FALSE(screen.ivJoinEmpty.hidden);
  screen.invoke("createMeeting:");
  expectNotice("home_note0");
}

TEST_F(HomeControllerTest, ADeleteConfirmedForACodeNoLongerListedDoesNothing) {
  codes().addMeetingCode("222", "2", "", 0);
  codes().addMeetingCode("111", "1", "", 0);
  HomeController& screen = open();
  screen.tableSelectRow("tbJoin", 0, 1);  // 222
  Presenter::shared().answerActionSheet(2);
  // Meanwhile the list changes: 222 goes, and a new code takes the rows' places.
  codes().deleteMeetingCode(1, 0);
  codes().addMeetingCode("000", "0", "", 0);
  // The confirmed delete goes by the code 222 taken when the menu opened, not by its row: row 1
  // now holds 111, yet both 000 and 111 remain.
  Presenter::shared().answerAlert(1);
  ASSERT_EQ(codes().MJoinCodes().size(), 2u);
  EXPECT_EQ(codes().MJoinCodes()[0]->mCode, "000");
  EXPECT_EQ(codes().MJoinCodes()[1]->mCode, "111");
}

TEST_F(HomeControllerTest, AddingACodeSelectsItOnReturn) {
  codes().addMeetingCode("222", "2", "", 1);
  codes().addMeetingCode("111", "1", "", 1);
  codes().setIsUpdated(false);
  HomeController& screen = open();
  screen.invoke("changeCodeType:", HomeController::kTabCreate);
  // A create row is selected and its menu dismissed, so that the new code must take the selection
  // from row 1.
  screen.tableSelectRow("tbCreate", 0, 1);
  Presenter::shared().reset();

  screen.invoke("createMeetingCode:");
  EXPECT_THAT(Files::read(Analytics::logFile()).value_or(""), HasSubstr("UM_NOTIFICATION_ADDMEETINGNUM"));
  auto* create = dynamic_cast<CreateMCodeController*>(nav->top());
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->codeType, 1);
  EXPECT_EQ(create->operType, 0);
  create->setText("tfCode", "333");
  create->setText("tfPw", "3");
  create->invoke("saveTheCode:");
  // Answering the save confirmation returns to the home screen.
  Presenter::shared().answerAlert(0);
  ASSERT_EQ(nav->top(), &screen);

  // The new code 333 is first in the list and is the only selected code.
  EXPECT_EQ(screen.createSelect(), 0);
  EXPECT_FALSE(codes().isUpdated());
  const auto& list = codes().MCreateCodes();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->mCode, "333");
  EXPECT_TRUE(list[0]->isSelected);
  EXPECT_FALSE(list[1]->isSelected);
  EXPECT_FALSE(list[2]->isSelected);
}

TEST_F(HomeControllerTest, TabsSwipesAndTableHeights) {
  // Seven create codes and three join codes: the three join rows fit in 150 without scrolling,
  // while the seven create rows are held to 315 and scroll.
  for (int i = 0; i < 7; ++i) codes().addMeetingCode(std::to_string(i), "1", "", 1);
  for (int i = 0; i < 3; ++i) codes().addMeetingCode(std::to_string(i), "1", "", 0);
  HomeController& screen = open();
  EXPECT_EQ(screen.codeType(), 0);
  EXPECT_TRUE(screen.btnJoin.selected);
  EXPECT_DOUBLE_EQ(screen.tbJoin.height, 150);
  EXPECT_FALSE(screen.tbJoin.scrollEnabled);
  EXPECT_DOUBLE_EQ(screen.tbCreate.height, 315);
  EXPECT_TRUE(screen.tbCreate.scrollEnabled);

  screen.invoke("changeCodeType:", HomeController::kTabCreate);
  EXPECT_EQ(screen.codeType(), 1);
  EXPECT_EQ(screen.vPages.tag, 1);
  EXPECT_TRUE(screen.btnCreate.selected);
  EXPECT_FALSE(screen.btnJoin.selected);
  // Page 5 does not exist, so the tab stays unchanged.
  screen.invoke("scrollViewDidEndDecelerating:", 5);
  EXPECT_EQ(screen.codeType(), 1) << "a page that is not there changes nothing";
  screen.invoke("scrollViewDidEndDecelerating:", 0);
  EXPECT_EQ(screen.codeType(), 0);

  // Taps on the page not shown are not taken.
  screen.tableSelectRow("tbCreate", 0, 2);
  EXPECT_EQ(Presenter::shared().topActionSheet(), nullptr);

  screen.setScreenHeight(480);
  // A 480-point screen shortens the create table from 315 to 265.
  EXPECT_DOUBLE_EQ(screen.tbCreate.height, 265);
}

TEST_F(HomeControllerTest, APendingVerificationIsResumedOnlyWithin299Seconds) {
  struct Case {
    double age;
    bool resumed;
  };
  // Each case writes a send time age seconds back (plus 0.75) with the verification keys. A
  // resumed case pushes VenderViewController over the hidden home screen with the stored phone and
  // serial and keeps VERIFY_IN; a lapsed case pushes nothing and sets VERIFY_IN to NO.
  for (Case c : {Case{200, true}, Case{299, true}, Case{300, false}}) {
    SCOPED_TRACE(c.age);
    char sentAt[64];
    std::snprintf(sentAt, sizeof sentAt, "%.6f", home.loop().now() - c.age + 0.75);
    settings().set("VERIFY_IN", "YES");
    settings().set("VERIFY_TIME", sentAt);
    settings().set("VERIFY_PHONE", kPhone);
    settings().set("VERIFY_SERIALID", "serial-42");
    open();
    if (c.resumed) {
      auto* vender = dynamic_cast<VenderViewController*>(nav->top());
      ASSERT_NE(vender, nullptr);
      EXPECT_EQ(nav->count(), 2);
      EXPECT_EQ(vender->viewType, 1);
      EXPECT_EQ(vender->phoneModel->telephone, kPhone);
      EXPECT_EQ(vender->phoneModel->respSerialId, "serial-42");
      EXPECT_FALSE(nav->root()->isVisible());
      EXPECT_EQ(settings().get("VERIFY_IN"), "YES");
    } else {
      EXPECT_EQ(nav->count(), 1);
      EXPECT_EQ(settings().get("VERIFY_IN"), "NO");
    }
  }
}

// Whole seconds are taken of the stored time only: with the clock between two seconds, a code
// sent 299 whole seconds ago (and a quarter) has lapsed half a second past the limit.
TEST_F(HomeControllerTest, APendingVerificationLapsesOnTheClockAsItIs) {
  // Moves the clock to half past a whole second; with now at 1000.5, for example, the stored
  // 701.25 is read as 701, so 299.5 seconds have passed and the code has lapsed.
  home.loop().advance(std::ceil(home.loop().now()) - home.loop().now() + 0.5);
  char sentAt[64];
  std::snprintf(sentAt, sizeof sentAt, "%.6f", std::floor(home.loop().now()) - 299 + 0.25);
  settings().set("VERIFY_IN", "YES");
  settings().set("VERIFY_TIME", sentAt);
  settings().set("VERIFY_PHONE", kPhone);
  open();
  EXPECT_EQ(nav->count(), 1);
  EXPECT_EQ(settings().get("VERIFY_IN"), "NO");
}

// Call-back sends the access number that dialling would use, the default one when unset.
TEST_F(HomeControllerTest, CallBackFallsBackToTheDefaultAccessNumber) {
  // Without an "accessCode" setting, call-back falls back to the default access number.
  settings().remove("accessCode");
  codes().addMeetingCode("90001", "1234", "", 1);
  HomeController& screen = open();
  openChairpersonMenu(screen);
  Presenter::shared().answerActionSheet(0);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OutboundNotify");
  EXPECT_EQ(field(http.last(), "accessCode"), service::kDefaultAccessNumber);
}

TEST_F(HomeControllerTest, IntroductionShowsOnceAndOtherButtonsOpenTheirScreens) {
  settings().remove("Introduce_home");
  HomeController& screen = open();
  // The first open shows the introduction with its English image and at once records
  // "Introduce_home" as YES, so the next open hides it.
  EXPECT_FALSE(screen.vIntroduce.hidden);
  EXPECT_EQ(screen.ivIntroduce0.imageName, "introduce_home0_en.png");
  EXPECT_EQ(settings().get("Introduce_home"), "YES");
  screen.invoke("hideIntroduce:");
  EXPECT_TRUE(screen.vIntroduce.hidden);
  EXPECT_EQ(screen.lbTitle.text, text("home_label"));
  EXPECT_EQ(screen.btnAdd.title, text("home_btn_add"));
  // open() builds a new stack, so the next lines fetch the screen again from the new root.
  EXPECT_TRUE(open().vIntroduce.hidden) << "shown once only";

  HomeController& again = *static_cast<HomeController*>(nav->root());
  again.invoke("openSet:");
  // Settings pushes a screen whose class name is SetViewController; after popping it, login pushes
  // LoginController.
  EXPECT_EQ(nav->top()->className(), "SetViewController");
  nav->pop();
  again.invoke("login:");
  EXPECT_NE(dynamic_cast<LoginController*>(nav->top()), nullptr);
}

}  // namespace
}  // namespace dialbridge
