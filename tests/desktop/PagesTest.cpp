#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTest>
#include <QTextOption>
#include <QVariantMap>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "AppPageTest.h"
#include "DemoPhone.h"
#include "DesktopApp.h"
#include "QtTestSupport.h"
#include "app/AppDelegate.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/CreateMCodeController.h"
#include "conference/LoginController.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/SettingsStore.h"
#include "platform/Telephony.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "simulator/GatewayServer.h"
#include "support/TempHome.h"
#include "widgets/CustomAlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

using test::click;
using test::findVisible;
using test::takeQtWarnings;
using test::type;
using test::waitFor;

// A screen nobody wrote a page for: the generic page draws it.
class PlainController : public ViewController {
 public:
  PlainController() {
    lbTitle.text = "Plain";
    publish("lbTitle", lbTitle);
    publish("tfName", tfName);
    publishAction("back:", [this] { navigationController()->pop(); });
    publishAction("save:", [] {});
  }
  std::string className() const override { return "PlainController"; }
  Label lbTitle;
  TextField tfName;
};

// The whole app on the embedded simulator, in a fresh home, drawn offscreen.
// Without the introduction's flag set: tests that want it shown or not say so in prepare().
class PagesTest : public test::AppPageTest {
 protected:
  PagesTest() { showIntroduction_ = true; }
};

TEST_F(PagesTest, EveryPageAndOverlayLoadsWithoutWarnings) {
  NavigationController& nav = app_->navigation();
  EXPECT_TRUE(findVisible(window_, "vIntroduce")) << "first run shows the introduction";

  nav.push(std::make_shared<LoginController>());
  EXPECT_TRUE(settledOn("LoginController"));

  auto create = std::make_shared<CreateMCodeController>();
  nav.push(create);
  EXPECT_TRUE(settledOn("CreateMCodeController"));

  nav.push(std::make_shared<PhoneVenderViewController>());
  EXPECT_TRUE(settledOn("PhoneVenderViewController"));

  auto vender = std::make_shared<VenderViewController>();
  vender->phoneModel = std::make_shared<PhoneSetModel>();
  nav.push(vender);
  EXPECT_TRUE(settledOn("VenderViewController"));

  nav.push(std::make_shared<PlainController>());
  EXPECT_TRUE(settledOn("PlainController"));

  // Overlays, an alert with a secure field and a choice sheet, all at once.
  auto wait = UIWaitView::make("Please wait");
  wait->showWaitView();
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "waitView") != nullptr; }));
  wait->setWaitImageWithImageName("wait_succeed.png");
  auto dialog = CustomAlertView::make("End", "End the conference?", nullptr, "Cancel", "End");
  dialog->show();
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "customAlertView") != nullptr; }));
  auto alert = AlertView::make("Notice", "Password?", "Cancel", {"OK"});
  alert->setStyle(AlertView::Style::SecureTextInput);
  alert->show();
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "alertField") != nullptr; }));
  auto sheet = ActionSheet::make("Options", {"One", "Two"}, "Cancel");
  sheet->show();
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "sheetCancel") != nullptr; }));
  test::spin(300);

  // Answering through the window closes them, the alert on top first.
  EXPECT_TRUE(click(window_, "alertButton0"));
  EXPECT_TRUE(waitFor([&] { return !alert->isVisible(); }));
  EXPECT_TRUE(click(window_, "sheetButton1"));
  EXPECT_TRUE(waitFor([&] { return !sheet->isVisible(); }));
  EXPECT_TRUE(click(window_, "btCancel"));
  EXPECT_TRUE(waitFor([&] { return !dialog->isShown(); }));
  wait->hideWaitView();
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "waitView") == nullptr; }));

  // Back through every page to the root.
  for (QString page : {"VenderViewController", "PhoneVenderViewController", "CreateMCodeController", "LoginController",
                       "HomeController"}) {
    EXPECT_TRUE(click(window_, "back:"));
    EXPECT_TRUE(settledOn(page)) << page.toStdString();
  }
}

