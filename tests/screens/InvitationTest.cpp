// Inviting a group by text message or e-mail: typed and picked recipients, the counter, the
// composer's results and the e-mail command.
#include "ScreenTest.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/MessageViewController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/MessageComposer.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// kNow − 40 falls in the same minute as the start of the clock, so the e-mail is refused as not
// later than now; kNow + 3600 is accepted.
constexpr double kNow = 1765000000;  // the virtual clock's start: 2025-12-06 05:46:40 UTC

// A composer that records what it was given and finishes when the test says.
class FakeComposer : public MessageComposer {
 public:
  // When false, sending stops with message_note4 before present is called.
  bool canSendText() const override { return canSend; }
  void present(const std::vector<std::string>& to, const std::string& text, Finished done) override {
    ++presented;
    recipients = to;
    body = text;
    finished = std::move(done);
  }
  // The callback is moved out and the member cleared before it is called. A composer presented
  // from inside the callback therefore keeps its own stored callback, and finished tests false
  // once no composer is pending.
  void finish(int result) {
    Finished done = std::move(finished);
    finished = {};
    done(result);
  }

  bool canSend = true;
  // Lets a test check that a second send while composing presents nothing.
  int presented = 0;
  std::vector<std::string> recipients;
  std::string body;
  Finished finished;
};

class InvitationTest : public test::ScreenTest {
 protected:
  // The access code setting fills the text message and the e-mail's access code field; the
  // composer is installed as the shared one.
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    settings().set("accessCode", "4008101234");
    MessageComposer::setShared(&composer);
  }
  void TearDown() override {
    MessageComposer::setShared(nullptr);
    ScreenTest::TearDown();
  }

  // Builds a new navigation stack on each call, so screens from an earlier loop pass are dropped.
  // operType 0 is the text message and 1 the e-mail, as the panels show. peopleType picks the
  // group: 0, 1 and 2 map to the passwords "1111", "2222" and "3333", and the e-mail's idType
  // follows from it. An empty start means the start is not known.
  MessageViewController& open(int operType, int peopleType = 1, const char* start = "2025-12-08 09:30:00") {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<MessageViewController>();
    screen->operType = operType;
    screen->peopleType = peopleType;
    screen->strAccount = "host";
    screen->conference.strConferenceId = "70001";
    screen->conference.strStartTime = start;
    screen->conference.strEmceePwd = "1111";
    screen->conference.strGeneralPwd = "2222";
    screen->conference.strNovotePwd = "3333";
    nav->push(screen);
    return *screen;
  }
  // Types text into the recipient field one character at a time, as the keyboard does.
  static void type(MessageViewController& screen, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      std::size_t end = i + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      screen.setText("tfPhone", screen.tfPhone.text + text.substr(i, end - i));
      i = end;
    }
  }
  // Each chip as "title@tag"; tags number from 200 in row order.
  static std::vector<std::string> chips(MessageViewController& screen) {
    std::vector<std::string> out;
    for (int row = 0; row < screen.numberOfRows(screen.tbRecipients, 0); ++row) {
      Record chip = screen.rowContent(screen.tbRecipients, 0, row);
      out.push_back(chip["title"].get<std::string>() + "@" + std::to_string(chip["tag"].get<int>()));
    }
    return out;
  }
  // Chooses the e-mail's start as the user does: the time button, the wheels, confirm.
  static void chooseStart(MessageViewController& screen, double date) {
    screen.invoke("setMeetTime:", MessageViewController::kTagTime);
    ASSERT_TRUE(screen.datePicker()->isShown());
    screen.datePicker()->setDate(date);
    screen.datePicker()->invoke("hideTheViewWithAnimation:");
  }

  FakeComposer composer;
  std::unique_ptr<NavigationController> nav;
};

// The message's start is shown to the minute, and each group gets its own password.
TEST_F(InvitationTest, TheMessageNamesTheConferenceAndTheInvitedGroupsPassword) {
  for (int peopleType : {0, 1, 2}) {
    SCOPED_TRACE(peopleType);
    MessageViewController& screen = open(0, peopleType);
    const char* password[] = {"1111", "2222", "3333"};
    EXPECT_EQ(screen.tvInput.text, formatText(localized("message_input_content"),
                                              {"2025-12-08 09:30", "4008101234", "70001", password[peopleType]}));
    EXPECT_EQ(screen.lbTitle.text, text("message_label_title0"));
    EXPECT_FALSE(screen.vMessagePanel.hidden);
    EXPECT_TRUE(screen.vEmailPanel.hidden);
  }
  // With an empty start, the time button keeps its default title.
  MessageViewController& mail = open(1, 1, "");  // with no known start the button asks for one
  EXPECT_EQ(mail.lbTitle.text, text("message_label_title1"));
  EXPECT_EQ(mail.tfPhone.placeholder, text("message_input1"));
  EXPECT_TRUE(mail.vMessagePanel.hidden);
  EXPECT_TRUE(mail.lbCount.hidden);
  EXPECT_FALSE(mail.vEmailPanel.hidden);
  EXPECT_EQ(mail.tfAccessCode.text, "4008101234");
  EXPECT_EQ(mail.btnTime.title, text("createM_btn_time"));
}

