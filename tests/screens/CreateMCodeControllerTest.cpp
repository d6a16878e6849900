/*
 * Covers the form that adds or edits a meeting code and its password in one of two lists held by
 * the shared MCodeManager: codeType 0 is MJoinCodes and 1 is MCreateCodes. open() builds a new
 * stack with the form on top, operType 1 editing entry index, and save() fills code and password
 * and submits. Saving needs a verified phone in the "telephone" setting, which SetUp provides.
 * Without one, the form offers verification instead. MCodeManager::resetShared reloads the lists
 * from what was stored.
 */
#include "ScreenTest.h"
#include "booking/CreateMCodeController.h"
#include "screens/verification/PhoneVenderViewController.h"

namespace dialbridge {
namespace {

class CreateMCodeControllerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    settings().set("telephone", "13900139000");
  }

  MCodeManager& codes() { return MCodeManager::shareStance(); }

  CreateMCodeController& open(int codeType, int operType = 0, int index = 0) {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto screen = std::make_shared<CreateMCodeController>();
    screen->codeType = codeType;
    screen->operType = operType;
    screen->index = index;
    nav->push(screen);
    return *screen;
  }

  CreateMCodeController& save(int codeType, const std::string& code, const std::string& password) {
    CreateMCodeController& screen = open(codeType);
    screen.setText("tfCode", code);
    screen.setText("tfPw", password);
    screen.invoke("saveTheCode:");
    return screen;
  }

  std::unique_ptr<NavigationController> nav;
};

TEST_F(CreateMCodeControllerTest, AddingStoresTheCodeAndClosesOnTheAnswer) {
  // Adding: the code is stored and the answer to the notice closes the form.
  CreateMCodeController& screen = open(0);
  EXPECT_EQ(screen.lbTopTitle.text, text("createMC_label_title_c"));
  EXPECT_EQ(screen.tfPhone.text, "13900139000");
  EXPECT_EQ(screen.tfCode.placeholder, text("createMC_input_code"));
  screen.setText("tfCode", "12345");
  screen.setText("tfPw", "5678");
  screen.invoke("saveTheCode:");
  expectNotice("createMC_note3");
  EXPECT_EQ(alert().tag(), CreateMCodeController::kAlertAdded);
  ASSERT_EQ(codes().MJoinCodes().size(), 1u);
  const MCodeModel& added = *codes().MJoinCodes()[0];
  EXPECT_EQ(added.mCode, "12345");
  EXPECT_EQ(added.getThePassword(), "5678");
  // The stored mPassword differs from what was typed, while getThePassword gives the typed value
  // back. The telephone stays empty on add even though a phone is verified.
  EXPECT_NE(added.mPassword, "5678");
  EXPECT_EQ(added.mTelephone, "");
  EXPECT_TRUE(codes().MCreateCodes().empty());
  EXPECT_EQ(nav->count(), 2);
  Presenter::shared().answerAlert(0);
  EXPECT_EQ(nav->count(), 1);
}

TEST_F(CreateMCodeControllerTest, CodesAreComparedAsTypedWithinTheChosenList) {
  // "12345" already exists in list 1. It is refused only there, as exact text: with a leading
  // space it is added, and an empty code gives createMC_note0.
  codes().addMeetingCode("12345", "1", "", 1);
  struct Case {
    int codeType;
    const char* code;
    const char* notice;
  };
  for (Case c : {Case{1, "12345", "createMC_note2"}, Case{0, "12345", "createMC_note3"},
                 Case{1, " 12345", "createMC_note3"}, Case{1, "", "createMC_note0"}}) {
    SCOPED_TRACE(std::string(c.code) + " in list " + std::to_string(c.codeType));
    Presenter::shared().reset();
    // Counted per case, because accepted codes stay in the store for the cases after.
    std::size_t before = codes().codes(c.codeType).size();
    CreateMCodeController& screen = save(c.codeType, c.code, "");
    expectNotice(c.notice);
    bool added = std::string(c.notice) == "createMC_note3";
    EXPECT_EQ(codes().codes(c.codeType).size(), before + (added ? 1 : 0));
    Presenter::shared().answerAlert(0);
    EXPECT_EQ(nav->count(), added ? 1 : 2) << "a refusal leaves the form open";
    (void)screen;
  }
}

TEST_F(CreateMCodeControllerTest, WithoutAVerifiedPhoneNothingIsSavedAndVerificationIsOffered) {
  settings().remove("telephone");
  for (int operType : {0, 1}) {
    SCOPED_TRACE(operType);
    MCodeManager::resetShared();
    // resetShared reloads from storage, which may hold no join code, so one is added for the edit
    // of index 0.
    if (operType == 1 && codes().MJoinCodes().empty()) codes().addMeetingCode("111", "1", "", 0);
    std::size_t before = codes().MJoinCodes().size();
    std::string storedPassword = before ? codes().MJoinCodes()[0]->mPassword : "";
    Presenter::shared().reset();
    CreateMCodeController& screen = open(0, operType, 0);
    if (operType == 0) screen.setText("tfCode", "12345");
    screen.setText("tfPw", "9999");
    screen.invoke("saveTheCode:");
    AlertView& offer = alert();
    EXPECT_EQ(offer.tag(), CreateMCodeController::kAlertBind);
    EXPECT_EQ(offer.message(), text("createMC_note1"));
    EXPECT_EQ(offer.buttonTitles(), (std::vector<std::string>{text("other_cancel"), text("other_bind")}));
    // A refused edit leaves the stored password as it was.
    EXPECT_EQ(codes().MJoinCodes().size(), before);
    if (before) {
      EXPECT_EQ(codes().MJoinCodes()[0]->mPassword, storedPassword);
    }

    // Cancel leaves the form open. Saving again and choosing the second button opens verification
    // with controllerType 0.
    Presenter::shared().answerAlert(0);
    EXPECT_EQ(nav->count(), 2);
    screen.invoke("saveTheCode:");
    Presenter::shared().answerAlert(1);
    auto* verify = dynamic_cast<PhoneVenderViewController*>(nav->top());
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->controllerType, 0);
  }
}

