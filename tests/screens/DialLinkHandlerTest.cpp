// A tel: link opened with the app: the conference sheet and its three ways, and what any
// other number or a broken link gets.
#include "ScreenTest.h"
#include "booking/CreateMCodeController.h"
#include "conference/DialLinkHandler.h"
#include "conference/MCodeManager.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Pasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {
namespace {

// Drives DialLinkHandler with tel: links through the screen-test fixture, which records outgoing
// gateway requests in http and lets the test answer them. A link whose number carries a code after
// ",," opens a conference sheet; its call-back, dial-in and add-code choices are each checked by
// the request they send, the notice they raise or the screen they push. A plain number is only
// offered for copying, and a link that cannot be read gets a notice and nothing else.
// Presenter::shared().reset() between steps clears the shown sheet and alerts, so the next open
// starts from an empty presenter.
constexpr char kLink[] = "tel:+86-400-819-0000,,80001%23";

class DialLinkHandlerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    settings().set("telephone", "13800138077");
  }

  NavigationController nav{std::make_shared<test::RootScreen>()};
  DialLinkHandler links{nav};
};

TEST_F(DialLinkHandlerTest, AConferenceLinkOffersCallBackDialInAndAddingTheCode) {
  links.open(kLink);
  ASSERT_EQ(sheet().tag(), DialLinkHandler::kAlertConference);
  // The title pairs the code after the ",," pause with the number stripped of its dashes, giving
  // 80001 and +864008190000 for kLink.
  EXPECT_EQ(sheet().title(), formatText(text("link_title"), {"80001", "+864008190000"}));
  EXPECT_EQ(sheet().buttonTitle(DialLinkHandler::kCallBack), text("link_call_back"));

  // Call me back.
  sheet().answer(DialLinkHandler::kCallBack);
  // Call back sends exactly one request at once, carrying the link's code and the telephone bound
  // in SetUp.
  ASSERT_EQ(http.count(), 1u);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OutboundNotify");
  EXPECT_EQ(field(http.last(), "conferenceId"), "80001");
  EXPECT_EQ(field(http.last(), "telephone"), "13800138077");
  http.respondToLast(R"({"result":"000"})");
  expectNotice("home_note13");
  Presenter::shared().reset();

  // Dial in: a code kept with its password uses it; else the password is asked for.
  links.open(kLink);
  sheet().answer(DialLinkHandler::kDialIn);
  // No code 80001 is stored yet, so dial-in asks for the password before anything is sent.
  ASSERT_EQ(alert().tag(), DialLinkHandler::kAlertPassword);
  alert().textField().text = "5678";
  alert().answer(1);
  ASSERT_EQ(http.count(), 2u);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_OneKeyEnterConf");
  EXPECT_FALSE(field(http.last(), "password").empty());
  EXPECT_NE(field(http.last(), "password"), "5678") << "sent enciphered";
  http.respondToLast(R"({"result":"111"})");
  expectNotice("home_note17");
  Presenter::shared().reset();
  // With 80001 stored together with its password, the next dial-in skips the prompt and sends
  // straight away, making the third request.
  MCodeManager::shareStance().addMeetingCode("80001", "5678", "", 0);
  links.open(kLink);
  sheet().answer(DialLinkHandler::kDialIn);
  EXPECT_EQ(alertCount(), 0u) << "no question for a kept password";
  EXPECT_EQ(http.count(), 3u);

  // Add the code: the add-code screen, filled in.
  http.respondToLast(R"({"result":"111"})");
  Presenter::shared().reset();
  links.open(kLink);
  sheet().answer(DialLinkHandler::kAddCode);
  // The add-code choice pushes the code editor; a failed cast means some other screen ended up on
  // top of the stack.
  auto* add = dynamic_cast<CreateMCodeController*>(nav.top());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->tfCode.text, "80001");
  EXPECT_EQ(add->codeType, 0);
}

TEST_F(DialLinkHandlerTest, WithoutABoundPhoneNothingIsSent) {
  settings().remove("telephone");
  // Both sending choices check for a bound telephone before building a request, so each one only
  // raises link_no_phone.
  for (int choice : {DialLinkHandler::kCallBack, DialLinkHandler::kDialIn}) {
    links.open(kLink);
    sheet().answer(choice);
    expectNotice("link_no_phone");
    Presenter::shared().reset();
  }
  EXPECT_EQ(http.count(), 0u);
}

TEST_F(DialLinkHandlerTest, OtherNumbersAreOnlyCopiedAndBrokenLinksRefused) {
  links.open("tel:+1-201-555-0123;ext=12");
  ASSERT_EQ(alert().tag(), DialLinkHandler::kAlertNumber);
  // A number with no ",," code gets no conference sheet; the shown number drops its dashes but
  // keeps its ";ext=" suffix.
  EXPECT_EQ(alert().message(), formatText(text("link_number_message"), {"+12015550123;ext=12"}));
  alert().answer(1);
  EXPECT_EQ(Pasteboard::general().string(), "+12015550123;ext=12");
  // After copying, the top alert's message switches to the copied wording with the same number.
  EXPECT_EQ(alert().message(), formatText(text("link_number_copied"), {"+12015550123;ext=12"}));
  Presenter::shared().reset();

  // The encoded line break makes the link unreadable, so it gets only link_invalid: no request,
  // and nothing is pushed over the root screen.
  links.open("tel:80%0a01");
  expectNotice("link_invalid");
  EXPECT_EQ(http.count(), 0u);
  EXPECT_EQ(nav.count(), 1);
}

}  // namespace
}  // namespace dialbridge
