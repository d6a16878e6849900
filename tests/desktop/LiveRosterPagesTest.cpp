// Live control on a desktop-wide window: the roster's two tables, sorting that holds across
// polls, the filter, bulk actions, focus that follows its member, and the announcements.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCollator>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "AppPageTest.h"
#include "DesktopApp.h"
#include "QtTestSupport.h"
#include "TableSortFilterModel.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "conference/RosterDiff.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "simulator/ConferenceService.h"
#include "simulator/GatewayServer.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using test::click;
using test::findVisible;
using test::takeQtWarnings;
using test::type;
using test::waitFor;

constexpr int kPollWaitMs = 15000;

class LiveRosterPagesTest : public test::AppPageTest {
 protected:
  // The 1280×800 size is set in the constructor so it is already in place when AppPageTest::SetUp
  // runs; at this width the page shows the two wide tables, which the first test checks by finding
  // wideOffline and not tbOnlineList.
  LiveRosterPagesTest() { windowSize_ = QSize(1280, 800); }
  void SetUp() override {
    AppPageTest::SetUp();
    // If the base SetUp already failed fatally, the window may not be usable, so control is not
    // opened. A fatal assertion inside openControl only returns from openControl, but googletest
    // then skips the test body.
    if (!HasFatalFailure()) openControl();
  }

  // Logs in as the demo host and opens 80001 from the running list; waits for its rows.
  void openControl() {
    ASSERT_TRUE(click(window_, "btnLogin"));
    ASSERT_TRUE(settledOn("LoginController"));
    ASSERT_TRUE(type(window_, "tfUser", "host"));
    ASSERT_TRUE(type(window_, "tfPassword", "host123"));
    ASSERT_TRUE(click(window_, "btLogin"));
    ASSERT_TRUE(settledOn("MeetListController"));
    auto* list = dynamic_cast<MeetListController*>(app_->navigation().top());
    ASSERT_TRUE(waitFor([&] { return findVisible(window_, "conference0") != nullptr; }, 10000));
    const auto& rows = list->conferences();
    // The running list's delegates are named "conference<N>" by their position in conferences(),
    // so the position of 80001 is looked up rather than assumed. For example, if 80001 is third,
    // the click goes to "conference2".
    auto it = std::find_if(rows.begin(), rows.end(), [](const MConfModel& c) { return c.strConferenceId == "80001"; });
    ASSERT_NE(it, rows.end());
    ASSERT_TRUE(click(window_, "conference" + QString::number(it - rows.begin())));
    ASSERT_TRUE(settledOn("MeetingController"));
    screen_ = dynamic_cast<MeetingController*>(app_->navigation().top());
    ASSERT_NE(screen_, nullptr);
    // This waits for row3 as well as the conference start because the tests below reach rows up to
    // index 3 (row3, keys[3]).
    ASSERT_TRUE(waitFor([&] { return screen_->isStartConf() && findVisible(window_, "row3") != nullptr; }, 10000));
  }

  // This returns null when the table is not visible or its "proxy" property is not a
  // TableSortFilterModel. Callers that dereference it assume the table is shown.
  TableSortFilterModel* proxy(const char* table = "wideOnline") {
    QQuickItem* item = findVisible(window_, table);
    return item ? qobject_cast<TableSortFilterModel*>(item->property("proxy").value<QObject*>()) : nullptr;
  }
  // Keys come out in displayed order, after any sort and filter; the list is empty when the table
  // has no model.
  std::vector<std::string> shownKeys(const char* table = "wideOnline") {
    std::vector<std::string> keys;
    TableSortFilterModel* model = proxy(table);
    for (int row = 0; model && row < model->count(); ++row) keys.push_back(model->keyAt(row).toStdString());
    return keys;
  }
  std::vector<QString> shownNames() {
    std::vector<QString> names;
    TableSortFilterModel* model = proxy();
    for (int row = 0; model && row < model->count(); ++row)
      names.push_back(model->get(row).value("displayName").toString());
    return names;
  }
  // The key of the row that has the keyboard focus; "" when no row has it.
  std::string focusedKey() {
    QQuickItem* item = window_->activeFocusItem();
    // Only an item whose objectName starts with "row" counts, so focus on a toolbar button or the
    // filter field yields "".
    return item && item->objectName().startsWith("row") ? item->property("key").toString().toStdString() : "";
  }
  bool inCall(const std::string& key) {
    // This reads the controller's model, not the view. It is called with keys taken from the
    // proxy, so RosterDiff::keyOf must produce the same key the proxy shows.
    const auto& list = screen_->realTimeModel().rpOnlineUsers;
    return std::any_of(list.begin(), list.end(), [&](const OnlineUserInfo& m) { return RosterDiff::keyOf(m) == key; });
  }
  std::string nameOf(const std::string& key) {
    // The name is taken from the live model, so it must be read before the member leaves; once
    // they are gone this returns an empty string.
    for (const auto& m : screen_->realTimeModel().rpOnlineUsers)
      if (RosterDiff::keyOf(m) == key) return screen_->shownName(m);
    return {};
  }
  sim::ConferenceService& service() { return app_->simulator()->service(); }