// Choices pressed while their sheet still slides in, each answer showing the next sheet at
// once, with a different number of choices: the popup lays out a sheet's items while its
// transitions move it, so none may be destroyed before its exit transition has finished (under
// AddressSanitizer a destroyed one was read as freed memory), and every press answers the sheet
// it was made on.
TEST_F(PagesTest, ChoicesPressedWhileTheSheetSlidesInAnswerTheirOwnSheet) {
  constexpr int kSheets = 30;
  std::vector<std::pair<int, int>> answered;  // (sheet, button)
  std::function<void(int)> showSheet = [&](int k) {
    std::vector<std::string> choices;
    for (int i = 0; i < 2 + k % 3; ++i) choices.push_back("S" + std::to_string(k) + "C" + std::to_string(i));
    auto sheet = ActionSheet::make("Sheet " + std::to_string(k), choices, "Cancel", [&, k](ActionSheet&, int index) {
      answered.emplace_back(k, index);
      // A loaded machine: the popup's animation is due before the next frame.
      std::this_thread::sleep_for(std::chrono::milliseconds(k % 3 * 15));
      if (k + 1 < kSheets) showSheet(k + 1);
    });
    sheet->show();
  };
  QObject* popup = window_->findChild<QObject*>("choiceSheet");
  showSheet(0);
  if (popup == nullptr) popup = window_->findChild<QObject*>("choiceSheet");  // built on first use
  ASSERT_NE(popup, nullptr);

  std::vector<std::pair<int, int>> pressed;
  int pressedWhileEntering = 0;
  for (int k = 0; k < kSheets; ++k) {
    SCOPED_TRACE(k);
    const int index = k % 2;
    const QString name = "sheetButton" + QString::number(index);
    const QString text = QString("S%1C%2").arg(k).arg(index);
    // Pressed at a different moment of the 220 ms slide each time, once the choice has come
    // into the window.
    QQuickItem* button = nullptr;
    ASSERT_TRUE(waitFor([&] {
      button = findVisible(window_, name);
      return button != nullptr && button->property("text").toString() == text;
    }));
    test::spin(20 + k * 37 % 100);
    ASSERT_TRUE(waitFor([&] {
      button = findVisible(window_, name);
      if (button == nullptr) return false;
      const QRectF box = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
      return box.bottom() < window_->height() - 4;
    }));
    pressedWhileEntering += popup->property("opened").toBool() ? 0 : 1;
    ASSERT_TRUE(click(window_, button));
    pressed.emplace_back(k, index);
    ASSERT_TRUE(waitFor([&] { return answered.size() == pressed.size(); }, 2000));
    // What a loaded machine may do before the next frame: free what the press let go, and
    // change the popup's size (here by a window one pixel wider or narrower).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window_->resize(window_->width() + (k % 2 ? -1 : 1), window_->height());
    test::spin(k % 4 * 10);
  }
  EXPECT_EQ(answered, pressed);
  EXPECT_GT(pressedWhileEntering, 0) << "presses land while the sheet slides in";
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "sheetCancel") == nullptr; }));
  EXPECT_EQ(Presenter::shared().topActionSheet(), nullptr);
}

