// Every screen of src/screens/SCREENS.md by keyboard alone, as a screen reader user meets it:
// open it with the embedded gateway's data, walk the focus with Tab and the row keys from where
// the screen puts it, and check that every published action has a control there and every
// control and row is reached and named, that an overlay takes the focus and that the focus
// lands on something shown once it goes. A screen missing from the table below fails.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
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
#include "booking/HelpViewController.h"
#include "booking/IntroduceViewController.h"
#include "booking/MJCodeManager.h"
#include "booking/MNoticeController.h"
#include "booking/SeriesBooking.h"
#include "booking/SetViewController.h"
#include "conference/AttendanceController.h"
#include "conference/CallSummaryController.h"
#include "conference/LoginController.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "conference/MeetNowController.h"
#include "conference/MeetingController.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/CloudOperController.h"
#include "contacts/JDPhonesController.h"
#include "contacts/MessageViewController.h"
#include "gateway/ConferenceTime.h"
#include "gateway/PhoneSetModel.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "support/TempHome.h"

#ifndef DIALBRIDGE_SCREENS_MD
#error "DIALBRIDGE_SCREENS_MD names the screens' written contract"
#endif

namespace dialbridge {
namespace {

using test::waitFor;

// What SCREENS.md says a screen publishes: its actions, each with the outlets that run it
// ("| `btnAdd` | Button | ... → `createMeetingCode:` |").
struct Published {
  std::map<std::string, std::set<std::string>> actions;  // action -> outlets that run it
};

std::map<std::string, Published> publishedScreens() {
  std::ifstream in(DIALBRIDGE_SCREENS_MD);
  std::map<std::string, Published> screens;
  Published* current = nullptr;
  static const std::regex heading(R"(^## (\w+) \()");
  static const std::regex tick("`([^`]+)`");
  static const std::regex runs("→ `([^`]+:)`");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, heading)) {
      current = &screens[m[1]];
      continue;
    }
    if (current == nullptr || line.rfind("| `", 0) != 0) continue;
    const std::string first = line.substr(1, line.find('|', 1) - 1);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(first.begin(), first.end(), tick); it != std::sregex_iterator(); ++it)
      names.push_back((*it)[1]);
    const std::string rest = line.substr(first.size() + 1);
    for (const auto& name : names) {
      if (!name.empty() && name.back() == ':') {
        current->actions[name];
      } else {
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), runs); it != std::sregex_iterator(); ++it)
          current->actions[(*it)[1]].insert(name);
      }
    }
  }
  return screens;
}

// Actions that are not a control's own: what typing, scrolling, Escape or a row's expansion
// runs, and controls built only while a call goes on.
const std::map<std::string, const char*>& actionsWithoutAControl() {
  static const std::map<std::string, const char*> actions = {
      {"valueChange:", "typing into the field"},
      {"valueChanged:", "typing into the field"},
      {"textViewDidChange:", "typing into the message"},
      {"searchFieldValueChange:", "typing into the search field"},
      {"textFieldShouldReturn:", "Return in the search field"},
      {"beginEdit:", "focusing the field"},
      {"begiEdit:", "focusing the field"},
      {"scrollViewDidScroll:", "scrolling"},
      {"repeatCountChanged:", "typing into the count"},
      {"scrollViewDidEndDecelerating:", "swiping the pages (the tabs do the same)"},
      {"hideAccountView:", "the drop-down's button closes it too, and Escape"},
      {"showAccountView:", "Down in the field opens the saved list, as in a combo box"},
      {"clearInput:", "the usual keys empty the field; the button beside it is for the pointer"},
      {"hideTheView:", "Escape or a tap outside"},
      {"returnToCall:", "its bar is built only during a call"},
      {"kickSomebody:", "on an expanded member row"},
      {"muteSomebody:", "on an expanded member row"},
      {"callOffLineUser:", "on an expanded member row"},
      {"bulkMembers:", "the wide roster's row actions and selection; narrow windows act on one expanded row"},
      {"retry:", "shown only when the page failed to load"},
      {"hideIntroduce:", "the introduction's button, built only while it shows (hidden first here)"},
      {"openLink:", "links inside the help text; the whole page also opens in the browser"},
      {"changeAddressType:", "the picker's two header tabs only swap their own images: nothing to offer"},
  };
  return actions;
}

