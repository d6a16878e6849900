// The pages as a screen reader reads them: Qt's accessible tree of the window (QAccessible,
// offscreen), with accessibility active as it is under a screen reader.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppPageTest.h"
#include "DesktopApp.h"
#include "QtTestSupport.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/AboutViewController.h"
#include "booking/AccessCodeController.h"
#include "booking/CreateMCodeController.h"
#include "booking/CreateMeetController.h"
#include "booking/SetViewController.h"
#include "conference/AttendanceController.h"
#include "conference/CallSummaryController.h"
#include "conference/LoginController.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/CloudOperController.h"
#include "contacts/JDPhonesController.h"
#include "contacts/MessageViewController.h"
#include "gateway/PhoneSetModel.h"
#include "platform/MessageComposer.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using test::waitFor;

// Visits every shown node of the tree under iface.
void walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit, int depth = 0) {
  if (iface == nullptr || depth > 60 || iface->state().invisible) return;
  visit(iface);
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), visit, depth + 1);
}

bool interactive(QAccessible::Role role) {
  static const std::set<QAccessible::Role> roles = {
      QAccessible::PushButton,   QAccessible::CheckBox,  QAccessible::RadioButton, QAccessible::PageTab,
      QAccessible::EditableText, QAccessible::ListItem,  QAccessible::ComboBox,    QAccessible::MenuItem,
      QAccessible::Link,         QAccessible::ButtonMenu};
  return roles.count(role) > 0;
}

class AccessibilityTest : public test::AppPageTest {
 protected:
  AccessibilityTest() { accessibility_ = true; }
  void prepare() override { MCodeManager::shareStance().addMeetingCode("80001", "1234", "", 0); }
  void SetUp() override {
    AppPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return test::findVisible(window_, "code0") != nullptr; }));
  }

  QAccessibleInterface* root() const { return QAccessible::queryAccessibleInterface(window_); }

  // The shown node of the item with that objectName; null when none.
  QAccessibleInterface* node(const QString& objectName) const {
    QAccessibleInterface* found = nullptr;
    walk(root(), [&](QAccessibleInterface* iface) {
      if (iface->object() != nullptr && iface->object()->objectName() == objectName) found = iface;
    });
    return found;
  }

  // Every shown control a user can operate has a name.
  void expectNamed(const char* where) const {
    SCOPED_TRACE(where);
    walk(root(), [&](QAccessibleInterface* iface) {
      if (!interactive(iface->role())) return;
      EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
          << "role " << iface->role() << " object "
          << (iface->object() ? iface->object()->objectName().toStdString() : "");
    });
  }

  static bool hasAction(QAccessibleInterface* iface, const QString& action) {
    return iface->actionInterface() != nullptr && iface->actionInterface()->actionNames().contains(action);
  }
};

// The controls carry the roles and states they stand for: the selected code is a checked radio
// button, the tabs say which is selected and can be pressed, a code's row can be pressed (it
// opens the code's menu), "remember password" is a check box.
TEST_F(AccessibilityTest, ControlsAreNamedAndExposeTheirStates) {
  expectNamed("home");
  // The screen is a pane named by its title, the title a heading; the empty list's picture
  // says the list is empty.
  EXPECT_EQ(node("HomeController"), nullptr) << "no page tab";
  QAccessibleInterface* screen = node("screenBody");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->role(), QAccessible::Pane);
  const QString title = QString::fromStdString(localized("home_label"));
  EXPECT_EQ(screen->text(QAccessible::Name), title);
  int headings = 0;
  walk(root(), [&](QAccessibleInterface* iface) {
    headings += iface->role() == QAccessible::Heading && iface->text(QAccessible::Name) == title;
  });
  EXPECT_EQ(headings, 1);
  // The second list is built after the first frame.
  QAccessibleInterface* empty = nullptr;
  ASSERT_TRUE(waitFor([&] { return (empty = node("tbCreatePlaceholder")) != nullptr; }));
  EXPECT_EQ(empty->text(QAccessible::Name).toStdString(), app_->text("desktop_empty_list").toStdString());

  QAccessibleInterface* mark = node("selectCode:0");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->role(), QAccessible::RadioButton);
  EXPECT_TRUE(mark->state().checked);
  QAccessibleInterface* tab = node("btnJoin");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->role(), QAccessible::PageTab);
  EXPECT_TRUE(tab->state().selected);
  EXPECT_FALSE(node("btnCreate")->state().selected);
  EXPECT_TRUE(hasAction(node("btnCreate"), QAccessibleActionInterface::pressAction()));
  QAccessibleInterface* row = node("code0");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(hasAction(row, QAccessibleActionInterface::pressAction()));
  row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topActionSheet() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return node("sheetButton0") != nullptr; }));
  expectNamed("code menu");
  EXPECT_TRUE(hasAction(node("sheetCancel"), QAccessibleActionInterface::pressAction()));
  node("sheetCancel")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(waitFor([] { return Presenter::shared().topActionSheet() == nullptr; }));

  app_->navigation().push(std::make_shared<LoginController>());
  ASSERT_TRUE(waitFor([&] { return test::findVisible(window_, "btRemember") != nullptr; }));
  test::spin(400);
  expectNamed("host login");
  QAccessibleInterface* remember = node("btRemember");
  ASSERT_NE(remember, nullptr);
  EXPECT_EQ(remember->role(), QAccessible::CheckBox);
  EXPECT_FALSE(remember->state().checked);
  ASSERT_TRUE(test::click(window_, "btRemember"));
  EXPECT_TRUE(waitFor([&] { return node("btRemember")->state().checked; }));
}