// A person binds their phone, adds the participant code 80001 and enters the conference,
// pressing and typing through the pages against the embedded gateway, up to the dial.
TEST_F(PagesTest, JoinFlowThroughThePagesReachesTheDial) {
  ASSERT_NE(app_->phone(), nullptr) << "the embedded gateway brings the demo phone";
  ASSERT_TRUE(click(window_, "hideIntroduce:"));

  // Add the code: without a verified phone the screen offers to bind one.
  ASSERT_TRUE(click(window_, "btnAdd"));
  ASSERT_TRUE(settledOn("CreateMCodeController"));
  ASSERT_TRUE(type(window_, "tfCode", "80001"));
  ASSERT_TRUE(type(window_, "tfPw", "5678"));
  ASSERT_TRUE(click(window_, "btnConfirm"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() && Presenter::shared().topAlert()->tag() == 2000; }));
  ASSERT_TRUE(click(window_, "alertButton1"));  // "other_bind"

  // Bind the phone: the service calls with a code, the banner shows it.
  ASSERT_TRUE(settledOn("PhoneVenderViewController"));
  ASSERT_TRUE(type(window_, "tfInput", "13800138000"));
  ASSERT_TRUE(click(window_, "btnNext"));
  ASSERT_TRUE(settledOn("VenderViewController"));
  // The alert keeps the keyboard though the page under it focuses its field as it loads.
  EXPECT_TRUE(waitFor([&] { return test::focused(window_) == "alertButton0"; }));
  ASSERT_TRUE(click(window_, "alertButton0"));  // "phone_label_note3": the code is on its way
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "verificationCode") != nullptr; }));
  EXPECT_TRUE(waitFor([&] { return test::focused(window_) == "bannerClose"; })) << "the banner takes the focus";
  // The banner sits below the title bar: the back button stays uncovered.
  QObject* banner = window_->findChild<QObject*>("callBanner");
  QQuickItem* back = findVisible(window_, "back:");
  ASSERT_TRUE(banner && back);
  test::spin(300);
  EXPECT_GE(banner->property("y").toReal(), back->mapToScene(QPointF(0, back->height())).y());
  const QString code = app_->phone()->verificationCode();
  ASSERT_EQ(code.size(), 6);
  ASSERT_TRUE(type(window_, "tfInput", code));
  ASSERT_TRUE(click(window_, "btnVender"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("vender_label_note2"));
  ASSERT_TRUE(click(window_, "alertButton0"));
  EXPECT_EQ(SettingsStore::standard().get(settings::kTelephone).value_or(""), "13800138000");

  // Back on the code editor, which kept the code and password and shows the phone just
  // verified, read-only: save it.
  ASSERT_TRUE(settledOn("CreateMCodeController"));
  QQuickItem* phone = findVisible(window_, "tfPhone");
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->property("text").toString(), "13800138000");
  EXPECT_TRUE(phone->property("readOnly").toBool());
  EXPECT_TRUE(findVisible(window_, "lbPhone"));
  ASSERT_TRUE(click(window_, "btnConfirm"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }));
  ASSERT_TRUE(click(window_, "alertButton0"));  // "createMC_note3": added
  ASSERT_TRUE(settledOn("HomeController"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "code0") != nullptr; }));

  // Enter: the gateway takes the entry, the phone dials the access number and connects.
  ASSERT_TRUE(click(window_, "btnEnter"));
  ASSERT_TRUE(waitFor([&] { return app_->phone()->callScreenShown(); }, 10000));
  EXPECT_EQ(app_->phone()->callNumber(), "4008190000");
  ASSERT_TRUE(waitFor([&] { return app_->phone()->callState() == "connected"; }, 10000));
  EXPECT_EQ(app_->phone()->callConference(), "80001");
  EXPECT_TRUE(findVisible(window_, "callNumber")) << "the call screen is in front";
  EXPECT_TRUE(waitFor([&] { return test::focused(window_) == "callReturn"; })) << "and has the keyboard";

  // Back in the app the call goes on, and the home screen offers the way back to it; hanging
  // up ends it.
  ASSERT_TRUE(click(window_, "callReturn"));
  EXPECT_TRUE(waitFor([&] { return !app_->phone()->callScreenShown(); }));
  EXPECT_EQ(app_->phone()->callState(), "connected");
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "btnInCall") != nullptr; }));
  EXPECT_FALSE(QQmlProperty::read(findVisible(window_, "btnInCall"), "icon.source").toUrl().isEmpty())
      << "the way back shows its phone";
  ASSERT_TRUE(click(window_, "btnInCall"));
  EXPECT_TRUE(waitFor([&] { return app_->phone()->callScreenShown(); }));
  ASSERT_TRUE(click(window_, "callHangUp"));
  EXPECT_TRUE(waitFor([&] { return !app_->phone()->callScreenShown(); }));
  EXPECT_TRUE(waitFor([&] { return findVisible(window_, "btnInCall") == nullptr; }));
}