bool inside(const QQuickItem* item, const QQuickItem* container) {
  for (; item != nullptr; item = item->parentItem())
    if (item == container) return true;
  return false;
}

void allItems(QQuickItem* item, std::vector<QQuickItem*>& out) {
  out.push_back(item);
  for (QQuickItem* child : item->childItems()) allItems(child, out);
}

// The list a row belongs to, and the row (the list's content item's child); null when none.
QQuickItem* listOf(QQuickItem* item, QQuickItem** row = nullptr) {
  for (QQuickItem* i = item; i != nullptr && i->parentItem() != nullptr; i = i->parentItem()) {
    QQuickItem* content = i->parentItem();
    if (content->parentItem() != nullptr && content->parentItem()->inherits("QQuickListView")) {
      if (row != nullptr) *row = i;
      return content->parentItem();
    }
  }
  return nullptr;
}

// A list showing one of the screen's tables (not a tab bar or a page strip).
bool isTable(QQuickItem* list) {
  auto* model = list != nullptr ? list->property("model").value<QObject*>() : nullptr;
  return list != nullptr && list->inherits("QQuickListView") && model != nullptr &&
         model->inherits("dialbridge::TableModel");
}

QString nameOf(QQuickItem* item) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
  return iface != nullptr ? iface->text(QAccessible::Name).trimmed() : QString();
}

// A name a screen reader can say something with: it holds a letter or a digit.
bool meaningful(const QString& name) { return name.contains(QRegularExpression(R"([\p{L}\p{N}])")); }

QString describe(QQuickItem* item) {
  if (item == nullptr) return "(nothing)";
  return QString("%1 '%2' (%3)").arg(item->objectName(), nameOf(item), item->metaObject()->className());
}

struct Screen {
  std::function<std::shared_ptr<ViewController>()> make;
  // The control pressed (Space) for the focus after an action; "" for none. When the press
  // shows an overlay, the overlay must hold the focus, and Escape closes it.
  QString press;
  // What the user has entered before the walk (none: nothing).
  std::function<void(ViewController&)> fill = {};
};

class KeyboardWalkTest : public test::AppPageTest {
 protected:
  KeyboardWalkTest() { accessibility_ = true; }
  void prepare() override {
    MCodeManager::shareStance().addMeetingCode("80001", "1234", "", 0);
    MCodeManager::shareStance().addMeetingCode("80002", "1234", "", 0);
    MAccountManager::shareStance().addAccountAccount("host", "");
    MAccountManager::shareStance().addAccountAccount("guest", "");
  }
  void SetUp() override {
    AppPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitFor([&] { return test::findVisible(window_, "code0") != nullptr; }));
  }

  QQuickItem* focus() const { return window_->activeFocusItem(); }

  // Something shown that a screen reader can name holds the focus.
  void expectFocusOnSomethingShown(const char* when) {
    SCOPED_TRACE(when);
    QQuickItem* item = focus();
    ASSERT_NE(item, nullptr) << "the focus is lost";
    EXPECT_NE(item, window_->contentItem()) << "the focus is lost";
    EXPECT_TRUE(item->isVisible()) << describe(item).toStdString();
    EXPECT_TRUE(meaningful(nameOf(item))) << describe(item).toStdString();
  }

  // Tab round the screen from where it put the focus; in a list the row keys walk its rows.
  void walk(std::set<QQuickItem*>& reached, std::map<QQuickItem*, std::set<int>>& rows) {
    QQuickItem* start = focus();
    std::set<QQuickItem*> walkedLists;
    for (int press = 0; press < 150; ++press) {
      QQuickItem* item = focus();
      if (item == nullptr) break;
      if (press > 0 && item == start) return;
      reached.insert(item);
      order_ += describe(item).toStdString() + " → ";
      EXPECT_TRUE(meaningful(nameOf(item))) << "no name: " << describe(item).toStdString();
      QQuickItem* row = nullptr;
      if (QQuickItem* list = listOf(item, &row); isTable(list)) {
        rows[list].insert(row->property("index").toInt());
        if (walkedLists.insert(list).second && row->property("ringTopMargin").isValid()) {
          // A list of ListRows: Home, then Down to the end; End stays on the last row, Home goes back.
          test::key(window_, Qt::Key_Home);
          for (int i = 0; i <= list->property("count").toInt(); ++i) {
            QQuickItem* at = nullptr;
            if (listOf(focus(), &at) == list) rows[list].insert(at->property("index").toInt());
            reached.insert(focus());
            test::key(window_, Qt::Key_Down);
          }
          test::key(window_, Qt::Key_End);
          QQuickItem* last = nullptr;
          EXPECT_EQ(listOf(focus(), &last), list);
          if (last) {
            EXPECT_EQ(last->property("index").toInt(), list->property("count").toInt() - 1);
          }
          test::key(window_, Qt::Key_Home);
          if (start == nullptr || listOf(start) == list) start = focus();
        }
      }
      test::key(window_, Qt::Key_Tab);
      if (focus() == start) return;
      EXPECT_NE(focus(), item) << "Tab is trapped in " << describe(item).toStdString();
      if (focus() == item) return;
    }
    ADD_FAILURE() << "Tab never came back round to " << describe(start).toStdString();
  }

  // The stops of the last walk, in order (told when a check fails).
  std::string order_;
};

