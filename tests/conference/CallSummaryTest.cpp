// The summary after a call, from fixture ledgers: overlapping stays, a rejoin, late
// joiners, the peak, the last of several runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conference/CallSummary.h"
#include "support/Zone.h"

namespace dialbridge {
namespace {

// Seconds since the Unix epoch; every event time is an offset from it.
constexpr double kStart = 1765159200;  // 2025-12-08 02:00 UTC
constexpr double kMinute = 60;

// Turns minutes after kStart into seconds: at(10) is kStart + 600.
double at(double minutes) { return kStart + minutes * kMinute; }

// Sets both t and at to the same moment. The phone is "1380000" plus the key when there is one,
// key "3" giving "13800003", and only key "1" is chairperson.
AttendanceEvent event(const char* kind, double minute, const char* key = "", const char* name = "") {
  AttendanceEvent e;
  e.event = kind;
  e.t = e.at = at(minute);
  e.key = key;
  e.name = name;
  e.phone = key[0] != '\0' ? std::string("1380000") + key : std::string();
  e.chairperson = std::string(key) == "1";
  return e;
}

// The run event is logged at the poll time t, while at holds the run's start: run(-4, 0) is seen
// at minute 0 with a start four minutes earlier.
AttendanceEvent run(double startMinute, double pollMinute) {
  AttendanceEvent e = event("run", pollMinute);
  e.at = at(startMinute);
  return e;
}

// A at the start (chairperson), B joins, leaves, comes back; C late; D at exactly five minutes.
std::vector<AttendanceEvent> oneHour() {
  return {run(0, 0),
          event("present", 0, "1", "Ann"),
          event("join", 2, "2", "Bo"),
          event("join", 5, "4", "Di"),
          event("join", 10, "3", "Cy"),
          event("leave", 20, "2", "Bo"),
          event("leave", 30, "3", "Cy"),
          event("rejoin", 40, "2", "Bo"),
          event("poll", 45),
          event("end", 60)};
}

// Names in the order the summary returns them.
std::vector<std::string> names(const std::vector<const CallSummary::Person*>& people) {
  std::vector<std::string> out;
  for (const auto* p : people) out.push_back(p->name);
  return out;
}

TEST(CallSummaryTest, FiguresOfAnHourWithOverlapsARejoinAndLateJoiners) {
  const auto summary = CallSummary::of(oneHour());
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->ended);
  EXPECT_EQ(summary->duration(), 60 * kMinute);
  // Peak 4 is reached at minute 10, when Cy joins while Ann, Bo and Di are still in.
  EXPECT_EQ(summary->peak, 4);
  EXPECT_EQ(summary->peakAt, at(10));
  EXPECT_EQ(summary->joined(), 4);
  // Ann is in 0–60; Bo 2–20 plus 40–60, 38; Di 5–60, 55; Cy 10–30, 20.
  EXPECT_DOUBLE_EQ(summary->personMinutes, 60 + 38 + 55 + 20);
  EXPECT_EQ(names(summary->longest()), std::vector<std::string>{"Ann"});
  EXPECT_EQ(names(summary->late()), std::vector<std::string>{"Cy"});  // Di came at five minutes
  // Index 1 is Bo here. His open rejoin is closed by the end at minute 60.
  const CallSummary::Person& bo = summary->people[1];
  EXPECT_EQ(bo.name, "Bo");
  EXPECT_EQ(bo.stays, 2);
  EXPECT_EQ(bo.lastLeft, at(60));
}

TEST(CallSummaryTest, EdgesOfThePeakTheEndAndTheLongest) {
  // A leave and a join at the same minute do not overlap, so the peak stays 1. With no run event
  // the duration runs from the first join to the end, and tied longest stays list both people. In
  // the running case the last poll at minute 30 ends the duration, and Ann's 29 minutes beat Bo's
  // 27. A run start four minutes before the first join adds to the 10-minute duration, but the
  // peak time is still the join.
  const struct {
    const char* name;
    std::vector<AttendanceEvent> events;
    int peak;
    double peakAt;
    double duration;
    std::vector<std::string> longest;
  } cases[] = {
      {"one leaves as another joins: never two at once",
       {event("join", 0, "1", "Ann"), event("leave", 10, "1", "Ann"), event("join", 10, "2", "Bo"), event("end", 20)},
       1,
       at(0),
       20 * kMinute,
       {"Ann", "Bo"}},
      {"still running: open stays count to the last poll",
       {run(0, 1), event("present", 1, "1", "Ann"), event("join", 3, "2", "Bo"), event("poll", 30)},
       2,
       at(3),
       30 * kMinute,
       {"Ann"}},
      {"the start the gateway gave comes before the first join",
       {run(-4, 0), event("present", 0, "2", "Bo"), event("end", 6)},
       1,
       at(0),
       10 * kMinute,
       {"Bo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto summary = CallSummary::of(c.events);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->peak, c.peak);
    EXPECT_EQ(summary->peakAt, c.peakAt);
    EXPECT_EQ(summary->duration(), c.duration);
    EXPECT_EQ(names(summary->longest()), c.longest);
  }
}

// In restarted, an earlier run with its own end comes before the hour. In followedAgain there are
// no run events at all, and only the end at minute -30 separates the two. Both must summarize the
// hour alone.
TEST(CallSummaryTest, OnlyTheLastRunOfTheDayCounts) {
  std::vector<AttendanceEvent> restarted = {run(-60, -60), event("present", -60, "9", "Early"), event("end", -30)};
  for (const AttendanceEvent& e : oneHour()) restarted.push_back(e);
  std::vector<AttendanceEvent> followedAgain = {event("join", -60, "9", "Early"), event("end", -30)};
  for (const AttendanceEvent& e : oneHour())
    if (e.event != "run") followedAgain.push_back(e);
  for (const auto* events : {&restarted, &followedAgain}) {
    const auto summary = CallSummary::of(*events);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->joined(), 4);
    EXPECT_EQ(summary->start, at(0));
    EXPECT_EQ(summary->people.front().name, "Ann");
  }
  // A run in which nobody appears gives no summary, and neither does an empty list.
  EXPECT_FALSE(CallSummary::of({run(0, 0), event("poll", 5), event("end", 6)}));
  EXPECT_FALSE(CallSummary::of({}));
}

TEST(CallSummaryTest, CsvHasOneRowPerPerson) {
  // Under UTC, kStart prints as 02:00:00.
  test::Zone zone("UTC");
  auto events = oneHour();
  for (AttendanceEvent& e : events)
    if (e.key == "2") e.name = "=Bo, \"B\"";
  const std::string csv = CallSummary::of(events)->csv();
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "name,phone,role,first joined,last left,minutes,stays,late");
  // Ann has 60.0 minutes over one stay and is not late. Cy's row ends "yes", since he joined at
  // minute 10.
  EXPECT_NE(csv.find("Ann,13800001,chairperson,2025-12-08 02:00:00,2025-12-08 03:00:00,60.0,1,no\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\"'=Bo, \"\"B\"\"\",13800002,participant,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("Cy,13800003,participant,2025-12-08 02:10:00,2025-12-08 02:30:00,20.0,1,yes\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dialbridge