// Return acts on the control that has the focus: a focused "Add code" adds, a focused
// "Cancel" in an alert cancels, Return in the alert's field presses the default button; the
// alert takes the focus when it opens and gives it back when it closes.
TEST_F(PagesTest, ReturnPressesTheFocusedControl) {
  using test::focused;
  using test::key;
  using test::tabTo;
  ASSERT_TRUE(click(window_, "hideIntroduce:"));
  ASSERT_TRUE(tabTo(window_, "btnAdd"));
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(settledOn("CreateMCodeController"));
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr) << "not the enter action";
  key(window_, Qt::Key_Escape);
  ASSERT_TRUE(settledOn("HomeController"));

  ASSERT_TRUE(tabTo(window_, "btnLogin"));
  std::vector<int> answers;
  auto alert =
      AlertView::make("Notice", "Delete?", "Cancel", {"OK"}, [&](AlertView&, int index) { answers.push_back(index); });
  alert->show();
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "alertButton1"; })) << "the default button";
  ASSERT_TRUE(tabTo(window_, "alertButton0", true, 2));
  key(window_, Qt::Key_Return);
  EXPECT_EQ(answers, std::vector<int>{0});
  EXPECT_TRUE(waitFor([&] { return focused(window_) == "btnLogin"; })) << "the focus comes back";

  std::string typed;
  auto prompt = AlertView::make("Notice", "Password?", "Cancel", {"OK"}, [&](AlertView& shown, int index) {
    answers.push_back(index);
    typed = shown.textField().text;
  });
  prompt->setStyle(AlertView::Style::SecureTextInput);
  prompt->show();
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "alertField"; }));
  for (char c : std::string("1234")) QTest::keyClick(window_, c);
  key(window_, Qt::Key_Return);
  EXPECT_EQ(answers, (std::vector<int>{0, 1}));
  EXPECT_EQ(typed, "1234");

  // Return in a field that opens an alert: the key's release leaves the alert's button alone.
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));
  ASSERT_TRUE(click(window_, "btnLogin"));
  ASSERT_TRUE(settledOn("LoginController"));
  ASSERT_TRUE(click(window_, "tfPassword"));
  QTest::keyPress(window_, Qt::Key_Return);  // "login_note1": no account
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "alertButton0"; }));
  QTest::keyRelease(window_, Qt::Key_Return);
  test::spin(300);
  EXPECT_NE(Presenter::shared().topAlert(), nullptr) << "still open";
  EXPECT_EQ(focused(window_), "alertButton0");
}

// Overlays take the keyboard when they show and give it back when they go: the first-run
// introduction (which keeps Tab to itself), an alert, the two-button dialog (Tab stays in
// it) and the wait view.
TEST_F(PagesTest, OverlaysTakeTheFocusAndGiveItBack) {
  using test::focused;
  using test::key;
  using test::tabTo;
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "hideIntroduce:"; }));
  for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}) {
    key(window_, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(focused(window_), "hideIntroduce:") << "nothing behind the introduction";
  }
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "vIntroduce") == nullptr; }));
  // No control has the focus now: Return enters, here with an empty list.
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "alertButton0"; }));
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("home_note0"));
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));

  ASSERT_TRUE(tabTo(window_, "btnLogin"));
  auto dialog = CustomAlertView::make("End", "End the conference?", nullptr, "Cancel", "End");
  dialog->show();
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "btCancel"; })) << "the safe choice first";
  key(window_, Qt::Key_Tab);
  EXPECT_EQ(focused(window_), "btOther");
  key(window_, Qt::Key_Tab);
  EXPECT_EQ(focused(window_), "btCancel") << "Tab stays in the dialog";
  key(window_, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !dialog->isShown(); }));
  EXPECT_TRUE(waitFor([&] { return focused(window_) == "btnLogin"; }));

  auto wait = UIWaitView::make("Please wait");
  wait->showWaitView();
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "waitView"; }));
  key(window_, Qt::Key_Space);
  key(window_, Qt::Key_Tab);
  EXPECT_EQ(top(), "HomeController") << "keys go nowhere while it waits";
  EXPECT_EQ(focused(window_), "waitView");
  wait->hideWaitView();
  EXPECT_TRUE(waitFor([&] { return focused(window_) == "btnLogin"; }));
}

