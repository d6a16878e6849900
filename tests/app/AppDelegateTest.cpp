/*
 * Tests AppDelegate start-up and lifecycle. A first launch seeds default settings and starts
 * analytics, and a second launch keeps what is stored. Only applicationDidBecomeActive posts
 * service::kNotiAppBecomeActive. Each launch is followed by waitUntilStarted before any setting is
 * read, because the seeding is done off the calling thread.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/AppDelegate.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "platform/Analytics.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Missing keys read as "<absent>", so a failure message tells an unset key apart from an empty
// value.
std::string setting(const char* key) { return SettingsStore::standard().get(key).value_or("<absent>"); }

TEST(AppDelegateTest, FirstLaunchSeedsSettingsOnABackgroundThreadAndRunsTheRootHook) {
  test::TempHome home;
  std::thread::id hookThread;
  {
    AppDelegate app;
    // The root hook records its thread; the check after the closing brace requires it to run on
    // the calling thread, not the seeding thread.
    EXPECT_TRUE(app.launch([&] { hookThread = std::this_thread::get_id(); }));
    app.waitUntilStarted();
  }
  EXPECT_EQ(hookThread, std::this_thread::get_id());
  EXPECT_EQ(setting(settings::kUpdateTime), "5s");
  EXPECT_EQ(setting(settings::kAccessCode), service::kDefaultAccessNumber);
  // The generated device id must be an upper-case version 4 UUID.
  EXPECT_TRUE(std::regex_match(setting(settings::kUUIDKey),
                               std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
      << setting(settings::kUUIDKey);

  // The analytics agent was started with the key and given the version.
  auto log = Files::read(Analytics::logFile());
  ASSERT_TRUE(log);
  std::vector<Json> records;
  std::istringstream lines(*log);
  for (std::string line; std::getline(lines, line);) records.push_back(*parseJson(line));
  // A first launch writes exactly two analytics records: start, then version.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], "start");
  EXPECT_EQ(records[0]["appKey"], service::kAnalyticsKey);
  EXPECT_EQ(records[0]["reportPolicy"], 1);
  EXPECT_EQ(records[1]["type"], "version");
  EXPECT_FALSE(records[1]["version"].get<std::string>().empty());
}

TEST(AppDelegateTest, SecondLaunchKeepsWhatIsStored) {
  test::TempHome home;
  const auto file = home.path() / "settings.json";
  std::string uuid;
  {
    AppDelegate app;
    app.launch();
    app.waitUntilStarted();
    uuid = setting(settings::kUUIDKey);
    SettingsStore::standard().set(settings::kUpdateTime, "20s");
    SettingsStore::standard().set(settings::kAccessCode, "85230001111");
  }
  // A restart reads the settings file afresh.
  SettingsStore::setStandard(std::make_shared<JsonSettingsStore>(file));
  // Because the standard store was replaced with a fresh JsonSettingsStore on the same file, these
  // checks pass only if the first launch's values reached settings.json.
  AppDelegate app;
  app.launch();
  app.waitUntilStarted();
  EXPECT_EQ(setting(settings::kUUIDKey), uuid);
  EXPECT_EQ(setting(settings::kUpdateTime), "20s");
  EXPECT_EQ(setting(settings::kAccessCode), "85230001111");
}

TEST(AppDelegateTest, BecomingActivePostsTheAppWideNotificationAndNothingElseDoes) {
  test::TempHome home;
  int posted = 0;
  // Counts each post of the app-wide notification. The observer is removed at the end so it does
  // not outlive the test.
  auto id = NotificationCenter::defaultCenter().observe(service::kNotiAppBecomeActive, [&] { ++posted; });
  AppDelegate app;
  app.applicationWillResignActive();
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(posted, 0);
  app.applicationDidBecomeActive();
  app.applicationDidBecomeActive();
  app.applicationWillTerminate();
  // Two become-active calls give two posts; the five other lifecycle calls give none.
  EXPECT_EQ(posted, 2);
  NotificationCenter::defaultCenter().remove(id);
}

}  // namespace
}  // namespace dialbridge
