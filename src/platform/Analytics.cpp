/*
 * Records analytics events as JSON lines appended to a file under Paths::home(). Each public call
 * builds an ordered record that starts with the wall-clock time and the type, then takes the
 * instance mutex and appends the record. Page views also keep a start time per page, so that the
 * end record can carry the elapsed seconds.
 */
#include "platform/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {

// A line keeps its keys in the order written: time and type first.
using AnalyticsLine = nlohmann::ordered_json;

double secondsSince1970() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Appends one line with a single write, so lines from concurrent writers never interleave.
bool appendLine(const std::filesystem::path& file, const std::string& line) {
  // The file is created on first use with owner-only permissions, and O_APPEND puts each write at
  // the current end.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char* data = line.data();
  size_t left = line.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    // An interrupted write is retried; a short write continues with the remaining bytes.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

void writeRecord(AnalyticsLine record) {
  // Invalid UTF-8 in a value is replaced rather than making dump throw.
  std::string line = record.dump(-1, ' ', false, AnalyticsLine::error_handler_t::replace) + "\n";
  auto file = Analytics::logFile();
  if (!appendLine(file, line)) Log::debug("analytics: cannot write " + file.string());
}

AnalyticsLine makeRecord(const char* type) {
  AnalyticsLine record = AnalyticsLine::object();
  record["time"] = secondsSince1970();
  record["type"] = type;
  return record;
}

}  // namespace

Analytics& Analytics::shared() {
  static Analytics instance;
  return instance;
}

std::filesystem::path Analytics::logFile() { return Paths::home() / "analytics.jsonl"; }

void Analytics::start(const std::string& appKey, int reportPolicy, const std::string& channel) {
  AnalyticsLine record = makeRecord("start");
  record["appKey"] = appKey;
  record["reportPolicy"] = reportPolicy;
  record["channel"] = channel;
  // The record is built before locking, so its time marks the call rather than the moment the lock
  // is won.
  std::lock_guard lock(mutex_);
  writeRecord(std::move(record));
}

void Analytics::setAppVersion(const std::string& version) {
  AnalyticsLine record = makeRecord("version");
  record["version"] = version;
  std::lock_guard lock(mutex_);
  writeRecord(std::move(record));
}

void Analytics::beginLogPageView(const std::string& page) {
  AnalyticsLine record = makeRecord("pageBegin");
  record["page"] = page;
  std::lock_guard lock(mutex_);
  // Beginning a page that is already open restarts its timing.
  openPages_[page] = std::chrono::steady_clock::now();
  writeRecord(std::move(record));
}

void Analytics::endLogPageView(const std::string& page) {
  AnalyticsLine record = makeRecord("pageEnd");
  record["page"] = page;
  std::lock_guard lock(mutex_);
  if (auto it = openPages_.find(page); it != openPages_.end()) {
    // The steady clock keeps a wall-clock change from distorting the duration; an end without a
    // begin gets no duration key.
    record["duration"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second).count();
    openPages_.erase(it);
  }
  writeRecord(std::move(record));
}

void Analytics::event(const std::string& eventId) {
  AnalyticsLine record = makeRecord("event");
  record["event"] = eventId;
  std::lock_guard lock(mutex_);
  writeRecord(std::move(record));
}

}  // namespace dialbridge
