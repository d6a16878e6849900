// The session's services, on a private bus: keeping the display lit through the screen
// saver, and desktop notifications.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "DesktopNotifier.h"
#include "QtTestSupport.h"
#include "ScreenSaverIdleTimer.h"
#include "platform/Log.h"

namespace dialbridge {
namespace {

// The screen saver's two calls, answered with cookie 42 and recorded.
class FakeScreenSaver : public QDBusVirtualObject {
 public:
  // Each entry is the member called plus its first argument: the application name for Inhibit, the
  // cookie for UnInhibit, so tests can compare the exact sequence of calls.
  std::vector<std::string> calls;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() == "Inhibit") {
      calls.push_back("Inhibit " + message.arguments().value(0).toString().toStdString());
      connection.send(message.createReply(QVariant::fromValue(42u)));
      return true;
    }
    if (message.member() == "UnInhibit") {
      calls.push_back("UnInhibit " + std::to_string(message.arguments().value(0).toUInt()));
      connection.send(message.createReply());
      return true;
    }
    // Any other member is left unhandled, so the bus answers it itself rather than the fake
    // replying.
    return false;
  }
};

// Each test runs against its own dbus-daemon, started in SetUp and killed in TearDown, so no
// session bus of the machine is touched.
class IdleTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ensureGuiApplication();
    // With --print-address=1 the daemon writes its address to standard output, which SetUp reads
    // as the first line once one is available.
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon is needed (scripts/packages.txt)";
    ASSERT_TRUE(test::waitFor([&] { return daemon_.canReadLine(); }));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  void TearDown() override {
    // Named connections are reused by name, so both must be dropped here; otherwise the next
    // test's new daemon would be reached through a connection to this test's dead one.
    QDBusConnection::disconnectFromBus("screen-saver");
    QDBusConnection::disconnectFromBus("dialbridge-idle-timer");
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  // Puts the fake screen saver on the bus.
  void provideService() {
    // Registers under the "screen-saver" connection name, which TearDown disconnects.
    QDBusConnection service = QDBusConnection::connectToBus(address_, "screen-saver");
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerService(ScreenSaverIdleTimer::kService));
    ASSERT_TRUE(service.registerVirtualObject(ScreenSaverIdleTimer::kPath, &saver_));
  }

  QProcess daemon_;
  QString address_;
  // Registered by pointer in provideService, so it must outlive the connection; as a member it
  // lives until TearDown has disconnected.
  FakeScreenSaver saver_;
};

TEST_F(IdleTimerTest, InhibitsWhileDisabledAndReleasesAfter) {
  provideService();
  ScreenSaverIdleTimer timer(address_);
  // Asking twice still yields a single Inhibit, as the exact two-call list below shows.
  timer.setIdleTimerDisabled(true);
  timer.setIdleTimerDisabled(true);
  ASSERT_TRUE(test::waitFor([&] { return timer.cookie().has_value(); }));
  EXPECT_EQ(*timer.cookie(), 42u);
  timer.setIdleTimerDisabled(false);
  // Checked without waiting: the cookie is forgotten at once, while the UnInhibit reaches the fake
  // asynchronously.
  EXPECT_FALSE(timer.cookie().has_value());
  ASSERT_TRUE(test::waitFor([&] { return saver_.calls.size() == 2; }));
  EXPECT_EQ(saver_.calls, (std::vector<std::string>{"Inhibit Dialbridge", "UnInhibit 42"}));

  // Let go before the screen saver answered: released as soon as the cookie comes.
  saver_.calls.clear();
  // Here the reply with cookie 42 cannot have arrived before false is set, so the timer must keep
  // the pending request and send UnInhibit 42 once the answer lands.
  timer.setIdleTimerDisabled(true);
  timer.setIdleTimerDisabled(false);
  ASSERT_TRUE(test::waitFor([&] { return saver_.calls.size() == 2; }));
  EXPECT_EQ(saver_.calls, (std::vector<std::string>{"Inhibit Dialbridge", "UnInhibit 42"}));
  EXPECT_FALSE(timer.cookie().has_value());
  EXPECT_FALSE(timer.asking());
}