TEST_F(KeyboardWalkTest, EveryScreenIsReachableByKeyboardAndNamed) {
  CloudContactsManager::shareStance().saveAccountContactsWith(
      CloudContactsManager::changeContactsModel(
          Json::array({Json{{"userId", "1"}, {"userName", "Alice"}, {"telephone", "13800000001"}},
                       Json{{"userId", "2"}, {"userName", "Bob"}, {"telephone", "13800000002"}}})),
      "host");
  const std::map<std::string, Screen> screens = {
      {"HomeController", {nullptr, "code0"}},
      {"LoginController", {[] { return std::make_shared<LoginController>(); }, ""}},
      {"MeetingController",
       {[] {
          auto live = std::make_shared<MeetingController>();
          live->strCode = "80001";
          live->strAccount = "host";
          return live;
        },
        ""}},
      {"MeetListController",
       {[] {
          auto running = std::make_shared<MeetListController>();
          running->strAccount = "host";
          return running;
        },
        "back:"}},
      {"MUnstartListController",
       {[] {
          auto booked = std::make_shared<MUnstartListController>();
          booked->strAccount = "host";
          return booked;
        },
        ""}},
      {"CreateMCodeController", {[] { return std::make_shared<CreateMCodeController>(); }, ""}},
      {"PhoneVenderViewController", {[] { return std::make_shared<PhoneVenderViewController>(); }, ""}},
      {"VenderViewController",
       {[] {
          auto vender = std::make_shared<VenderViewController>();
          vender->phoneModel = std::make_shared<PhoneSetModel>();
          return vender;
        },
        ""}},
      {"CreateMeetController",
       {[] {
          auto booking = std::make_shared<CreateMeetController>();
          booking->strAccount = "host";
          return booking;
        },
        "btnStartTime"}},
      // The date chooser is the booking form's overlay: pressed open from there.
      {"RDatePickView", {nullptr, ""}},
      {"MNoticeController",
       {[] {
          // After a series of two: its list of conferences is walked with the group cards.
          const double start = std::floor(std::time(nullptr) / 60) * 60 + 86400;
          auto series = std::make_shared<SeriesBooking>(
              "host", "", "0",
              std::vector<ConferenceSeries::Occurrence>{{1, start, start + 3600},
                                                        {2, start + 7 * 86400, start + 7 * 86400 + 3600}});
          series->start();
          EXPECT_TRUE(test::waitFor([&] { return !series->running(); }, 8000));
          auto notice = std::make_shared<MNoticeController>();
          notice->selectType = 1;
          notice->series = series;
          return notice;
        },
        ""}},
      {"SetViewController", {[] { return std::make_shared<SetViewController>(); }, ""}},
      {"AccessCodeController", {[] { return std::make_shared<AccessCodeController>(); }, ""}},
      {"AboutViewController", {[] { return std::make_shared<AboutViewController>(); }, ""}},
      {"HelpViewController", {[] { return std::make_shared<HelpViewController>(); }, ""}},
      {"IntroduceViewController", {[] { return std::make_shared<IntroduceViewController>(); }, ""}},
      {"CloudAddressBookController",
       {[] {
          auto picker = std::make_shared<CloudAddressBookController>();
          picker->selectType = 1;
          picker->strAccount = "host";
          picker->strCode = "80001";
          return picker;
        },
        ""}},
      {"JDPhonesController",
       {[] {
          auto fetch = std::make_shared<JDPhonesController>();
          fetch->selectType = 1;
          fetch->strAccount = "host";
          return fetch;
        },
        ""}},
      {"CloudOperController",
       {[] {
          auto menu = std::make_shared<CloudOperController>();
          menu->selectType = 1;
          menu->strAccount = "host";
          return menu;
        },
        ""}},
      {"MessageViewController",
       {[] {
          auto invitation = std::make_shared<MessageViewController>();
          invitation->operType = 1;
          invitation->conference.strConferenceId = "80001";
          return invitation;
        },
        "", [](ViewController& invitation) { invitation.setText("tfPhone", "li@example.cn,"); }}},
      {"AttendanceController",
       {[] {
          auto attendance = std::make_shared<AttendanceController>();
          attendance->strCode = "80001";
          return attendance;
        },
        ""}},
      {"CallSummaryController", {[] { return test::summaryOfOneStay(); }, ""}},
      {"MeetNowController",
       {[] {
          // Waiting for a booked conference an hour ahead: the countdown, the notice, cancel.
          SettingsStore::standard().set(settings::kTelephone, "13912345678");
          auto meetNow = std::make_shared<MeetNowController>();
          meetNow->strAccount = "host";
          MConfModel booked;
          booked.strConferenceId = "80003";
          booked.strStartTime = ConferenceTime::toShanghai(MainLoop::main().now() + 3600);
          meetNow->follow = booked;
          return meetNow;
        },
        ""}},
  };

  const auto published = publishedScreens();
  ASSERT_GE(published.size(), 10u) << "the screens could not be read from " << DIALBRIDGE_SCREENS_MD;
  // The introduction covers the home screen on the first start: out of the way first.
  app_->navigation().top()->invoke("hideIntroduce:");
  test::spin(400);
  for (const auto& [name, contract] : published) {
    SCOPED_TRACE(name);
    const auto screen = screens.find(name);
    ASSERT_NE(screen, screens.end()) << "a screen the keyboard walk does not open yet";
    if (name != "HomeController" && !screen->second.make) continue;
    const QString className = QString::fromStdString(name);
    if (screen->second.make) {
      app_->navigation().push(screen->second.make());
      ASSERT_TRUE(settledOn(className));
    }
    // The screen's data has come and its wait view gone.
    ASSERT_TRUE(waitFor([] { return Presenter::shared().topOverlay() == nullptr; }, 8000));
    if (screen->second.fill) screen->second.fill(*app_->navigation().top());
    test::spin(name.find("List") != std::string::npos || name == "MeetingController" ? 1500 : 600);
    expectFocusOnSomethingShown("as the screen opens");

    order_.clear();
    std::set<QQuickItem*> reached;
    std::map<QQuickItem*, std::set<int>> rows;
    walk(reached, rows);

    std::vector<QQuickItem*> items;
    allItems(page(), items);
    for (const auto& [action, outlets] : contract.actions) {
      SCOPED_TRACE(action);
      if (actionsWithoutAControl().count(action) > 0) continue;
      const QString wanted = QString::fromStdString(action);
      // The control: named after the action (or a row's, "selectCode:0"), running it, or an
      // outlet that runs it.
      QQuickItem* control = nullptr;
      for (QQuickItem* item : items) {
        if (item->objectName().startsWith(wanted) || item->property("actionName").toString() == wanted ||
            outlets.count(item->objectName().toStdString()) > 0) {
          control = item;
          break;
        }
      }
      EXPECT_NE(control, nullptr) << "a published action without a control on the page";
      if (control == nullptr || !control->isVisible() || !control->isEnabled()) continue;
      // The control, the row or tile that carries it, or a control inside it was reached.
      bool found = false;
      for (QQuickItem* i = control; i != nullptr && i != page() && !found; i = i->parentItem())
        found = reached.count(i) > 0;
      for (QQuickItem* i : reached) found = found || inside(i, control);
      EXPECT_TRUE(found) << "not reached by keyboard: " << describe(control).toStdString() << "; walked " << order_;
    }
    for (QQuickItem* item : items) {
      if (!isTable(item) || !item->isVisible()) continue;
      const int count = item->property("count").toInt();
      EXPECT_EQ(rows[item].size(), static_cast<size_t>(count))
          << "rows not reached by keyboard in " << item->objectName().toStdString() << "; walked " << order_;
    }

    const QString press = screen->second.press;
    if (!press.isEmpty()) {
      SCOPED_TRACE(press.toStdString());
      ASSERT_TRUE(test::tabTo(window_, press));
      test::key(window_, Qt::Key_Space);
      test::spin(600);
      if (Presenter::shared().topOverlay() || Presenter::shared().topAlert() || Presenter::shared().topActionSheet()) {
        EXPECT_FALSE(inside(focus(), page()))
            << "the overlay does not hold the focus: " << describe(focus()).toStdString();
        expectFocusOnSomethingShown("in the overlay");
        test::key(window_, Qt::Key_Escape);
        test::spin(600);
      }
      expectFocusOnSomethingShown("after the press");
      EXPECT_TRUE(inside(focus(), page())) << describe(focus()).toStdString();
    }
    // Back home for the next screen: a screen left below would go on polling under it.
    if (screen->second.make) {
      app_->navigation().pop();
      ASSERT_TRUE(settledOn("HomeController"));
      expectFocusOnSomethingShown("back on the home screen");
    }
  }
  // The date chooser was opened from the booking form above.
  ASSERT_GT(published.count("RDatePickView"), 0u);
}

