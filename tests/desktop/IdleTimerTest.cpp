// Keeping the display lit through the session's screen saver, on a private bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "ScreenSaverIdleTimer.h"
#include "platform/Log.h"

namespace dialbridge {
namespace {

// The screen saver's two calls, answered with cookie 42 and recorded.
class FakeScreenSaver : public QDBusVirtualObject {
 public:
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
    return false;
  }
};

class IdleTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ensureGuiApplication();
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon is needed (scripts/packages.txt)";
    ASSERT_TRUE(test::waitFor([&] { return daemon_.canReadLine(); }));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  void TearDown() override {
    QDBusConnection::disconnectFromBus("screen-saver");
    QDBusConnection::disconnectFromBus("dialbridge-idle-timer");
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  // Puts the fake screen saver on the bus.
  void provideService() {
    QDBusConnection service = QDBusConnection::connectToBus(address_, "screen-saver");
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerService(ScreenSaverIdleTimer::kService));
    ASSERT_TRUE(service.registerVirtualObject(ScreenSaverIdleTimer::kPath, &saver_));
  }

  QProcess daemon_;
  QString address_;
  FakeScreenSaver saver_;
};

TEST_F(IdleTimerTest, InhibitsWhileDisabledAndReleasesAfter) {
  provideService();
  ScreenSaverIdleTimer timer(address_);
  timer.setIdleTimerDisabled(true);
  timer.setIdleTimerDisabled(true);
  ASSERT_TRUE(test::waitFor([&] { return timer.cookie().has_value(); }));
  EXPECT_EQ(*timer.cookie(), 42u);
  timer.setIdleTimerDisabled(false);
  EXPECT_FALSE(timer.cookie().has_value());
  ASSERT_TRUE(test::waitFor([&] { return saver_.calls.size() == 2; }));
  EXPECT_EQ(saver_.calls, (std::vector<std::string>{"Inhibit Dialbridge", "UnInhibit 42"}));

  // Let go before the screen saver answered: released as soon as the cookie comes.
  saver_.calls.clear();
  timer.setIdleTimerDisabled(true);
  timer.setIdleTimerDisabled(false);
  ASSERT_TRUE(test::waitFor([&] { return saver_.calls.size() == 2; }));
  EXPECT_EQ(saver_.calls, (std::vector<std::string>{"Inhibit Dialbridge", "UnInhibit 42"}));
  EXPECT_FALSE(timer.cookie().has_value());
  EXPECT_FALSE(timer.asking());
}

TEST_F(IdleTimerTest, WithoutTheServiceNothingHappensAndTheLogSaysSoOnce) {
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
  for (std::size_t at = log.find(ScreenSaverIdleTimer::kService); at != std::string::npos;
       at = log.find(ScreenSaverIdleTimer::kService, at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << log;
}

}  // namespace
}  // namespace dialbridge