TEST_F(IdleTimerTest, WithoutTheServiceNothingHappensAndTheLogSaysSoOnce) {
  // Verbose logging and stderr capture make the failed lookup visible; the timer lives in its own
  // block so anything logged on destruction is captured too.
  Log::setVerbose(true);
  ::testing::internal::CaptureStderr();
  {
    ScreenSaverIdleTimer timer(address_);
    timer.setIdleTimerDisabled(true);
    ASSERT_TRUE(test::waitFor([&] { return !timer.asking(); }));
    EXPECT_FALSE(timer.cookie().has_value());
    timer.setIdleTimerDisabled(false);
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  Log::setVerbose(false);
  std::size_t lines = 0;
  // Counts every occurrence of the service name by resuming the search one past the last hit; two
  // failing attempts would give 2.
  for (std::size_t at = log.find(ScreenSaverIdleTimer::kService); at != std::string::npos;
       at = log.find(ScreenSaverIdleTimer::kService, at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << log;
}

// The notification service: records each Notify and answers with a new id.
class FakeNotifications : public QDBusVirtualObject {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> actions;  // the buttons and how long it shows
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != "Notify") return false;
    const QList<QVariant> a = message.arguments();
    // Notify's arguments follow the desktop notification spec: 1 is the id to replace, 3 the
    // summary, 4 the body, 5 the flat key/label action list, 7 the timeout.
    shown.push_back(std::to_string(a.value(1).toUInt()) + " " + a.value(3).toString().toStdString() + ": " +
                    a.value(4).toString().toStdString());
    actions.push_back(a.value(5).toStringList().join("|").toStdString() + " for " + std::to_string(a.value(7).toInt()) +
                      " ms");
    // Ids start at 7: the first Notify gets 1 + 6, the second 8.
    connection.send(message.createReply(QVariant::fromValue(static_cast<uint>(shown.size() + 6))));
    return true;
  }
};

TEST_F(IdleTimerTest, NotificationsReplaceTheLastOneAndNeedNoService) {
  {
    DesktopNotifier absent(address_);
    absent.notify("Conference 80001", "Li Na joined");  // nobody answers: nothing happens
    test::spin(200);
  }
  // The notifier's connection name is dropped so the notifier below connects again rather than
  // reusing the one made before the service existed.
  QDBusConnection::disconnectFromBus("dialbridge-notifier");
  FakeNotifications service;
  QDBusConnection bus = QDBusConnection::connectToBus(address_, "notifications");
  ASSERT_TRUE(bus.registerService(DesktopNotifier::kService));
  ASSERT_TRUE(bus.registerVirtualObject(DesktopNotifier::kPath, &service));
  DesktopNotifier notifier(address_);
  notifier.notify("Conference 80001", "Li Na joined");
  ASSERT_TRUE(test::waitFor([&] { return service.shown.size() == 1; }));
  // Gives the reply id 7 time to arrive, so the second notification carries 7 as the id it
  // replaces, as the expected "7 Conference 80001" line shows.
  test::spin(100);
  notifier.notify("Conference 80001", "3 joined, 1 left");
  ASSERT_TRUE(test::waitFor([&] { return service.shown.size() == 2; }));
  EXPECT_EQ(service.shown,
            (std::vector<std::string>{"0 Conference 80001: Li Na joined", "7 Conference 80001: 3 joined, 1 left"}));
  QDBusConnection::disconnectFromBus("notifications");
  QDBusConnection::disconnectFromBus("dialbridge-notifier");
}

// Without the service, the sender of a notification with buttons hears that it did not show
// (once; a plain one is only logged), so that it can ask in the window.
TEST_F(IdleTimerTest, ANotificationWithButtonsSaysItDidNotShowWithoutAService) {
  DesktopNotifier absent(address_);
  int unshown = 0;
  absent.notify("Conference 80001", "Li Na joined");
  absent.notifyWithActions(
      "Conference 70001 at 09:30", "Starts in 5 min.", {{"call-me", "Call me"}, {"open", "Open"}},
      [](const std::string&) { ADD_FAILURE() << "no button was pressed"; }, [&] { ++unshown; });
  // The plain notify before it must not count; the spin then shows no second report arrives.
  ASSERT_TRUE(test::waitFor([&] { return unshown == 1; }));
  test::spin(200);
  EXPECT_EQ(unshown, 1);
  QDBusConnection::disconnectFromBus("dialbridge-notifier");
}

TEST_F(IdleTimerTest, ANotificationsButtonComesBackToItsHandlerOnce) {
  FakeNotifications service;
  QDBusConnection bus = QDBusConnection::connectToBus(address_, "notifications");
  ASSERT_TRUE(bus.registerService(DesktopNotifier::kService));
  ASSERT_TRUE(bus.registerVirtualObject(DesktopNotifier::kPath, &service));
  DesktopNotifier notifier(address_);
  std::vector<std::string> pressed;
  auto unshown = [] { ADD_FAILURE() << "the service shows it"; };
  notifier.notifyWithActions(
      "Conference 70001 at 09:30", "Starts in 5 min.", {{"call-me", "Call me"}, {"open", "Open"}},
      [&](const std::string& key) { pressed.push_back("first " + key); }, unshown);
  notifier.notifyWithActions(
      "Conference 70002 at 10:00", "Starts in 5 min.", {{"open", "Open"}},
      [&](const std::string& key) { pressed.push_back("second " + key); }, unshown);
  // Both with actions send replace id 0, unlike plain notifications.
  ASSERT_TRUE(test::waitFor([&] { return service.shown.size() == 2; }));
  // Each stands on its own (no replacing) until answered.
  EXPECT_EQ(service.shown[0], "0 Conference 70001 at 09:30: Starts in 5 min.");
  EXPECT_EQ(service.shown[1], "0 Conference 70002 at 10:00: Starts in 5 min.");
  EXPECT_EQ(service.actions[0], "call-me|Call me|open|Open for 0 ms");
  test::spin(100);  // the ids (7 and 8) have come back

  // Emits ActionInvoked from the fake's connection, as the service would, carrying the
  // notification id and the pressed action key.
  auto invoke = [&](uint id, const QString& key) {
    QDBusMessage signal =
        QDBusMessage::createSignal(DesktopNotifier::kPath, DesktopNotifier::kService, "ActionInvoked");
    signal << id << key;
    bus.send(signal);
  };
  invoke(8, "open");
  invoke(7, "call-me");
  invoke(7, "call-me");  // answered once only
  invoke(99, "open");    // somebody else's
  ASSERT_TRUE(test::waitFor([&] { return pressed.size() == 2; }));
  // After two presses arrive, a short spin lets any wrongly delivered repeat or foreign press show
  // up before the exact comparison.
  test::spin(100);
  EXPECT_EQ(pressed, (std::vector<std::string>{"second open", "first call-me"}));
  QDBusConnection::disconnectFromBus("notifications");
  QDBusConnection::disconnectFromBus("dialbridge-notifier");
}

}  // namespace
}  // namespace dialbridge