// The denominator is the multiple of 70 above the count, so an exact multiple moves up: 70 shows
// as 70/140. Each CJK character counts as one unit.
TEST_F(InvitationTest, CounterShowsUnitsOverTheNextMultipleOfSeventy) {
  const struct {
    std::string message;
    const char* shown;
  } cases[] = {
      {"", "0/70"},
      {std::string(69, 'a'), "69/70"},
      {std::string(70, 'a'), "70/140"},
      {std::string(140, 'a'), "140/210"},
      {"会议", "2/70"},
      {"\xF0\x9F\x93\x9E", "2/70"},  // one emoji is two UTF-16 units
  };
  for (const auto& c : cases) EXPECT_EQ(MessageViewController::countText(c.message), c.shown) << c.message;
  MessageViewController& screen = open(0);
  // Setting the message text updates the counter label too.
  screen.setText("tvInput", std::string(140, 'x'));
  EXPECT_EQ(screen.lbCount.text, "140/210");
}

// Phone entries are ended by an ASCII comma, a fullwidth comma or a fullwidth semicolon. Only the
// cases marked with no notice are accepted; a rejected entry stays in the field with its notice.
// In the e-mail mode a phone number is refused.
TEST_F(InvitationTest, TypedRecipientsAreCheckedWhenASeparatorEndsThem) {
  const struct {
    int operType;
    const char* typed;
    std::vector<std::string> added;
    const char* notice;  // nullptr: no alert
    const char* left;    // the field afterwards
  } cases[] = {
      {0, "13800138000,", {"13800138000"}, nullptr, ""},
      {0, "13800138000，", {"13800138000"}, nullptr, ""},
      {0, "13800138000；", {"13800138000"}, nullptr, ""},
      {0, "1380013800,", {}, "phone_label_note2", "1380013800"},
      {0, "13800138000:", {}, "phone_label_note2", "13800138000"},
      {0, "+8613800138000,", {}, "phone_label_note2", "+8613800138000"},
      {0, "138 ", {}, "phone_label_note2", "138"},  // a space inside a number ends it early
      {0, "2380013800a,", {}, "phone_label_note2", "2380013800a"},
      {0, "1380013800a,", {}, "phone_label_note2", "1380013800a"},
      {0, "1380013;8000,", {"13800138000"}, nullptr, ""},
      {0, " ", {}, nullptr, ""},
      {0, "13800138000", {}, nullptr, "13800138000"},  // still typing
      {1, "li.na@example.com,", {"li.na@example.com"}, nullptr, ""},
      {1, "li.na@example,", {}, "message_note2", "li.na@example"},
      {1, "13800138000,", {}, "message_note2", "13800138000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The presenter is reset so alertCount and the notice are checked per case.
    Presenter::shared().reset();
    MessageViewController& screen = open(c.operType);
    type(screen, c.typed);
    std::vector<std::string> added;
    for (const auto& r : screen.recipients()) added.push_back(r.phone);
    EXPECT_EQ(added, c.added);
    if (c.notice) {
      expectNotice(c.notice);
    } else {
      EXPECT_EQ(alertCount(), 0u);
    }
    EXPECT_EQ(screen.tfPhone.text, c.left);
  }
}

// Removing a chip renumbers the rest from 200. Selecting a chip's row removes it, and tags outside
// 200 plus the row count match nothing.
TEST_F(InvitationTest, ChipsAreRenumberedWhenOneIsRemoved) {
  MessageViewController& screen = open(0);
  type(screen, "13800000001,13800000002,13800000003,");
  EXPECT_EQ(chips(screen), (std::vector<std::string>{"13800000001@200", "13800000002@201", "13800000003@202"}));
  screen.invoke("deleteContacts:", 201);
  EXPECT_EQ(chips(screen), (std::vector<std::string>{"13800000001@200", "13800000003@201"}));
  ASSERT_TRUE(screen.tableSelectRow("tbRecipients", 0, 1));
  EXPECT_EQ(chips(screen), (std::vector<std::string>{"13800000001@200"}));
  screen.invoke("deleteContacts:", 205);
  screen.invoke("deleteContacts:", 199);
  EXPECT_EQ(screen.recipients().size(), 1u) << "a tag with no chip removes nothing";
}

// Picked contacts come after the typed ones, in the order picked. receiverList carries each
// telephone exactly as saved, while a chip shows the name or, if the name is blank, the number.
TEST_F(InvitationTest, PickedContactsAreTakenAsTheyAreAfterTheTypedOnes) {
  CloudContactsManager::shareStance().saveAccountContactsWith(
      CloudContactsManager::changeContactsModel(
          Json::array({Json{{"userId", "1"}, {"userName", "Alice"}, {"telephone", "+86 138-0000-0001"}},
                       Json{{"userId", "2"}, {"userName", " "}, {"telephone", "13800000002"}}})),
      "host");
  MessageViewController& screen = open(0);
  type(screen, "13900000009,");
  screen.invoke("addContacts:");
  EXPECT_EQ(Presenter::shared().topActionSheet(), nullptr) << "the sheet comes after 0.3 s";
  // The sheet appears only after kSheetDelay of virtual time.
  home.loop().advance(MessageViewController::kSheetDelay);
  EXPECT_EQ(sheet().title(), text("message_note0"));
  EXPECT_EQ(sheet().buttonTitles(), (std::vector<std::string>{text("addressbk_label_title2"),
                                                              text("addressbk_label_title1"), text("other_cancel")}));
  // The second button opens the cloud address book as the picker.
  sheet().answer(1);
  auto* picker = dynamic_cast<CloudAddressBookController*>(nav->top());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->selectType, 1);
  EXPECT_EQ(picker->controllerType, 1);
  EXPECT_EQ(picker->strAccount, "host");
  ASSERT_TRUE(picker->tableSelectRow("tbContacts", 0, 0, "2/13800000002"));
  ASSERT_TRUE(picker->tableSelectRow("tbContacts", 0, 0, "1/+86 138-0000-0001"));
  picker->invoke("finishSelect:");
  ASSERT_EQ(nav->top(), &screen);
  EXPECT_EQ(screen.receiverList(), "13900000009,13800000002,+86 138-0000-0001") << "in the order picked";
  EXPECT_EQ(chips(screen), (std::vector<std::string>{"13900000009@200", "13800000002@201", "Alice@202"}))
      << "a blank name shows the number";
}

