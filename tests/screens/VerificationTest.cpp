/*
 * Drives the phone-binding screens through a fake gateway. The phone screen checks a number, asks
 * for a voice code and stores the pending verification in settings. The code screen then submits
 * the code, clears the pending flag and returns down the stack. Each test builds its own
 * navigation stack with plain screens under the screen being tested, so the return target can be
 * checked by counting screens. Replies are fed through the fake HTTP client after each action, and
 * notices are checked by their text key before they are answered.
 */
#include <cstdlib>

#include "ScreenTest.h"
#include "gateway/GatewayEndpoint.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

class VerificationTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    // Fixes the gateway base and stores a device identifier before any screen opens, so every test
    // starts from the same settings.
    settings().set("UUIDKEY", "0A1B2C3D-0000-4000-8000-000000000001");
  }

  // A stack of `below` plain screens with the phone screen on top.
  PhoneVenderViewController& openPhone(int below = 2) {
    // below counts the screens under the phone screen, root included. The default 2 gives the
    // root, one plain screen, then the phone screen.
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    for (int i = 1; i < below; ++i) nav->push(std::make_shared<test::RootScreen>());
    nav->push(std::make_shared<PhoneVenderViewController>());
    return *static_cast<PhoneVenderViewController*>(nav->top());
  }

  // Builds the code screen with a phone model whose number and serial the verify request must
  // carry back. The binding test uses viewType 0 for a screen opened from the phone screen and 1
  // for one opened from home.
  VenderViewController& openCode(int viewType, int below) {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    for (int i = 1; i < below; ++i) nav->push(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<VenderViewController>();
    screen->viewType = viewType;
    screen->phoneModel = std::make_shared<PhoneSetModel>();
    screen->phoneModel->telephone = "13900139000";
    screen->phoneModel->respSerialId = "serial-7";
    nav->push(screen);
    return *screen;
  }

  std::unique_ptr<NavigationController> nav;
};

TEST_F(VerificationTest, NumbersAreCheckedByLengthAndMobilePrefix) {
  struct Case {
    const char* number;
    bool accepted;
  };
  // An eleven-digit mobile number and an eight-digit number starting with 0 pass. Shorter,
  // ten-digit and empty input fail.
  for (Case c : {Case{"12345678", false}, Case{"1234567890", false}, Case{"13800138000", true}, Case{"01234567", true},
                 Case{"0123456", false}, Case{"1234567", false}, Case{"", false}}) {
    EXPECT_EQ(PhoneVenderViewController::isAcceptableNumber(c.number), c.accepted) << c.number;
  }

  PhoneVenderViewController& screen = openPhone();
  screen.setText("tfInput", "12345678");
  // A refused number stops at the notice, and no request reaches the fake client.
  screen.invoke("next:");
  expectNotice("phone_label_note2");
  EXPECT_EQ(http.count(), 0u);
}

TEST_F(VerificationTest, SendingTheNumberStoresThePendingVerificationAndOpensTheCodeScreen) {
  PhoneVenderViewController& screen = openPhone();
  EXPECT_TRUE(screen.tfInput.focused);
  EXPECT_EQ(screen.btnNext.title, text("other_next"));
  EXPECT_EQ(screen.lbNote1Red.text, "5 minutes");
  EXPECT_EQ(screen.lbNote1Red.tag, 25);
  screen.setText("tfInput", "13900139000");
  screen.invoke("next:");
  ASSERT_EQ(http.count(), 1u);
  // The tag lets the screen tell the distribute reply from others. The request asks for the code
  // by voice to bind a mobile number.
  EXPECT_EQ(http.last().tag(), PhoneVenderViewController::kTagDistribute);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_DistributeAuthCode");
  EXPECT_EQ(field(http.last(), "telephone"), "13900139000");
  EXPECT_EQ(field(http.last(), "serviceType"), "bindMobileNumber");
  EXPECT_EQ(field(http.last(), "distributeWay"), "voice");
  EXPECT_TRUE(screen.waitView()->isShown());

  // Result 000 hides the wait view and stores the pending verification: the number, the serial
  // from the reply, the in-progress flag and the send time.
  http.respondToLast(R"({"result":"000","respSerialId":"serial-9"})");
  EXPECT_FALSE(screen.waitView()->isShown());
  EXPECT_EQ(settings().get("VERIFY_PHONE"), "13900139000");
  EXPECT_EQ(settings().get("VERIFY_SERIALID"), "serial-9");
  EXPECT_EQ(settings().get("VERIFY_IN"), "YES");
  std::string sentAt = settings().get("VERIFY_TIME").value_or("");
  // The send time is kept as seconds with six decimals, the same length as the sample, and it
  // parses back to the loop clock.
  ASSERT_EQ(sentAt.size(), std::string("1765000000.000000").size()) << sentAt;
  EXPECT_DOUBLE_EQ(std::strtod(sentAt.c_str(), nullptr), home.loop().now());
  auto* code = dynamic_cast<VenderViewController*>(nav->top());
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->viewType, 0);
  // The code screen opened here is type 0 and shares the phone screen's model.
  EXPECT_EQ(code->phoneModel, screen.phoneModel());
  expectNotice("phone_label_note3");
}