// The phone field is labelled and read-only, and shows the number verified on the screens
// this one opened once it is back on top.
TEST_F(CreateMCodeControllerTest, TheVerifiedPhoneIsShownReadOnlyAndFollowsAVerification) {
  settings().remove("telephone");
  CreateMCodeController& screen = open(0);
  EXPECT_EQ(screen.lbPhone.text, text("setting_cell2"));
  EXPECT_EQ(screen.tfPhone.text, "");
  EXPECT_FALSE(screen.tfPhone.editable);
  EXPECT_FALSE(screen.setText("tfPhone", "123"));
  EXPECT_EQ(screen.tfPhone.text, "");

  screen.setText("tfCode", "12345");
  screen.invoke("saveTheCode:");
  Presenter::shared().answerAlert(1);  // "other_bind"
  ASSERT_NE(dynamic_cast<PhoneVenderViewController*>(nav->top()), nullptr);
  // The number is verified while the verification screen is on top. Popping back makes the form
  // show it.
  settings().set("telephone", "13700137000");
  nav->pop();
  ASSERT_EQ(nav->top(), &screen);
  EXPECT_EQ(screen.tfPhone.text, "13700137000");
  EXPECT_EQ(screen.tfCode.text, "12345") << "the form keeps what was typed";

  // A code stored without a phone shows the verified one when edited.
  codes().addMeetingCode("111", "1", "", 0);
  EXPECT_EQ(open(0, 1, 0).tfPhone.text, "13700137000");
}

TEST_F(CreateMCodeControllerTest, EditingChangesOnlyThePasswordAndClearsTheTelephone) {
  // Each new code goes before the earlier ones. After "222" then "111", index 0 is "111" and index
  // 1 is "222", the entry open(1, 1, 1) edits.
  codes().addMeetingCode("222", "2", "", 1);
  codes().addMeetingCode("111", "1", "", 1);
  codes().MCreateCodes()[1]->mTelephone = "555";
  CreateMCodeController& screen = open(1, 1, 1);
  EXPECT_EQ(screen.lbTopTitle.text, text("createMC_label_title_e"));
  EXPECT_EQ(screen.tfCode.text, "222");
  EXPECT_FALSE(screen.tfCode.enabled);
  EXPECT_EQ(screen.tfPw.text, "2");
  EXPECT_EQ(screen.tfPhone.text, "555");

  // Saving clears the stored telephone even when the password is unchanged.
  screen.invoke("saveTheCode:");  // unchanged: stored as shown
  expectNotice("createMC_note4");
  EXPECT_EQ(codes().MCreateCodes()[1]->getThePassword(), "2");
  EXPECT_EQ(codes().MCreateCodes()[1]->mTelephone, "");
  Presenter::shared().answerAlert(0);
  EXPECT_EQ(nav->count(), 1);

  CreateMCodeController& again = open(1, 1, 1);
  again.setText("tfPw", "");
  again.invoke("saveTheCode:");
  // After reloading, "222" keeps its empty password and "111" is untouched.
  MCodeManager::resetShared();  // what the file holds
  ASSERT_EQ(codes().MCreateCodes().size(), 2u);
  EXPECT_EQ(codes().MCreateCodes()[1]->mCode, "222");
  EXPECT_EQ(codes().MCreateCodes()[1]->getThePassword(), "");
  EXPECT_EQ(codes().MCreateCodes()[0]->getThePassword(), "1");
}

TEST_F(CreateMCodeControllerTest, TypingOnAShortScreenGrowsTheFormUntilScrolledBack) {
  CreateMCodeController& screen = open(0);
  screen.beginEditing("tfPw");
  // With the default screen height, editing leaves the content at kContentHeight.
  EXPECT_DOUBLE_EQ(screen.contentHeight(), CreateMCodeController::kContentHeight) << "a tall screen needs no room";

  // On a 480 screen, editing tfCode raises the content height to 476. An offset of 60 is
  // remembered, and at 30 the field keeps focus. At 10 editing ends, and the content returns to
  // 416 at offset 0.
  screen.screenHeight = 480;
  screen.beginEditing("tfCode");
  EXPECT_DOUBLE_EQ(screen.contentHeight(), 476);
  screen.invoke("scrollViewDidScroll:", 60);  // remembered
  screen.invoke("scrollViewDidScroll:", 30);
  EXPECT_TRUE(screen.tfCode.focused);
  screen.invoke("scrollViewDidScroll:", 10);
  EXPECT_FALSE(screen.tfCode.focused);
  EXPECT_DOUBLE_EQ(screen.contentHeight(), 416);
  EXPECT_DOUBLE_EQ(screen.contentOffsetY(), 0);
}

}  // namespace
}  // namespace dialbridge