// Every page, walked with its content from the embedded gateway: each control a user can
// operate has a name.
TEST_F(AccessibilityTest, EveryPageNamesItsControls) {
  auto vender = std::make_shared<VenderViewController>();
  vender->phoneModel = std::make_shared<PhoneSetModel>();
  auto running = std::make_shared<MeetListController>();
  running->strAccount = "host";
  auto booked = std::make_shared<MUnstartListController>();
  booked->strAccount = "host";
  auto live = std::make_shared<MeetingController>();
  live->strCode = "80001";
  auto booking = std::make_shared<CreateMeetController>();
  booking->strAccount = "host";
  // The picker with kept contacts (one without a name), the cloud menu and the fetch screen.
  CloudContactsManager::shareStance().saveAccountContactsWith(
      CloudContactsManager::changeContactsModel(
          Json::array({Json{{"userId", "1"}, {"userName", "Alice"}, {"telephone", "13800000001"}},
                       Json{{"userId", "2"}, {"userName", " "}, {"telephone", "13800000002"}}})),
      "host");
  auto picker = std::make_shared<CloudAddressBookController>();
  picker->selectType = 1;
  picker->strAccount = "host";
  picker->strCode = "80001";
  auto menu = std::make_shared<CloudOperController>();
  menu->selectType = 1;
  menu->strAccount = "host";
  auto fetch = std::make_shared<JDPhonesController>();
  fetch->selectType = 1;
  fetch->strAccount = "host";
  auto attendance = std::make_shared<AttendanceController>();
  attendance->strCode = "80001";
  auto summary = test::summaryOfOneStay();
  auto invitation = std::make_shared<MessageViewController>();
  invitation->operType = 1;
  invitation->conference.strConferenceId = "80001";
  const std::vector<std::pair<QString, std::shared_ptr<ViewController>>> pages = {
      {"CreateMCodeController", std::make_shared<CreateMCodeController>()},
      {"PhoneVenderViewController", std::make_shared<PhoneVenderViewController>()},
      {"VenderViewController", vender},
      {"MeetListController", running},
      {"MUnstartListController", booked},
      {"MeetingController", live},
      {"CreateMeetController", booking},
      {"SetViewController", std::make_shared<SetViewController>()},
      {"AccessCodeController", std::make_shared<AccessCodeController>()},
      {"AboutViewController", std::make_shared<AboutViewController>()},
      {"CloudAddressBookController", picker},
      {"CloudOperController", menu},
      {"JDPhonesController", fetch},
      {"MessageViewController", invitation},
      {"AttendanceController", attendance},
      {"CallSummaryController", summary},
  };
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name.toStdString());
    app_->navigation().push(page);
    ASSERT_TRUE(waitFor([&] {
      QAccessibleInterface* body = nullptr;
      walk(root(), [&](QAccessibleInterface* iface) {
        if (iface->object() && iface->object()->objectName() == "screenBody" && iface->object()->parent() &&
            iface->object()->parent()->objectName() == name)
          body = iface;
      });
      return body != nullptr;
    }));
    if (page == invitation) invitation->setText("tfPhone", "li@example.cn,");  // a chip
    test::spin(name == "MeetingController" || name.endsWith("ListController") ? 1500 : 400);
    expectNamed(name.toUtf8().constData());
  }
}