  MeetingController* screen_ = nullptr;
};

TEST_F(LiveRosterPagesTest, TablesSortByAColumnThroughPollsAndFilterByPinyin) {
  EXPECT_NE(findVisible(window_, "wideOffline"), nullptr);
  EXPECT_EQ(findVisible(window_, "tbOnlineList"), nullptr) << "the narrow list stands aside";
  // Each online member shows as exactly one row in the online table.
  ASSERT_EQ(shownKeys().size(), screen_->realTimeModel().rpOnlineUsers.size());
  EXPECT_EQ(shownKeys().front(), screen_->rowKey(screen_->tbOnline, 0, 0)) << "the controller's order first";

  // The check is numeric and case-insensitive, so "a2" sorts before "a10" and "B" between "a" and
  // "c".
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  auto sorted = [&](bool down) {
    const auto names = shownNames();
    return std::is_sorted(names.begin(), names.end(), [&](const QString& a, const QString& b) {
      // For the descending case the arguments are swapped, so is_sorted accepts a non-increasing
      // sequence of names.
      return down ? collator.compare(b, a) < 0 : collator.compare(a, b) < 0;
    });
  };
  // Clicks on the header cycle through three states: ascending, descending, and, on the third
  // click, the controller's own order again.
  ASSERT_TRUE(click(window_, "wideOnlineSort_displayName"));
  EXPECT_TRUE(sorted(false));
  ASSERT_TRUE(click(window_, "wideOnlineSort_displayName"));
  EXPECT_TRUE(proxy()->descending());
  EXPECT_TRUE(sorted(true));

  // A poll that removes a member keeps the order.
  const std::string gone = screen_->rowKey(screen_->tbOnline, 0, 1);
  ASSERT_TRUE(service().kickMember("80001", gone).ok());
  ASSERT_TRUE(waitFor([&] { return !inCall(gone); }, kPollWaitMs));
  // The wait above only proves the model changed; the short spin lets the proxy and the view catch
  // up before they are read.
  test::spin(100);
  EXPECT_EQ(shownKeys().size(), screen_->realTimeModel().rpOnlineUsers.size());
  EXPECT_TRUE(sorted(true));
  ASSERT_TRUE(click(window_, "wideOnlineSort_displayName"));
  EXPECT_EQ(shownKeys().front(), screen_->rowKey(screen_->tbOnline, 0, 0)) << "a third click: the controller's order";

  // The filter: a name's pinyin initials, its number, and the count beside the field.
  const struct {
    QString text;
    std::string key;
  } cases[] = {{"ln", "李娜"}, {"138001380", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QQuickItem* field = findVisible(window_, "rosterFilter");
    ASSERT_NE(field, nullptr);
    field->setProperty("text", c.text);
    test::spin(50);
    // The filter applies to both tables, so matches are counted across the online and offline
    // tables.
    const int shown = proxy()->count() + proxy("wideOffline")->count();
    if (!c.key.empty()) {
      // 李娜 may have left meanwhile: she is in one of the tables, alone.
      ASSERT_EQ(shown, 1);
      // The single match is read from whichever table holds it.
      TableSortFilterModel* where = proxy()->count() == 1 ? proxy() : proxy("wideOffline");
      EXPECT_EQ(where->get(0).value("displayName").toString().toStdString(), c.key);
    } else {
      EXPECT_GT(shown, 1);
    }
    QQuickItem* count = findVisible(window_, "rosterFilterCount");
    ASSERT_NE(count, nullptr);
    const int total = static_cast<int>(screen_->realTimeModel().rpOnlineUsers.size() +
                                       screen_->realTimeModel().rpOfflineUsers.size());
    // Total counts every member, online or offline. For example, 1 match among 8 online and 2
    // offline members should read "1 of 10".
    EXPECT_EQ(count->property("text").toString(), QString("%1 of %2").arg(shown).arg(total));
    // The field is cleared so that each case, and anything after the loop, starts unfiltered.
    field->setProperty("text", "");
  }
}

TEST_F(LiveRosterPagesTest, FocusStaysWithItsMemberAndGoesToTheNeighbourWhenItLeaves) {
  ASSERT_TRUE(click(window_, "row3"));
  const auto keys = shownKeys();
  // Clicking row3 focuses the fourth shown row, so its key is the fourth entry of shownKeys().
  const std::string focused = keys[3];
  ASSERT_EQ(focusedKey(), focused);

  // The member above leaves: the row moves up, the focus with it.
  ASSERT_TRUE(service().kickMember("80001", keys[2]).ok());
  ASSERT_TRUE(waitFor([&] { return !inCall(keys[2]); }, kPollWaitMs));
  // (Once the list has laid the change out: a poll that repaints no row draws it on the next frame.)
  auto currentIndex = [&] { return findVisible(window_, "wideOnlineList")->property("currentIndex").toInt(); };
  EXPECT_TRUE(waitFor(
      [&] { return focusedKey() == focused && proxy()->rowOfKey(QString::fromStdString(focused)) == currentIndex(); }));
  // Both the focused key and the list's currentIndex must point at the row that moved up one
  // place.
  EXPECT_EQ(proxy()->rowOfKey(QString::fromStdString(focused)), currentIndex());

  // The focused member leaves: its neighbour takes the focus.
  const int at = proxy()->rowOfKey(QString::fromStdString(focused));
  ASSERT_GE(at, 0);
  // There must be a row below the focused one to serve as the neighbour that should take the
  // focus.
  ASSERT_LT(at + 1, proxy()->count());
  const std::string neighbour = shownKeys()[static_cast<std::size_t>(at) + 1];
  ASSERT_TRUE(service().kickMember("80001", focused).ok());
  ASSERT_TRUE(waitFor([&] { return !inCall(focused); }, kPollWaitMs));
  EXPECT_TRUE(waitFor([&] { return !focusedKey().empty() && focusedKey() != focused; }))
      << "the focus stays in the table";
  // The neighbour is checked only while it is still in the call, since polls can change the roster
  // meanwhile.
  if (inCall(neighbour)) {
    EXPECT_EQ(focusedKey(), neighbour);
  }

  // Keys move it: End, Home, Down; Ctrl+A selects every row shown.
  test::key(window_, Qt::Key_End);
  EXPECT_EQ(focusedKey(), shownKeys().back());
  test::key(window_, Qt::Key_Home);
  // Home goes to the first row and Down then moves to the second, so focus should land on
  // shownKeys()[1].
  test::key(window_, Qt::Key_Down);
  EXPECT_EQ(focusedKey(), shownKeys()[1]);
  test::key(window_, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(findVisible(window_, "wideOnline")->property("selectedCount").toInt(), proxy()->count());

  // The focused row says it all to a screen reader: name, state, joining time, time in the call.
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(window_->activeFocusItem());
  ASSERT_NE(row, nullptr);
  // The focus is still on row 1 after Ctrl+A, so the accessible name is compared with that row's
  // record.
  const QVariantMap record = proxy()->get(1);
  const QString name = row->text(QAccessible::Name);
  for (const char* field : {"displayName", "state", "time", "duration"}) {
    SCOPED_TRACE(field);
    EXPECT_TRUE(name.contains(record.value(field).toString())) << name.toStdString();
  }
}

TEST_F(LiveRosterPagesTest, ToolbarTogglesAreNamedAfterWhatTheyControlAndSayWhetherItIsOn) {
  const struct {
    const char* outlet;
    const char* name;
    // This points at the controller's button, whose selected flag the toggle's checked state must
    // mirror.
    const Button* button;
  } cases[] = {{"btLock", "desktop_toggle_lock", &screen_->btLock},
               {"btNotice", "desktop_toggle_tone", &screen_->btNotice},
               {"btRecord", "desktop_toggle_record", &screen_->btRecord},
               {"btMute", "desktop_toggle_mute", &screen_->btMute}};
  // A height of -1 means no toggle has been measured yet. The first toggle sets the reference and
  // each later one must match it.
  double height = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outlet);
    QQuickItem* toggle = findVisible(window_, c.outlet);
    ASSERT_NE(toggle, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), app_->text(c.name));
    EXPECT_EQ(iface->state().checked, c.button->selected);
    if (height >= 0) {
      EXPECT_EQ(toggle->height(), height) << "one line each, whatever the state's text";
    }
    height = toggle->height();
  }
  // The tone is on in the demo conference; switched off, the next poll unchecks it.
  ASSERT_TRUE(click(window_, "btNotice"));
  // The click flips the tone on the service side; the controller's flag only changes when the next
  // poll reports it, hence the poll-length wait.
  ASSERT_TRUE(waitFor([&] { return !screen_->btNotice.selected; }, kPollWaitMs));
  EXPECT_TRUE(waitFor(
      [&] { return !QAccessible::queryAccessibleInterface(findVisible(window_, "btNotice"))->state().checked; }));
}

