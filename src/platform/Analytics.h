#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace dialbridge {

// The usage-analytics agent. Records go, one JSON object per line, to "analytics.jsonl"
// in the app home; nothing leaves the machine. Safe from any thread.
//
// Each record has "time" (seconds since 1970) and "type":
//   "start"     "appKey", "reportPolicy", "channel"
//   "version"   "version"
//   "pageBegin" "page"
//   "pageEnd"   "page", "duration" (seconds since its begin; absent without one)
//   "event"     "event"
class Analytics {
 public:
  static Analytics& shared();

  // Starts the agent under the application key; channel may be empty.
  void start(const std::string& appKey, int reportPolicy, const std::string& channel = {});
  void setAppVersion(const std::string& version);

  // A page view, from the screen appearing to it disappearing.
  void beginLogPageView(const std::string& page);
  void endLogPageView(const std::string& page);

  // A plain named event.
  void event(const std::string& eventId);

  // The file the records are appended to (in the current app home).
  static std::filesystem::path logFile();

 private:
  std::mutex mutex_;
  std::map<std::string, std::chrono::steady_clock::time_point> openPages_;
};

}  // namespace dialbridge