// With a gateway given, the app talks to it: no simulator, no demo phone, calls go to the
// system.
TEST(DesktopAppTest, AGivenGatewayReplacesTheEmbeddedOne) {
  test::ensureGuiApplication();
  test::TempHome home;
  DesktopOptions options;
  options.home = home.path().string();
  options.gateway = "http://127.0.0.1:9/";
  DesktopApp app(options);
  ASSERT_TRUE(app.start()) << app.error();
  EXPECT_FALSE(app.demo());
  EXPECT_EQ(app.simulator(), nullptr);
  EXPECT_EQ(app.phone(), nullptr);
  EXPECT_EQ(GatewayEndpoint::url(), "http://127.0.0.1:9/confmobilegw/mobile.do");
  EXPECT_TRUE(Telephony::shared().currentCalls().empty());

  DesktopOptions missing;
  missing.home = home.path().string();
  missing.contacts = (home.path() / "none.vcf").string();
  DesktopApp refused(missing);
  EXPECT_FALSE(refused.start());
  EXPECT_EQ(refused.error(), "no address book at " + missing.contacts);
  EXPECT_EQ(takeQtWarnings(), std::vector<std::string>{});
}

// A chairperson with a bound phone and the code 80001 (password 1234) in the create list.
class ChairpersonTest : public PagesTest {
 protected:
  void prepare() override {
    SettingsStore::standard().set(settings::kTelephone, "13800138001");
    SettingsStore::standard().set(settings::kIntroduceHome, "YES");
    MCodeManager::shareStance().addMeetingCode("80001", "1234", "", 1);
  }
};

// Dial-in with a chairperson code; coming back to the app during the connected call probes
// the network and offers live control.
TEST_F(ChairpersonTest, ReturningDuringTheCallOffersControl) {
  ASSERT_TRUE(click(window_, "btnCreate"));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "tbCreateList") != nullptr; }));
  ASSERT_TRUE(click(window_, "btnEnter"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topActionSheet() != nullptr; }, 10000));
  EXPECT_EQ(Presenter::shared().topActionSheet()->tag(), -4000);
  ASSERT_TRUE(click(window_, "sheetButton1"));  // "home_note10": dial in

  ASSERT_TRUE(waitFor([&] { return app_->phone()->callState() == "connected"; }, 10000));
  EXPECT_TRUE(app_->phone()->callScreenShown());
  ASSERT_TRUE(click(window_, "callReturn"));
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topAlert() != nullptr; }, 10000));
  EXPECT_EQ(Presenter::shared().topAlert()->tag(), 2002);
  EXPECT_EQ(Presenter::shared().topAlert()->message(), localized("home_note14"));
  ASSERT_TRUE(click(window_, "alertButton0"));  // not now
  EXPECT_TRUE(waitFor([] { return Presenter::shared().topAlert() == nullptr; }));

  // The offer was made once: after hanging up nothing more is offered.
  app_->phone()->hangUp();
  app_->delegate().applicationDidBecomeActive();
  test::spin(500);
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr);
}

// The chairperson's dial-in with the keyboard alone: Tab to the list and the enter button,
// the choice sheet takes the focus, Down and Return choose "dial in". The code's row is
// reached too, and its menu leads to Edit.
TEST_F(ChairpersonTest, DialInWithTheKeyboardAlone) {
  using test::focused;
  using test::key;
  using test::tabTo;
  ASSERT_TRUE(tabTo(window_, "btnCreate"));
  key(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "tbCreateList") != nullptr; }));

  // The row opens its menu: Down to "other_edit", Return opens the editor; Escape comes back.
  ASSERT_TRUE(tabTo(window_, "code0"));
  key(window_, Qt::Key_Space);
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "sheetButton0"; }));
  EXPECT_EQ(Presenter::shared().topActionSheet()->tag(), 0);
  key(window_, Qt::Key_Down);
  EXPECT_EQ(focused(window_), "sheetButton1");
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(settledOn("CreateMCodeController"));
  key(window_, Qt::Key_Escape);
  ASSERT_TRUE(settledOn("HomeController"));

  ASSERT_TRUE(tabTo(window_, "btnEnter"));
  key(window_, Qt::Key_Return);
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topActionSheet() != nullptr; }, 10000));
  EXPECT_EQ(Presenter::shared().topActionSheet()->tag(), -4000);
  ASSERT_TRUE(waitFor([&] { return focused(window_) == "sheetButton0"; }));
  // Up from the first choice wraps round to cancel; Down comes back and moves on.
  key(window_, Qt::Key_Up);
  EXPECT_EQ(focused(window_), "sheetCancel");
  key(window_, Qt::Key_Down);
  key(window_, Qt::Key_Down);
  EXPECT_EQ(focused(window_), "sheetButton1");
  key(window_, Qt::Key_Return);  // "home_note10": dial in
  ASSERT_TRUE(waitFor([&] { return app_->phone()->callState() == "connected"; }, 10000));
  EXPECT_EQ(app_->phone()->callConference(), "80001");
}

