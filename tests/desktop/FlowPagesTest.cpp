// Rows and tool tips that must stay readable: the fetched contacts with all their values, the
// attendance stays wrapped, tool tips that go with the pointer.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>
#include <fstream>
#include <memory>

#include "AppPageTest.h"
#include "DesktopApp.h"
#include "DesktopSavePanel.h"
#include "QtTestSupport.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "conference/AttendanceController.h"
#include "conference/AttendanceLedger.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "conference/MeetListController.h"
#include "conference/MeetNowController.h"
#include "conference/MeetingController.h"
#include "contacts/JDPhonesController.h"
#include "platform/MainLoop.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "support/TempHome.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

using test::findVisible;
using test::takeQtWarnings;
using test::waitFor;

// Every visible item under root, depth first.
void collect(QQuickItem* root, std::vector<QQuickItem*>& out) {
  for (QQuickItem* child : root->childItems()) {
    if (!child->isVisible()) continue;
    out.push_back(child);
    collect(child, out);
  }
}

// The whole app on the embedded simulator, in a fresh home, drawn offscreen.
class FlowPagesTest : public test::AppPageTest {
 protected:
  std::vector<QQuickItem*> visibleItems() const {
    std::vector<QQuickItem*> items;
    collect(window_->contentItem(), items);
    return items;
  }
  // The visible text item showing exactly text; null when none.
  QQuickItem* textItem(const QString& text) const {
    for (QQuickItem* item : visibleItems())
      if (item->inherits("QQuickText") && item->property("text").toString() == text) return item;
    return nullptr;
  }
  // The text of the tool tip showing in the window; empty when none shows.
  std::string toolTipShown() const {
    for (QQuickItem* item : visibleItems())
      if (item->inherits("QQuickPopupItem") && item->parent() && item->parent()->inherits("QQuickToolTip"))
        return item->parent()->property("text").toString().toStdString();
    return {};
  }

  // A ledger for 80001 today: one person who came and went `stays` times in the last hour.
  static void writeLedger(int stays) {
    const double now = MainLoop::main().now();
    const auto file = AttendanceLedger::fileFor("80001", now);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    for (int i = 0; i < stays; ++i) {
      AttendanceEvent join;
      join.event = i == 0 ? "join" : "rejoin";
      join.t = join.at = now - 3600 + i * 600;
      join.key = "tel:13800138002";
      join.name = "李娜";
      join.phone = "13800138002";
      AttendanceEvent leave = join;
      leave.event = "leave";
      leave.t = leave.at = join.at + 300;
      leave.joined = join.at;
      out << AttendanceLedger::line(join) << "\n" << AttendanceLedger::line(leave) << "\n";
    }
  }
};

TEST_F(FlowPagesTest, FetchedContactsShowEveryValueOnRowsTallEnoughForThem) {
  auto fetch = std::make_shared<JDPhonesController>();
  fetch->selectType = 1;
  fetch->strAccount = "host";
  app_->navigation().push(fetch);
  ASSERT_TRUE(settledOn("JDPhonesController"));
  // The account's 周杰 has a number, a second number and an e-mail address.
  QQuickItem* second = nullptr;
  ASSERT_TRUE(waitFor(
      [&] {
        QQuickItem* list = findVisible(window_, "tbContacts");
        if (list != nullptr) QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return (second = textItem("13900139012")) != nullptr;
      },
      10000))
      << "the second number is shown";
  EXPECT_NE(textItem("zhou.jie@example.com"), nullptr);
  QQuickItem* row = second;
  while (row != nullptr && !row->objectName().startsWith("contact")) row = row->parentItem();
  ASSERT_NE(row, nullptr);
  const double heading = row->property("heads").toBool() ? 24 : 0;
  EXPECT_DOUBLE_EQ(row->height() - heading, 29 + 21 * 3);
}

TEST_F(FlowPagesTest, AttendanceStaysWrapInsteadOfBeingCut) {
  window_->resize(400, 800);
  writeLedger(6);
  auto attendance = std::make_shared<AttendanceController>();
  attendance->strCode = "80001";
  app_->navigation().push(attendance);
  ASSERT_TRUE(settledOn("AttendanceController"));
  QQuickItem* stays = nullptr;
  ASSERT_TRUE(waitFor([&] { return (stays = findVisible(window_, "stays0")) != nullptr; }));
  EXPECT_FALSE(stays->property("truncated").toBool());
  EXPECT_GT(stays->property("lineCount").toInt(), 1) << "six stays do not fit one line at 400 px";
  QQuickItem* row = stays->parentItem();
  while (row != nullptr && row->objectName() != "person0") row = row->parentItem();
  ASSERT_NE(row, nullptr);
  const QPointF bottom = stays->mapToItem(row, QPointF(0, stays->height()));
  EXPECT_LE(bottom.y(), row->height()) << "the row is as tall as its stays";
}

TEST_F(FlowPagesTest, AToolTipGoesOnAPressAndStaysAwayUntilThePointerComesBack) {
  auto live = std::make_shared<MeetingController>();
  live->strCode = "80001";
  app_->navigation().push(live);
  ASSERT_TRUE(settledOn("MeetingController"));
  // The number bar's button: pressing it opens the bar above it, the button stays put.
  QQuickItem* key = nullptr;
  ASSERT_TRUE(waitFor([&] { return (key = findVisible(window_, "btKey")) != nullptr; }, 10000));
  key->setProperty("hoverEnabled", true);  // the offscreen platform has no hover otherwise
  auto centre = [&] { return key->mapToScene(QPointF(key->width() / 2, key->height() / 2)).toPoint(); };
  QTest::mouseMove(window_, centre() - QPoint(3, 3));
  QTest::mouseMove(window_, centre());
  ASSERT_TRUE(waitFor([&] { return !toolTipShown().empty(); })) << "hovering names the button";
  EXPECT_EQ(toolTipShown().rfind(localized("meeting_input"), 0), 0u) << toolTipShown();  // and its shortcut

  QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre());
  ASSERT_TRUE(waitFor([&] { return findVisible(window_, "tfInput") != nullptr; }));
  test::spin(1500);  // longer than the tip's delay
  EXPECT_EQ(toolTipShown(), "") << "the tip does not cover the bar the press opened";

  QTest::mouseMove(window_, centre() + QPoint(0, -200));
  QTest::mouseMove(window_, centre());
  EXPECT_TRUE(waitFor([&] { return !toolTipShown().empty(); })) << "the pointer came back: the tip too";
}

// A screen's shortcuts work from the moment it shows: Ctrl+N pressed while the running list
// still slides in (as right after a login) opens meet now.
TEST_F(FlowPagesTest, MeetNowsShortcutWorksWhileTheRunningListSlidesIn) {
  auto list = std::make_shared<MeetListController>();
  list->strAccount = "host";
  // A slow slide, so that the press surely falls inside it.
  app_->navigation().push(list, {Transition::Kind::Standard, 3});
  ASSERT_TRUE(waitFor([&] { return top() == "MeetListController" && !list->waitView()->isShown(); }));
  auto* stack = window_->findChild<QQuickItem*>("stack");
  ASSERT_TRUE(stack->property("busy").toBool()) << "the list is still sliding in";
  test::key(window_, Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(dynamic_cast<MeetNowController*>(app_->navigation().top()), nullptr);
  list->waitForSave();
}

}  // namespace
}  // namespace dialbridge