// The checks run in this order: recipients, composer availability, message text. Each failing
// check shows its own notice, and none reaches the composer.
TEST_F(InvitationTest, TextMessageGoesToTheComposerAndItsResultIsShown) {
  // No recipients, no composer, an empty message: each stops the send with its notice.
  MessageViewController& screen = open(0);
  screen.invoke("sendMessage:");
  expectNotice("message_note1");
  Presenter::shared().reset();
  screen.setText("tfPhone", "13800000001");
  composer.canSend = false;
  screen.invoke("sendMessage:");
  expectNotice("message_note4");
  // A number left in the field without a separator is taken in by the send, then stays a recipient
  // for the later sends.
  EXPECT_EQ(screen.recipients().size(), 1u) << "the number in the field was added, once";
  EXPECT_EQ(screen.tfPhone.text, "");
  Presenter::shared().reset();
  composer.canSend = true;
  screen.setText("tvInput", "");
  screen.invoke("sendMessage:");
  expectNotice("message_note5");
  EXPECT_EQ(composer.presented, 0);

  // Every result the composer can give has its notice; any unknown value, such as 42, gets the
  // same notice as kUnknown.
  const struct {
    int result;
    const char* notice;
  } results[] = {{MessageComposer::kCancelled, "message_note6"},
                 {MessageComposer::kSent, "message_note7"},
                 {MessageComposer::kFailed, "message_note8"},
                 {MessageComposer::kUnknown, "message_note9"},
                 {42, "message_note9"}};
  screen.setText("tvInput", "See you at 9.");
  type(screen, "13800000002,");
  for (const auto& r : results) {
    SCOPED_TRACE(r.result);
    Presenter::shared().reset();
    screen.invoke("sendMessage:");
    ASSERT_TRUE(screen.isComposing());
    EXPECT_EQ(composer.recipients, (std::vector<std::string>{"13800000001", "13800000002"}));
    EXPECT_EQ(composer.body, "See you at 9.");
    const int presented = composer.presented;
    // A send while the composer is open presents nothing more.
    screen.invoke("sendMessage:");
    EXPECT_EQ(composer.presented, presented) << "one composer at a time";
    composer.finish(r.result);
    EXPECT_FALSE(screen.isComposing());
    expectNotice(r.notice);
    EXPECT_EQ(nav->top(), &screen) << "the screen stays";
  }
}

