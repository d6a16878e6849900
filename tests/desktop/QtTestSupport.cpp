/*
 * Helpers that give the desktop tests one offscreen, software-rendered QGuiApplication and drive
 * its QML windows as a user would. Every Qt warning goes through recordMessage into a shared list,
 * which tests drain with takeQtWarnings. Finding, clicking, tabbing and typing all wait by running
 * the event loop (waitFor, spin). Input is only sent to items that are visible and, for clicks by
 * name, enabled.
 */
#include "QtTestSupport.h"

#include <QGuiApplication>
#include <QMutex>
#include <QSGRendererInterface>
#include <QTest>
#include <cstdlib>

// The leak checker of the sanitizer build: fontconfig keeps its configuration for the whole
// process and never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace dialbridge::test {

namespace {

// Guards g_warnings, because Qt may call the message handler from any thread.
QMutex g_mutex;
std::vector<std::string> g_warnings;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The environment's own noise, not ours.
  if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR")) return;
  QMutexLocker lock(&g_mutex);
  g_warnings.push_back(message.toStdString());
}

// Visible with opacity 0 still counts as hidden, so a faded-out item is never found or clicked.
bool effectivelyVisible(QQuickItem* item) { return item->isVisible() && item->opacity() > 0; }

// Depth-first search that returns the topmost match. A hidden item hides its whole subtree, and
// the item itself is checked only after all its children.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
  if (!effectivelyVisible(item)) return nullptr;
  // Later children are drawn on top: look there first.
  const auto children = item->childItems();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (QQuickItem* found = findIn(*it, name)) return found;
  return item->objectName() == name ? item : nullptr;
}

}  // namespace

void ensureGuiApplication() {
  // Repeated calls, one from each fixture's SetUp, do nothing once the application exists.
  if (QGuiApplication::instance() != nullptr) return;
  // Both settings must be in place before the application and its windows are created, because Qt
  // picks the platform and renderer then.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  qInstallMessageHandler(recordMessage);
  // Static, because QGuiApplication keeps referring to argc and argv, so they must outlive it.
  static int argc = 1;
  static char name[] = "desktop_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the program
}

std::vector<std::string> takeQtWarnings() {
  QMutexLocker lock(&g_mutex);
  // Returns everything collected so far and leaves the list empty for the next test.
  return std::exchange(g_warnings, {});
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

void spin(int ms) { QTest::qWait(ms); }

QQuickItem* findVisible(QQuickWindow* window, const QString& objectName) {
  return window ? findIn(window->contentItem(), objectName) : nullptr;
}

bool click(QQuickWindow* window, QQuickItem* item) {
  if (item == nullptr) return false;
  // The item's own centre, e.g. (50, 20) for a 100×40 item, mapped into window coordinates for
  // QTest.
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  return true;
}

bool click(QQuickWindow* window, const QString& objectName, int timeoutMs) {
  QQuickItem* item = nullptr;
  // The predicate stores each lookup in item, so the null check below tells whether the item ever
  // appeared.
  waitFor([&] { return (item = findVisible(window, objectName)) != nullptr && item->isEnabled(); }, timeoutMs);
  if (item == nullptr) return false;
  spin(350);  // let transitions come to rest (a closing modal popup still takes clicks)
  // Looks the item up again after the pause, since it may have moved or been replaced. A vanished
  // item yields false.
  return click(window, findVisible(window, objectName));
}

void key(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window, key, modifiers);
  // Gives the window time to move the focus before the next press or check.
  spin(30);
}

QString focused(QQuickWindow* window) {
  QQuickItem* item = window ? window->activeFocusItem() : nullptr;
  return item ? item->objectName() : QString();
}

bool tabTo(QQuickWindow* window, const QString& objectName, bool backwards, int maxPresses) {
  // Focus is checked before each press, so no key is sent when the item already has it. The last
  // press is checked after the loop.
  for (int i = 0; i < maxPresses; ++i) {
    if (focused(window) == objectName) return true;
    key(window, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  }
  return focused(window) == objectName;
}

bool type(QQuickWindow* window, const QString& objectName, const QString& text, int timeoutMs) {
  if (!click(window, objectName, timeoutMs)) return false;
  // QTest has keyClicks only for widgets: one key at a time.
  for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
  return true;
}

}  // namespace dialbridge::test