// Every stop of the Tab chain shows that it has the focus: a ring in a colour that stands
// out from the page by at least 3:1, or a text field's own focus line.
TEST_F(ChairpersonTest, EveryTabStopShowsItsFocus) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double page = luminance(window_->color());
  auto ringOf = [](QQuickItem* item) -> QQuickItem* {
    std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
      if (at->objectName() == "focusRing" && at->isVisible()) return at;
      for (QQuickItem* child : at->childItems()) {
        if (QQuickItem* found = find(child)) return found;
      }
      return nullptr;
    };
    return find(item);
  };
  for (QString screen : {"HomeController", "LoginController"}) {
    SCOPED_TRACE(screen.toStdString());
    if (screen == "LoginController") {
      ASSERT_TRUE(click(window_, "btnLogin"));
      ASSERT_TRUE(settledOn(screen));
    }
    std::set<QQuickItem*> seen;
    for (int i = 0; i < 30; ++i) {
      test::key(window_, Qt::Key_Tab);
      QQuickItem* item = window_->activeFocusItem();
      ASSERT_NE(item, nullptr);
      if (!seen.insert(item).second) break;  // round the chain
      SCOPED_TRACE(item->objectName().toStdString() + " " + item->metaObject()->className());
      if (item->inherits("QQuickTextInput")) continue;
      QQuickItem* ring = ringOf(item);
      ASSERT_NE(ring, nullptr) << "no focus mark";
      const QColor color = ring->property("border").value<QObject*>()->property("color").value<QColor>();
      const double ringLight = luminance(color);
      const double contrast = (std::max(ringLight, page) + 0.05) / (std::min(ringLight, page) + 0.05);
      if (color != QColor(Qt::white)) {
        EXPECT_GE(contrast, 3.0) << color.name().toStdString();
      }
    }
    EXPECT_GE(seen.size(), 4u);
  }
}

// Drags the item's middle down by dy pixels in small steps and holds still before letting
// go (so the list does not fling); whileHeld runs before the release.
void pullDown(QQuickWindow* window, QQuickItem* item, int dy, const std::function<void()>& whileHeld = {}) {
  const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 3)).toPoint();
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
  for (int moved = 0; moved <= dy; moved += 4) QTest::mouseMove(window, from + QPoint(0, moved), 8);
  test::spin(400);
  if (whileHeld) whileHeld();
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy), 20);
}

// The visible delegates of a list that are expanded.
std::vector<QQuickItem*> expandedRows(QQuickWindow* window, const QString& list) {
  std::vector<QQuickItem*> rows;
  auto* view = window->findChild<QQuickItem*>(list);
  if (view == nullptr) return rows;
  auto* content = view->property("contentItem").value<QQuickItem*>();
  for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>{})
    if (child->isVisible() && child->property("expanded").toBool()) rows.push_back(child);
  return rows;
}

// The visible item with that objectName under root (delegates are not QObject children).
QQuickItem* findUnder(QQuickItem* root, const QString& name) {
  for (QQuickItem* child : root->childItems()) {
    if (!child->isVisible()) continue;
    if (child->objectName() == name) return child;
    if (QQuickItem* found = findUnder(child, name)) return found;
  }
  return nullptr;
}

QString userIdOf(QQuickItem* row) { return row->property("record").toMap().value("userId").toString(); }

// The host, logged in through the pages, on the list of running conferences.
class HostPagesTest : public PagesTest {
 protected:
  void prepare() override { SettingsStore::standard().set(settings::kIntroduceHome, "YES"); }

