/*
 * Tests the analytics log. Page views and events are written to Analytics::logFile() as one JSON
 * object per line, and concurrent writers through the shared instance produce exactly one whole
 * line per call. Each test creates a test::TempHome first, and the record counts assume the log
 * holds only that test's writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <thread>

#include "platform/Analytics.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Yields no records when the log cannot be read. A line that fails to parse is reported as a
// failure and then skipped, so the counts below drop it too.
std::vector<Json> readRecords() {
  std::vector<Json> records;
  auto text = Files::read(Analytics::logFile());
  if (!text) return records;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    auto record = parseJson(line);
    EXPECT_TRUE(record) << "not one JSON object per line: " << line;
    if (record) records.push_back(*record);
  }
  return records;
}

TEST(AnalyticsTest, RecordsPageViewsAndEventsAsJsonLinesInTheAppHome) {
  test::TempHome home;
  Analytics& analytics = Analytics::shared();
  analytics.beginLogPageView("首页");
  analytics.event("UM_NOTIFICATION_ADDMEETINGNUM");
  analytics.endLogPageView("首页");
  analytics.endLogPageView("设置");  // never begun: recorded without a duration

  auto records = readRecords();
  // Four calls give four lines: the unmatched endLogPageView still writes a record.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["type"], "pageBegin");
  EXPECT_EQ(records[0]["page"], "首页");
  EXPECT_EQ(records[1]["type"], "event");
  EXPECT_EQ(records[1]["event"], "UM_NOTIFICATION_ADDMEETINGNUM");
  EXPECT_EQ(records[2]["type"], "pageEnd");
  EXPECT_GE(records[2]["duration"].get<double>(), 0.0);
  EXPECT_FALSE(records[3].contains("duration"));
  // Every record carries a time above 1.6e9, so a zero or missing stamp fails.
  for (const auto& record : records) EXPECT_GT(record["time"].get<double>(), 1.6e9);

  struct stat info {};
  ASSERT_EQ(::stat(Analytics::logFile().c_str(), &info), 0);
  // Only the owner may read or write the log.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AnalyticsTest, ConcurrentWritersNeverInterleaveLines) {
  test::TempHome home;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // The 300-character payload makes lines long, so any interleaving of partial writes would
      // leave lines that readRecords cannot parse.
      for (int i = 0; i < kEach; ++i) Analytics::shared().event("event-" + std::to_string(t) + std::string(300, 'x'));
    });
  for (auto& thread : threads) thread.join();
  // 4 threads × 200 events must give 800 whole lines.
  EXPECT_EQ(readRecords().size(), static_cast<size_t>(kThreads * kEach));
}

}  // namespace
}  // namespace dialbridge
