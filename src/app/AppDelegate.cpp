/*
 * Runs the app's launch work off the main thread. launch spawns start once under the mutex, and
 * start removes files left by interrupted saves, starts analytics and seeds default settings.
 * waitUntilStarted, also called by the destructor, joins that thread so it never outlives the
 * delegate.
 */
#include "app/AppDelegate.h"

#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "platform/Analytics.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/Uuid.h"

#ifndef DIALBRIDGE_VERSION
#define DIALBRIDGE_VERSION "0.0.0"
#endif

namespace dialbridge {

AppDelegate::~AppDelegate() { waitUntilStarted(); }

bool AppDelegate::launch(const std::function<void()>& buildRootScreen) {
  {
    std::lock_guard lock(mutex_);
    // launched_ is never reset, so a later call returns true without spawning again or running
    // buildRootScreen.
    if (launched_) return true;
    launched_ = true;
    startThread_ = std::thread([this] { start(); });
  }
  // Runs outside the lock while start() may still be running, so the root screen can be built
  // before the settings are seeded.
  if (buildRootScreen) buildRootScreen();
  return true;
}

void AppDelegate::start() {
  if (int removed = Files::removeStaleTemporaries(Paths::home()))
    Log::debug("removed " + std::to_string(removed) + " files left by an interrupted save");
  Analytics& analytics = Analytics::shared();
  analytics.start(service::kAnalyticsKey, service::kAnalyticsReportPolicy);
  analytics.setAppVersion(bundleVersion());
  seedSettings();
}

void AppDelegate::seedSettings() {
  SettingsStore& store = SettingsStore::standard();
  if (!store.get(settings::kUpdateTime)) store.set(settings::kUpdateTime, "5s");
  if (!store.get(settings::kAccessCode)) store.set(settings::kAccessCode, service::kDefaultAccessNumber);
  if (!store.get(settings::kUUIDKey)) {
    std::string uuid = makeUuid();
    store.set(settings::kUUIDKey, uuid);
    Log::debug("uuid = " + uuid + " length = " + std::to_string(uuid.size()));
  }
}

void AppDelegate::waitUntilStarted() {
  std::thread running;
  {
    std::lock_guard lock(mutex_);
    // Only the first caller receives the joinable thread; any other finds it empty. The join
    // itself then happens without holding mutex_.
    running = std::move(startThread_);
  }
  if (running.joinable()) running.join();
}

void AppDelegate::applicationDidBecomeActive() {
  NotificationCenter::defaultCenter().post(service::kNotiAppBecomeActive);
}

const char* AppDelegate::bundleVersion() { return DIALBRIDGE_VERSION; }

}  // namespace dialbridge