  void logIn() {
    ASSERT_TRUE(click(window_, "btnLogin"));
    ASSERT_TRUE(settledOn("LoginController"));
    ASSERT_TRUE(type(window_, "tfUser", "host"));
    ASSERT_TRUE(type(window_, "tfPassword", "host123"));
    ASSERT_TRUE(click(window_, "btLogin"));
    ASSERT_TRUE(settledOn("MeetListController"));
    ASSERT_TRUE(waitFor([&] { return findVisible(window_, "conference0") != nullptr; }, 10000));
  }
  MeetListController* list() { return dynamic_cast<MeetListController*>(app_->navigation().top()); }
  MeetingController* control() { return dynamic_cast<MeetingController*>(app_->navigation().top()); }

  // Opens 80001 from the list; waits for its members.
  void openControl() {
    logIn();
    const auto& rows = list()->conferences();
    auto it = std::find_if(rows.begin(), rows.end(), [](const MConfModel& c) { return c.strConferenceId == "80001"; });
    ASSERT_NE(it, rows.end());
    ASSERT_TRUE(click(window_, "conference" + QString::number(it - rows.begin())));
    ASSERT_TRUE(settledOn("MeetingController"));
    ASSERT_TRUE(waitFor([&] { return control()->isStartConf() && findVisible(window_, "member3") != nullptr; }, 10000));
  }
};