TEST_F(VerificationTest, ARefusedOrUnansweredNumberStaysOnTheScreen) {
  PhoneVenderViewController& screen = openPhone();
  screen.setText("tfInput", "13900139000");
  screen.invoke("next:");
  // A non-zero result and a transport failure each show their own notice. Neither stores a pending
  // flag, and the phone screen stays on top.
  http.respondToLast(R"({"result":"999"})");
  expectNotice("meeting_note10");
  screen.invoke("next:");
  http.failLast();
  expectNotice("home_note7");
  EXPECT_FALSE(settings().get("VERIFY_IN"));
  EXPECT_EQ(nav->top(), &screen);
}

TEST_F(VerificationTest, SubmittingTheCodeEndsThePendingStateAndAWrongCodeMayBeRetried) {
  settings().set("VERIFY_IN", "YES");
  VenderViewController& screen = openCode(0, 3);
  // An empty code is caught before any request is sent.
  screen.invoke("vender:");
  expectNotice("vender_label_note1");
  EXPECT_EQ(http.count(), 0u);

  screen.setText("tfInput", "123456");
  screen.invoke("vender:");
  // The pending flag is cleared as soon as the code is sent, before any reply.
  EXPECT_EQ(settings().get("VERIFY_IN"), "NO");
  ASSERT_EQ(http.count(), 1u);
  EXPECT_EQ(http.last().tag(), VenderViewController::kTagVerify);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_VerifyAuthCode");
  EXPECT_EQ(field(http.last(), "distributeRespSerialId"), "serial-7");
  EXPECT_EQ(field(http.last(), "authCode"), "123456");
  EXPECT_EQ(field(http.last(), "telephone"), "13900139000");
  // Result 001 shows the wrong-code notice and stores no telephone. The screen then accepts
  // another try, and a failed one keeps it open.
  http.respondToLast(R"({"result":"001"})");
  expectNotice("phone_lable_note4");
  EXPECT_FALSE(settings().get("telephone"));

  screen.invoke("vender:");
  http.failLast();
  expectNotice("home_note7");
  EXPECT_EQ(nav->top(), &screen);
}

TEST_F(VerificationTest, BindingSucceedsAndReturnsToTheOpener) {
  struct Case {
    int viewType;
    int stackBelow;  // screens under the code screen
    int countAfter;
  };
  // From the phone screen: back to the screen that opened it (three from the top), or the
  // root on a shorter stack. From home: back one screen.
  for (Case c : {Case{0, 3, 2}, Case{0, 4, 3}, Case{0, 1, 1}, Case{1, 2, 2}}) {
    SCOPED_TRACE(std::to_string(c.viewType) + "/" + std::to_string(c.stackBelow));
    Presenter::shared().reset();
    settings().remove("telephone");
    VenderViewController& screen = openCode(c.viewType, c.stackBelow);
    screen.setText("tfInput", "123456");
    screen.invoke("vender:");
    http.respondToLast(R"({"result":"000"})");
    EXPECT_EQ(settings().get("telephone"), "13900139000");
    expectNotice("vender_label_note2");
    // The flag is set again after the reply, so the check below shows that answering the success
    // notice clears it by itself.
    settings().set("VERIFY_IN", "YES");
    // Answering the success notice is what leaves the code screen.
    Presenter::shared().answerAlert(0);
    EXPECT_EQ(settings().get("VERIFY_IN"), "NO");
    EXPECT_EQ(nav->count(), c.countAfter);
  }
}

TEST_F(VerificationTest, LeavingTheCodeScreenEndsThePendingVerification) {
  settings().set("VERIFY_IN", "YES");
  VenderViewController& screen = openCode(1, 1);
  EXPECT_EQ(screen.lbTitle.text, text("vender_label_title"));
  EXPECT_TRUE(screen.tfInput.focused);
  // back: clears the pending flag as well as popping, leaving only the root.
  screen.invoke("back:");
  EXPECT_EQ(settings().get("VERIFY_IN"), "NO");
  EXPECT_EQ(nav->count(), 1);
}

}  // namespace
}  // namespace dialbridge