TEST_F(InvitationTest, AComposerFinishingAfterTheScreenWentIsIgnored) {
  MessageViewController& screen = open(0);
  type(screen, "13800000001,");
  screen.invoke("sendMessage:");
  ASSERT_TRUE(composer.finished);
  // Destroying the stack destroys the screen while the composer still holds its callback.
  nav.reset();
  composer.finish(MessageComposer::kSent);
  EXPECT_EQ(alertCount(), 0u);
}

// The e-mail checks run in this order: access code, then a chosen start, then a start later than
// now. No request goes out until all pass. Under UTC0 the button shows UTC, while the command
// carries Shanghai time, eight hours ahead with the seconds dropped: 06:46:40 UTC is sent as
// 14:46:00.
TEST_F(InvitationTest, EmailChecksRunInOrderThenTheCommandCarriesTheInvitation) {
  test::Zone zone("UTC0");
  MessageViewController& screen = open(1, 2, "");  // a conference whose start is not known
  type(screen, "a@example.com,b@example.cn,");
  // Text still in the field joins the receivers as the last address.
  screen.setText("tfPhone", "c@example.org");  // sent along without a separator
  screen.setText("tfAccessCode", "");
  screen.invoke("sendMessage:");
  expectNotice("access_note0");
  Presenter::shared().reset();
  screen.setText("tfAccessCode", "4008105678");
  screen.invoke("sendMessage:");
  expectNotice("message_note3");
  Presenter::shared().reset();
  chooseStart(screen, kNow - 40);  // this minute: not later than now
  EXPECT_EQ(screen.btnTime.title, "2025-12-06 05:46");
  screen.invoke("sendMessage:");
  expectNotice("createM_note1");
  EXPECT_EQ(http.count(), 0u);
  Presenter::shared().reset();

  chooseStart(screen, kNow + 3600);
  // A comma and quotes in the topic reach the command field unchanged.
  screen.setText("tfTopic", "Budget, \"Q1\"");
  screen.setText("tfOrganizer", "Li Na");
  screen.invoke("sendMessage:");
  EXPECT_EQ(alertCount(), 0u);
  ASSERT_EQ(http.count(), 1u);
  EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_SendNotifyEmail");
  EXPECT_EQ(field(http.last(), "receiver"), "a@example.com,b@example.cn,c@example.org");
  EXPECT_EQ(field(http.last(), "conferenceId"), "70001");
  // peopleType 2 gives conf_nonvote; the next test shows peopleType 0 giving conf_emcee.
  EXPECT_EQ(field(http.last(), "idType"), "conf_nonvote");
  EXPECT_EQ(field(http.last(), "confStartTime"), "2025-12-06 14:46:00") << "Shanghai time";
  EXPECT_EQ(field(http.last(), "accessCode"), "4008105678");
  EXPECT_EQ(field(http.last(), "topic"), "Budget, \"Q1\"");
  EXPECT_EQ(field(http.last(), "organizer"), "Li Na");
  // While the request runs the wait view shows, and further sends are ignored.
  EXPECT_TRUE(screen.waitView()->isShown());
  EXPECT_EQ(screen.waitView()->waitTitle().text, text("message_wait"));
  screen.invoke("sendMessage:");
  EXPECT_EQ(http.count(), 1u) << "nothing more while the e-mail is under way";
}

// Only result "000" closes the screen. Any other result, or a reply that does not parse, gives
// message_note11. A failed transport gives home_note7. Every case takes the wait view down.
TEST_F(InvitationTest, EmailReplyClosesTheScreenOnlyOnSuccess) {
  const struct {
    const char* reply;  // nullptr: no reply
    const char* notice;
    bool closes;
  } cases[] = {
      {R"({"result":"000"})", "message_note10", true},
      {R"({"result":"014"})", "message_note11", false},
      {R"([1,2)", "message_note11", false},
      {nullptr, "home_note7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    Presenter::shared().reset();
    http.clear();
    MessageViewController& screen = open(1, 0);
    type(screen, "a@example.com,");
    chooseStart(screen, kNow + 3600);
    screen.invoke("sendMessage:");
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(field(http.last(), "idType"), "conf_emcee");
    if (c.reply) {
      http.respondToLast(c.reply);
    } else {
      http.failLast();
    }
    expectNotice(c.notice);
    EXPECT_TRUE(Presenter::shared().overlays().empty()) << "no wait view left";
    EXPECT_EQ(nav->count(), c.closes ? 1 : 2);  // closed: the screen is gone
  }
}

}  // namespace
}  // namespace dialbridge