TEST_F(LiveRosterPagesTest, ABulkRemoveGoesMemberByMemberAndReportsTheRefusedOne) {
  ASSERT_TRUE(click(window_, "row1"));
  // Extending the selection twice from row1 selects rows 1 to 3, which is why the selected count
  // below is 3.
  test::key(window_, Qt::Key_Down, Qt::ShiftModifier);
  test::key(window_, Qt::Key_Down, Qt::ShiftModifier);
  const auto keys = shownKeys();
  QQuickItem* table = findVisible(window_, "wideOnline");
  ASSERT_EQ(table->property("selectedCount").toInt(), 3);

  // One of them is gone by the time its remove goes out.
  ASSERT_TRUE(service().kickMember("80001", keys[2]).ok());
  test::key(window_, Qt::Key_Menu);
  ASSERT_TRUE(click(window_, "menuAction1"));
  const std::string done = formatText(localized("meeting_bulk_done"), {"2", "3"}) + "; ";
  // rfind(done, 0) == 0 is a starts-with test: the status must begin with "2 of 3 done" followed
  // by "; ".
  ASSERT_TRUE(waitFor([&] { return screen_->lbBulk.text.rfind(done, 0) == 0; }, kPollWaitMs)) << screen_->lbBulk.text;
  EXPECT_NE(screen_->lbBulk.text.find(formatText(localized("meeting_bulk_refused"), {"1", ""})), std::string::npos);
  QQuickItem* status = findVisible(window_, "lbBulk");
  ASSERT_NE(status, nullptr);
  // The on-screen label must show exactly the controller's status text.
  EXPECT_EQ(status->property("text").toString().toStdString(), screen_->lbBulk.text);

  // Both removed members may be called back from the toast.
  QQuickItem* undo = findVisible(window_, "lbUndo");
  ASSERT_NE(undo, nullptr);
  // The undo toast offers back only the two members that were actually removed.
  EXPECT_EQ(undo->property("text").toString().toStdString(), formatText(localized("meeting_removed_n"), {"2"}));
  EXPECT_TRUE(waitFor([&] { return !inCall(keys[1]) && !inCall(keys[3]); }, kPollWaitMs));
}

