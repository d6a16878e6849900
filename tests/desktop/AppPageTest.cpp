/*
 * Sets up and tears down a running desktop app for page tests. SetUp clears the shared code,
 * account and MJ code managers and writes English into the fresh home's settings. It also writes
 * the introduction flag unless the test wants the introduction. It then lets the subclass's
 * prepare() add data and starts the app, waiting until its window is active and settled on the
 * home screen. The helpers read the StackView named "stack" to find the top page and whether a
 * transition still runs. TearDown fails the test on any Qt warning left unread.
 */
#include "AppPageTest.h"

#include <QAccessible>
#include <QTest>
#include <fstream>

#include "QtTestSupport.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/MJCodeManager.h"
#include "conference/AttendanceLedger.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

namespace dialbridge::test {

void AppPageTest::SetUp() {
  ensureGuiApplication();
  if (accessibility_) QAccessible::setActive(true);
  home_ = std::make_unique<TempHome>();
  MCodeManager::resetShared();
  MAccountManager::resetShared();
  MJCodeManager::resetShared();
  SettingsStore::standard().set(settings::kLocalLanguage, "en");
  if (!showIntroduction_) SettingsStore::standard().set(settings::kIntroduceHome, "YES");
  LocalizationManager::shareManager().reloadLanguage();
  prepare();
  takeQtWarnings();
  DesktopOptions options;
  options.home = home_->path().string();
  app_ = std::make_unique<DesktopApp>(options);
  ASSERT_TRUE(app_->start()) << app_->error();
  window_ = app_->window();
  ASSERT_NE(window_, nullptr);
  if (windowSize_.isValid()) window_->resize(windowSize_);
  window_->show();
  window_->requestActivate();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  ASSERT_TRUE(settledOn("HomeController"));
}

// The app is destroyed first, while the home directory it was started in still exists.
void AppPageTest::TearDown() {
  app_.reset();
  home_.reset();
  EXPECT_EQ(takeQtWarnings(), std::vector<std::string>{});
}

QQuickItem* AppPageTest::page() const {
  auto* stack = window_ ? window_->findChild<QQuickItem*>("stack") : nullptr;
  return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

QString AppPageTest::top() const {
  QQuickItem* current = page();
  return current ? current->objectName() : QString();
}

// Polls through waitFor, looking the stack up again on each try, so it also holds while the stack
// is briefly absent.
bool AppPageTest::settledOn(const QString& screen) {
  return waitFor([&] {
    auto* stack = window_->findChild<QQuickItem*>("stack");
    return top() == screen && stack && !stack->property("busy").toBool();
  });
}

QString AppPageTest::textOf(const QString& objectName) const {
  QQuickItem* item = findVisible(window_, objectName);
  return item ? item->property("text").toString() : QString();
}

// Two ledger lines, present at 60 and end at 1800: 1800 - 60 = 1740 seconds, the 29 minutes of the
// one stay. Call it after SetUp, since Paths::home() must be the test home.
std::shared_ptr<CallSummaryController> summaryOfOneStay() {
  auto summary = std::make_shared<CallSummaryController>();
  summary->strCode = "80001";
  summary->file = Paths::home() / "summary-ledger.jsonl";
  AttendanceEvent joined{"present", 60, 0, std::nullopt, "U1", "Li Na", "13800000001", true};
  AttendanceEvent end{"end", 1800, 1800, std::nullopt, "", "", "", false};
  std::ofstream(summary->file) << AttendanceLedger::line(joined) << "\n" << AttendanceLedger::line(end) << "\n";
  return summary;
}

}  // namespace dialbridge::test
