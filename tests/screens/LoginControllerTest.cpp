/*
 * Tests the login screen through the shared screen harness. Each test pushes a LoginController on
 * a fresh navigation stack, types into its fields, invokes actions by selector name, and answers
 * the recorded HTTP exchange. The tests cover refusal of empty fields before sending, the login
 * request's fields and password digest, the notice for each reply, and remembering accounts in
 * MAccountManager. They also cover the account drop-down's sizing, filling and deletion, and
 * dropping a reply that arrives after the screen has closed.
 */
#include "ScreenTest.h"
#include "conference/LoginController.h"
#include "conference/MeetListController.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/LoginModel.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

class LoginControllerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
  }

  MAccountManager& accounts() { return MAccountManager::shareStance(); }

  LoginController& open() {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    nav->push(std::make_shared<LoginController>());
    // The cast relies on the just-pushed LoginController being on top; the reference stays valid
    // while nav holds the stack.
    return *static_cast<LoginController*>(nav->top());
  }

  // Each call builds a new stack through open(), so nav is replaced and the previous stack is
  // dropped.
  LoginController& loginWith(const std::string& account, const std::string& password) {
    LoginController& screen = open();
    screen.setText("tfUser", account);
    screen.setText("tfPassword", password);
    screen.invoke("login:");
    return screen;
  }

  std::unique_ptr<NavigationController> nav;
};

// An empty account gives login_note1 and an empty password gives login_note2; neither sends a
// request.
TEST_F(LoginControllerTest, EmptyFieldsAreRefusedBeforeSending) {
  loginWith("", "pw");
  expectNotice("login_note1");
  Presenter::shared().reset();
  loginWith("host", "");
  expectNotice("login_note2");
  EXPECT_EQ(http.count(), 0u);
}

TEST_F(LoginControllerTest, LoginSendsTheDigestWithoutATag) {
  LoginController& screen = loginWith("host", "host123");
  ASSERT_EQ(http.count(), 1u);
  const HttpExchange& sent = http.last();
  EXPECT_EQ(sent.tag(), 0);
  EXPECT_DOUBLE_EQ(sent.request().timeoutSeconds, 20.0);
  EXPECT_EQ(field(sent, "command"), "Command_TORVAN_LoginAuthen");
  EXPECT_EQ(field(sent, "loginId"), "host");
  EXPECT_EQ(field(sent, "language"), "zh_CN");
  // The digest is recomputed from the account, the password and the timestamp sent in the same
  // request.
  EXPECT_EQ(field(sent, "password"), LoginModel::passwordDigest("host", "host123", field(sent, "timestamp")));
  EXPECT_TRUE(screen.waitView()->isShown());
  // While the wait view is up, a second login: sends nothing.
  screen.invoke("login:");
  EXPECT_EQ(http.count(), 1u) << "one login at a time";
}

TEST_F(LoginControllerTest, RepliesShowTheirNotices) {
  struct Case {
    const char* reply;  // nullptr: no reply
    const char* notice;
  };
  // A 001 result gives login_note4, a conf_emcee login gives login_note3, and a failed exchange
  // gives home_note7. In every case the wait view is hidden.
  for (Case c : {Case{R"({"result":"001"})", "login_note4"},
                 Case{R"({"result":"000","loginType":"conf_emcee"})", "login_note3"}, Case{nullptr, "home_note7"}}) {
    SCOPED_TRACE(c.notice);
    Presenter::shared().reset();
    LoginController& screen = loginWith("host", "host123");
    if (c.reply) {
      http.respondToLast(c.reply);
    } else {
      http.failLast();
    }
    EXPECT_FALSE(screen.waitView()->isShown());
    expectNotice(c.notice);
  }
  EXPECT_EQ(accounts().count(), 0u);
}

// An account login opens MeetListController, which sends QueryConfList. The account is stored
// after waitForSave: without the remember toggle its password is empty, with it the password is
// kept.
TEST_F(LoginControllerTest, AnAccountLoginIsRememberedWithThePasswordOnlyWhenAsked) {
  LoginController& screen = loginWith("host", "host123");
  http.respondToLast(R"({"result":"000","loginType":"account"})");
  auto* list = dynamic_cast<MeetListController*>(nav->top());
  ASSERT_NE(list, nullptr) << "the host's running conferences open";
  EXPECT_EQ(list->strAccount, "host");
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryConfList");
  list->waitForSave();
  ASSERT_EQ(accounts().count(), 1u);
  EXPECT_EQ(accounts().mAccounts()[0], (MAccountModel{"host", ""}));

  Presenter::shared().reset();
  nav->pop();  // back on the login screen, which shows the remembered account without a password
  screen.setText("tfPassword", "host123");
  screen.invoke("savePassword:");
  EXPECT_TRUE(screen.isSavePassword());
  EXPECT_EQ(screen.btRemember.imageName, "phoneSelectH.png");
  screen.invoke("login:");
  http.respondToLast(R"({"result":"000","loginType":"account"})");
  dynamic_cast<MeetListController&>(*nav->top()).waitForSave();
  EXPECT_EQ(accounts().mAccounts()[0], (MAccountModel{"host", "host123"}));
}