TEST_F(LiveRosterPagesTest, JoinsAndLeavesAreAnnouncedOncePerPoll) {
  // findChild is used rather than findVisible, so the announcement item is found even if it is not
  // visible.
  QQuickItem* announcement = window_->findChild<QQuickItem*>("announcement");
  ASSERT_NE(announcement, nullptr);
  const std::string gone = shownKeys()[2];
  // The name is captured before the removal because nameOf returns "" once the member has left the
  // model.
  const std::string name = nameOf(gone);
  ASSERT_TRUE(service().kickMember("80001", gone).ok());
  ASSERT_TRUE(waitFor([&] { return !inCall(gone); }, kPollWaitMs));
  // The announcement follows the roster a moment later.
  EXPECT_TRUE(waitFor([&] {
    // This waits until the controller's text names the member and the QML item has said that same
    // text.
    return screen_->lbAnnounce.text.find(name) != std::string::npos &&
           announcement->property("said").toString().toStdString() == screen_->lbAnnounce.text;
  }));
  const std::string said = announcement->property("said").toString().toStdString();
  EXPECT_NE(said.find(name), std::string::npos) << said;
  // Accessible.name is an attached property, so it is read through QQmlProperty with the item's
  // QML context.
  EXPECT_EQ(QQmlProperty(announcement, "Accessible.name", qmlContext(announcement)).read().toString().toStdString(),
            said);
}

}  // namespace
}  // namespace dialbridge