TEST_F(HostPagesTest, PullingTheRunningListShowsTheHeaderAndRefreshesOnlyPastTheThreshold) {
  logIn();
  MeetListController* screen = list();
  QQuickItem* table = findVisible(window_, "tbMainTable");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(findVisible(window_, "refreshView"), nullptr) << "hidden while the list rests";

  // Not far enough: the header shows "pull" with the arrow down, and nothing is queried.
  pullDown(window_, table, 30, [&] {
    EXPECT_NE(findVisible(window_, "refreshView"), nullptr);
    QQuickItem* label = findVisible(window_, "refreshTopLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString().toStdString(), localized("refresh_label0"));
    QQuickItem* arrow = findVisible(window_, "refreshArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->rotation(), 0);
  });
  test::spin(500);
  EXPECT_FALSE(screen->isRefreshIng());

  // Far enough: "let go" with the arrow up, then the refresh, the header held in view until
  // the reply, and the list back at its top. The local gateway may answer before the test
  // looks, so the refresh is caught as it starts.
  bool sawRefresh = false;
  std::string refreshingText;
  const ChangeObserverId watch = screen->observeChanges([&] {
    if (!sawRefresh && screen->isRefreshIng()) {
      sawRefresh = true;
      refreshingText = screen->refreshView().topLabel.text;
    }
  });
  pullDown(window_, table, 120, [&] {
    QQuickItem* label = findVisible(window_, "refreshTopLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString().toStdString(), localized("refresh_label2"));
    EXPECT_TRUE(waitFor([&] { return std::abs(findVisible(window_, "refreshArrow")->rotation() - 180) < 0.5; }));
    QQuickItem* bottom = findVisible(window_, "refreshBottomLabel");
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE(bottom->property("text").toString().isEmpty());
  });
  EXPECT_TRUE(waitFor([&] { return sawRefresh; })) << "letting go past the threshold reloads";
  screen->removeChangeObserver(watch);
  EXPECT_EQ(refreshingText, localized("refresh_label3"));
  EXPECT_TRUE(waitFor([&] { return !screen->isRefreshIng(); }, 10000));
  EXPECT_TRUE(waitFor([&] {
    return table->property("contentY").toDouble() == table->property("originY").toDouble() &&
           findVisible(window_, "refreshView") == nullptr;
  })) << "the list goes back to its top";
  EXPECT_EQ(screen->refreshView().topLabel.text, localized("refresh_label0"));
}

// In live control an open row follows its member when a poll removes a row above it, its
// actions address that member, and a long unbroken name gets the height it is drawn with.
TEST_F(HostPagesTest, LiveControlRowsFollowTheirMembers) {
  openControl();
  MeetingController* screen = control();

  // Mute all: the label and image follow the poll after the command.
  ASSERT_TRUE(click(window_, "btMute"));
  ASSERT_TRUE(waitFor([&] { return screen->btMute.imageName == "muteH.png"; }, 10000));
  EXPECT_TRUE(waitFor([&] {
    QQuickItem* label = findVisible(window_, "lbMute");
    return label && label->property("text").toString().toStdString() == localized("meeting_btn_control3");
  }));
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "waitView") == nullptr; })) << "the success shows 1.5 s";

  // Open the third row, then the service drops the member above it.
  const auto& members = screen->realTimeModel().rpOnlineUsers;
  ASSERT_GE(members.size(), 4u);
  const std::string opened = screen->rowKey(screen->tbOnline, 0, 2);
  const std::string above = screen->rowKey(screen->tbOnline, 0, 1);
  ASSERT_TRUE(click(window_, "member2"));
  ASSERT_TRUE(waitFor([&] { return expandedRows(window_, "tbOnlineList").size() == 1; }));
  QQuickItem* openRow = expandedRows(window_, "tbOnlineList").front();
  EXPECT_EQ(userIdOf(openRow).toStdString(), opened);
  EXPECT_TRUE(findVisible(window_, "memberActions") != nullptr);
  ASSERT_TRUE(app_->simulator()->service().kickMember("80001", above).ok());
  ASSERT_TRUE(waitFor([&] { return screen->rowKey(screen->tbOnline, 0, 1) == opened; }, 12000));
  test::spin(200);
  auto open = expandedRows(window_, "tbOnlineList");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(userIdOf(open.front()).toStdString(), opened) << "the open row stayed with its member";
  EXPECT_EQ(open.front()->property("index").toInt(), 1);

  // Its remove button removes that member, who shows in the left list.
  ASSERT_TRUE(click(window_, findUnder(open.front(), "memberAction0")));
  ASSERT_TRUE(waitFor(
      [&] {
        for (const auto& m : screen->realTimeModel().rpOfflineUsers)
          if (m.strUserID == opened) return true;
        return false;
      },
      10000));

  // A long unbroken name, called in through the number bar, breaks where it must, in the
  // height the controller gave its row.
  const QString longName = "Wolfeschlegelsteinhausenbergerdorffvoralternwarenge";
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "waitView") == nullptr; }));
  ASSERT_TRUE(click(window_, "btKey"));
  ASSERT_TRUE(type(window_, "tfInput", longName + ":13800000099"));
  ASSERT_TRUE(click(window_, "btAdd"));
  int row = -1;
  ASSERT_TRUE(waitFor(
      [&] {
        for (std::size_t i = 0; i < members.size(); ++i)
          if (members[i].strUserName == longName.toStdString()) row = static_cast<int>(i);
        return row >= 0 && findVisible(window_, "member" + QString::number(row)) != nullptr;
      },
      15000));
  test::spin(200);
  QQuickItem* rowItem = findVisible(window_, "member" + QString::number(row));
  ASSERT_NE(rowItem, nullptr);
  QQuickItem* name = findUnder(rowItem, "memberName");
  ASSERT_NE(name, nullptr);
  const double measured = members[static_cast<std::size_t>(row)].height;
  EXPECT_GT(measured, 21 * 2) << "the name takes more than two lines";
  EXPECT_LE(name->height(), measured + 0.5) << "drawn no taller than measured";
  EXPECT_GE(name->height(), measured - 0.5);
  EXPECT_DOUBLE_EQ(rowItem->height(), measured - 21 + 52);

  // Every name with its state wraps between words ("Emma Wilson (Talk)", never "(T alk)"),
  // drawn in the height the controller measured the same way.
  for (std::size_t i = 0; i < members.size(); ++i) {
    QQuickItem* shown = findVisible(window_, "member" + QString::number(i));
    if (shown == nullptr) continue;
    SCOPED_TRACE(members[i].strUserName);
    QQuickItem* text = findUnder(shown, "memberName");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("wrapMode").toInt(), static_cast<int>(QTextOption::WrapAtWordBoundaryOrAnywhere));
    EXPECT_NEAR(std::max(text->height(), 21.0), members[i].height, 0.5);
  }
}

}  // namespace
}  // namespace dialbridge