// An alert is a dialog named by its title that holds the focus, and a button's text is not
// read a second time as a label of its own.
TEST_F(AccessibilityTest, AnAlertIsANamedDialogWithTheFocus) {
  walk(root(), [&](QAccessibleInterface* iface) {
    if (iface->role() != QAccessible::StaticText || iface->parent() == nullptr) return;
    EXPECT_NE(iface->parent()->role(), QAccessible::PushButton) << iface->text(QAccessible::Name).toStdString();
  });
  auto alert = AlertView::make("Delete the code?", "It goes from this list.", "Cancel", {"Delete"});
  alert->show();
  QAccessibleInterface* focused = nullptr;
  ASSERT_TRUE(waitFor([&] {
    focused = nullptr;
    walk(root(), [&](QAccessibleInterface* iface) {
      if (iface->state().focused && iface->role() == QAccessible::PushButton) focused = iface;
    });
    return focused != nullptr && focused->text(QAccessible::Name) == "Delete";
  }));
  QAccessibleInterface* dialog = focused->parent();
  while (dialog != nullptr && dialog->role() != QAccessible::Dialog) dialog = dialog->parent();
  ASSERT_NE(dialog, nullptr) << "the focused button is in a dialog";
  EXPECT_EQ(dialog->text(QAccessible::Name), "Delete the code?");
}

// The text-message composer is a dialog named by its title, with the focus on its main
// button when it opens.
TEST_F(AccessibilityTest, TheMessageComposerIsANamedDialogWithTheFocus) {
  MessageComposer* composer = MessageComposer::shared();
  ASSERT_NE(composer, nullptr);
  int result = -1;
  composer->present({"13800000001"}, "See you at 9.", [&](int r) { result = r; });
  const QString send = app_->text(app_->demo() ? "desktop_sms_demo_send" : "desktop_sms_open");
  QAccessibleInterface* focused = nullptr;
  ASSERT_TRUE(waitFor([&] {
    focused = nullptr;
    walk(root(), [&](QAccessibleInterface* iface) {
      if (iface->state().focused && iface->role() == QAccessible::PushButton) focused = iface;
    });
    return focused != nullptr && focused->text(QAccessible::Name) == send;
  }));
  QAccessibleInterface* dialog = focused->parent();
  while (dialog != nullptr && dialog->role() != QAccessible::Dialog) dialog = dialog->parent();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->text(QAccessible::Name), app_->text("desktop_sms_title"));
  app_->composer()->cancel();
  EXPECT_TRUE(waitFor([&] { return result == MessageComposer::kCancelled; }));
}

// A password field is named and marked as one, and whatever a screen reader asks of it, the
// typed password never comes out: not in its value, nor in a text interface.
TEST_F(AccessibilityTest, PasswordFieldsAreNamedAndKeepTheirText) {
  auto alert = AlertView::make("Notice", "Password?", "Cancel", {"OK"});
  alert->setStyle(AlertView::Style::SecureTextInput);
  alert->show();
  app_->navigation().push(std::make_shared<LoginController>());
  ASSERT_TRUE(test::type(window_, "alertField", "5678"));
  test::spin(100);
  for (const char* name : {"alertField"}) {
    SCOPED_TRACE(name);
    QAccessibleInterface* field = node(name);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->state().passwordEdit);
    EXPECT_FALSE(field->text(QAccessible::Name).isEmpty());
    for (auto t : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
      EXPECT_FALSE(field->text(t).contains("5678")) << t;
    if (QAccessibleTextInterface* text = field->textInterface()) {
      EXPECT_FALSE(text->text(0, text->characterCount()).contains("5678"));
    }
  }
  Presenter::shared().answerAlert(0);
  ASSERT_TRUE(waitFor([&] { return node("alertField") == nullptr && test::findVisible(window_, "tfPassword"); }));
  test::spin(400);
  ASSERT_TRUE(test::type(window_, "tfPassword", "host123"));
  QAccessibleInterface* field = node("tfPassword");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->state().passwordEdit);
  EXPECT_TRUE(field->state().focused);
  EXPECT_EQ(field->text(QAccessible::Name).toStdString(), localized("login_input_pw"));
  EXPECT_FALSE(field->text(QAccessible::Value).contains("host123"));
  EXPECT_EQ(field->textInterface(), nullptr);
  expectNamed("host login with a password typed");
}

}  // namespace
}  // namespace dialbridge
