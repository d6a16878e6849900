#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace dialbridge {

// The application delegate: launch routine, settings seeding and the lifecycle calls.
class AppDelegate {
 public:
  AppDelegate() = default;
  ~AppDelegate();  // waits for the launch routine
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // Program launch (main thread): starts start() on a background thread, then runs
  // buildRootScreen (the front end's window and navigation stack rooted at the home
  // screen) on the calling thread. Returns true. Launching twice does nothing more.
  bool launch(const std::function<void()>& buildRootScreen = {});

  // The launch routine: starts the analytics agent with the application key and version,
  // then seeds "updateTime", "accessCode" and "UUIDKEY" when absent. Any thread.
  void start();

  // The settings part of start(): "updateTime", "accessCode" and "UUIDKEY" when absent.
  // Programs on the same home that are not the app (the command line) call it alone.
  static void seedSettings();

  // The application's build version (the project's version, e.g. "1.0.0").
  static const char* bundleVersion();

  // Blocks until the background launch routine has finished (no-op when none runs).
  void waitUntilStarted();

  // Posts "NOTI_APP_BECOME_ACTIVE" on the default notification centre.
  void applicationDidBecomeActive();

  void applicationWillResignActive() {}
  void applicationDidEnterBackground() {}
  void applicationWillEnterForeground() {}
  void applicationWillTerminate() {}

 private:
  std::mutex mutex_;
  std::thread startThread_;
  bool launched_ = false;
};

}  // namespace dialbridge