// The most recently added account fills the fields. Adding "old" again makes it the latest, so the
// second screen shows it with no password and the remember toggle off.
TEST_F(LoginControllerTest, AppearingFillsInTheLatestAccount) {
  accounts().addAccountAccount("old", "");
  accounts().addAccountAccount("host", "host123");
  LoginController& screen = open();
  EXPECT_EQ(screen.tfUser.text, "host");
  EXPECT_EQ(screen.tfPassword.text, "host123");
  EXPECT_TRUE(screen.isSavePassword());
  EXPECT_EQ(screen.btRemember.imageName, "phoneSelectH.png");
  EXPECT_EQ(screen.tfUser.placeholder, text("login_input_account"));
  EXPECT_EQ(screen.lbTitle.text, text("home_btn_login"));

  accounts().addAccountAccount("old", "");
  LoginController& other = open();
  EXPECT_EQ(other.tfUser.text, "old");
  EXPECT_EQ(other.tfPassword.text, "");
  EXPECT_FALSE(other.isSavePassword());
  EXPECT_EQ(other.btRemember.imageName, "phoneSelectN.png");

  // clearInput: empties the account and hides btClear; typing shows btClear again.
  other.invoke("clearInput:");
  EXPECT_EQ(other.tfUser.text, "");
  EXPECT_TRUE(other.btClear.hidden);
  other.setText("tfUser", "h");
  EXPECT_FALSE(other.btClear.hidden);
}

// Newest accounts come first, so "first" is row 0 and "second" row 1. Each row is 50 points tall,
// and the open and close animations finish within 0.3 s.
TEST_F(LoginControllerTest, DropDownOpensFillsAndDeletes) {
  accounts().addAccountAccount("second", "pw2");
  accounts().addAccountAccount("first", "");
  LoginController& screen = open();
  ASSERT_EQ(screen.tbAccountView.dataSource->numberOfRows(screen.tbAccountView, 0), 2);
  EXPECT_EQ(screen.tbAccountView.dataSource->rowContent(screen.tbAccountView, 0, 1)["text"], "second");

  screen.invoke("showAccountView:");
  EXPECT_FALSE(screen.tbAccountView.hidden);
  EXPECT_DOUBLE_EQ(screen.tbAccountView.height, 100) << "as tall as its two rows";
  EXPECT_FALSE(screen.tbAccountView.scrollEnabled);
  home.loop().advance(0.3);
  EXPECT_TRUE(screen.isShowView());
  EXPECT_EQ(screen.btShow.imageName, "row_top.png");

  screen.tableSelectRow("tbAccountView", 0, 1);
  EXPECT_EQ(screen.tfUser.text, "second");
  EXPECT_EQ(screen.tfPassword.text, "pw2");
  home.loop().advance(0.3);
  EXPECT_FALSE(screen.isShowView());
  EXPECT_TRUE(screen.tbAccountView.hidden);
  EXPECT_EQ(screen.btShow.imageName, "row_bottom.png");

  // Deleting row 0 removes "first" from the stored accounts.
  EXPECT_TRUE(screen.tableDeleteRow("tbAccountView", 0, 0));
  ASSERT_EQ(accounts().count(), 1u);
  EXPECT_EQ(accounts().mAccounts()[0].strAccount, "second");
}

// The open drop-down is as tall as its rows, up to five, and scrolls beyond; deleting rows
// shrinks it, deleting the last closes it.
TEST_F(LoginControllerTest, DropDownIsSizedToItsRows) {
  for (int i = 0; i < 7; ++i) accounts().addAccountAccount("host" + std::to_string(i), "");
  LoginController& screen = open();
  screen.invoke("showAccountView:");
  home.loop().advance(0.3);
  EXPECT_DOUBLE_EQ(screen.tbAccountView.height, 250);
  EXPECT_TRUE(screen.tbAccountView.scrollEnabled);
  // Seven rows are capped at five, giving 250. Each deletion then leaves 6, 5, 4, 3, 2 and 1 rows,
  // and scrolling is on only above five.
  for (double height : {250.0, 250.0, 200.0, 150.0, 100.0, 50.0}) {
    ASSERT_TRUE(screen.tableDeleteRow("tbAccountView", 0, 0));
    EXPECT_DOUBLE_EQ(screen.tbAccountView.height, height) << accounts().count() << " rows";
    EXPECT_EQ(screen.tbAccountView.scrollEnabled, accounts().count() > 5);
  }
  ASSERT_TRUE(screen.tableDeleteRow("tbAccountView", 0, 0));
  EXPECT_DOUBLE_EQ(screen.tbAccountView.height, 0);
  home.loop().advance(0.3);
  EXPECT_TRUE(screen.tbAccountView.hidden);
  EXPECT_FALSE(screen.isShowView());
}

// back: pops to the root and the screen is destroyed. The late 001 reply then raises no alert.
TEST_F(LoginControllerTest, BackClosesTheScreenAndALateReplyIsDropped) {
  LoginController& screen = loginWith("host", "host123");
  std::weak_ptr<ViewController> weak = nav->viewControllers().back();
  screen.invoke("back:");
  EXPECT_EQ(nav->count(), 1);
  EXPECT_TRUE(weak.expired());
  http.respondToLast(R"({"result":"001"})");
  home.loop().runPending();
  EXPECT_EQ(alertCount(), 0u);
}

}  // namespace
}  // namespace dialbridge