// A field with a clear button and a saved list: Tab goes from the field straight on to the
// next control. The buttons beside it are for the pointer (the keyboard empties a field with
// the usual keys and opens the list with Down); the clear button keeps its name and still
// empties the field when clicked.
TEST_F(KeyboardWalkTest, TabGoesFromAFieldPastItsButtonsToTheNextControl) {
  app_->navigation().top()->invoke("hideIntroduce:");
  test::spin(400);
  const struct {
    const char* name;
    std::function<std::shared_ptr<ViewController>()> make;
    QString field;
    QString list;
    std::vector<QString> next;  // the Tab stops after the field, in order
  } cases[] = {
      {"host login",
       [] { return std::make_shared<LoginController>(); },
       "tfUser",
       "tbAccountView",
       {"tfPassword", "btRemember", "btLogin"}},
      {"access number", [] { return std::make_shared<AccessCodeController>(); }, "tfJcode", "tbJCodeView", {"btnSave"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_->navigation().push(c.make());
    ASSERT_TRUE(settledOn(app_->navigation().top()->className().c_str()));
    // Opened with a saved entry in the field: both buttons show.
    ASSERT_TRUE(waitFor([&] { return test::findVisible(window_, "btClear") && test::findVisible(window_, "btShow"); }));
    QQuickItem* field = test::findVisible(window_, c.field);
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->property("text").toString().isEmpty());

    field->forceActiveFocus(Qt::TabFocusReason);
    for (const QString& stop : c.next) {
      test::key(window_, Qt::Key_Tab);
      EXPECT_EQ(test::focused(window_), stop);
    }
    for (std::size_t i = 0; i < c.next.size(); ++i) test::key(window_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(test::focused(window_), c.field) << "Shift+Tab comes back the same way";

    QQuickItem* clear = test::findVisible(window_, "btClear");
    EXPECT_EQ(nameOf(clear), "Clear");
    ASSERT_TRUE(test::click(window_, clear));
    EXPECT_TRUE(waitFor([&] { return field->property("text").toString().isEmpty(); }));
    EXPECT_EQ(test::focused(window_), c.field);

    test::key(window_, Qt::Key_Down);
    EXPECT_TRUE(waitFor([&] { return test::findVisible(window_, c.list) != nullptr; })) << "Down opens the list";

    app_->navigation().pop();
    ASSERT_TRUE(settledOn("HomeController"));
  }
}

}  // namespace
}  // namespace dialbridge
