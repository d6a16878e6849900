// The attendance ledger: polls in, stays and totals out; a crash's cut line; the CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conference/AttendanceLedger.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"
#include "support/TempHome.h"
#include "support/Zone.h"

namespace dialbridge {
namespace {

// 2025-12-08 10:00:00 in Shanghai.
const double kTen = *ConferenceTime::fromShanghai("2025-12-08 10:00:00");

// Builds one roster entry. The phone is "1380000" plus the id, so id "1" gives "13800001", and an
// empty left time marks someone still in the call. Joined and left are times of day, in the form
// the gateway gives them.
OnlineUserInfo member(std::string id, std::string name, std::string joined, std::string left = "") {
  OnlineUserInfo m;
  m.strUserID = std::move(id);
  m.strUserName = std::move(name);
  m.strTelephone = "1380000" + m.strUserID;
  m.strJoinDateTime = std::move(joined);
  m.strLeftTime = std::move(left);
  return m;
}

// Each attendee as "name: joins/leaves minutes" (minutes up to the last poll, one decimal).
std::vector<std::string> summary(const std::filesystem::path& file) {
  // Reads the ledger back from disk, so every expectation checks what was written, not what the
  // ledger holds in memory.
  const auto events = AttendanceLedger::read(file);
  std::vector<std::string> out;
  for (const Attendee& a : AttendanceReport::of(events)) {
    char minutes[32];
    // Open stays are counted up to the latest poll among the events, and seconds become minutes
    // with one decimal: 750 s prints as 12.5.
    std::snprintf(minutes, sizeof minutes, "%.1f", a.seconds(AttendanceReport::lastPoll(events)) / 60);
    // The first figure is the number of stays and the second the number of leaves, so "Li: 2/1
    // 25.0" means two stays, one leave and 25 minutes.
    out.push_back(a.name + ": " + std::to_string(a.stays.size()) + "/" + std::to_string(a.leaves) + " " + minutes);
  }
  return out;
}

// Each test gets its own temporary home, and ledger files land in its attendance folder, as the
// check on an odd code near the end shows.
class AttendanceLedgerTest : public ::testing::Test {
 protected:
  test::TempHome home;
};

TEST_F(AttendanceLedgerTest, PollSequencesGiveEachPersonsStaysAndTotal) {
  // A Roster is brace-built as the members present, then the members listed as gone, then
  // optionally the run's start time.
  struct Poll {
    double minute;  // after 10:00
    Roster roster;
  };
  // Minutes run from the gateway's join time, not from the poll. In the first case Li joined 09:50
  // and left 10:15, giving 25.0 although the first poll was 10:05, and Wang, still present, runs
  // 10:08 to the last poll at 10:20, giving 12.0. A rejoin adds 10 and 15 minutes. A departure
  // listed before any poll still counts 10:00 to 10:12:30. With the departure unlisted, the 20.0
  // total is the whole 10:00 to 10:20 span.
  const struct {
    const char* name;
    std::vector<Poll> polls;
    std::vector<std::string> expected;
  } cases[] = {
      {"present at the first poll, then a join and a leave",
       {{5, {{member("1", "Li", "09:50:00")}, {}}},
        {10, {{member("1", "Li", "09:50:00"), member("2", "Wang", "10:08:00")}, {}}},
        {20, {{member("2", "Wang", "10:08:00")}, {member("1", "Li", "09:50:00", "10:15:00")}}}},
       {"Li: 1/1 25.0", "Wang: 1/0 12.0"}},
      {"leave and rejoin",
       {{0, {{member("1", "Li", "10:00:00")}, {}}},
        {10, {{}, {member("1", "Li", "10:00:00", "10:10:00")}}},
        {30, {{member("1", "Li", "10:25:00")}, {}}},
        {40, {{member("1", "Li", "10:25:00")}, {}}}},
       {"Li: 2/1 25.0"}},
      {"already gone at the first poll",
       {{30, {{member("2", "Wang", "10:20:00")}, {member("1", "Li", "10:00:00", "10:12:30")}}}},
       {"Li: 1/1 12.5", "Wang: 1/0 10.0"}},
      {"left and came back between two polls",
       {{0, {{member("1", "Li", "10:00:00")}, {}}},
        {20, {{member("1", "Li", "10:15:00")}, {member("1", "Li", "10:00:00", "10:05:00")}}}},
       {"Li: 2/1 10.0"}},
      {"left and came back between two polls, the departure not listed",
       {{0, {{member("1", "Li", "10:00:00")}, {}}}, {20, {{member("1", "Li", "10:15:00")}, {}}}},
       {"Li: 2/1 20.0"}},
      {"a rename keeps the stay",
       {{0, {{member("1", "Li", "10:00:00")}, {}}}, {10, {{member("1", "Li Na", "10:00:00")}, {}}}},
       {"Li Na: 1/0 10.0"}},
  };
  // Every case uses conference "80001", which maps to one file, so the file is removed after each
  // case to keep cases apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttendanceLedger ledger("80001");
    // Poll times are in seconds: minute 20 is kTen + 1200.
    for (const Poll& poll : c.polls) ASSERT_TRUE(ledger.record(poll.roster, kTen + poll.minute * 60));
    // On a mismatch the raw ledger text is printed, to show which lines were written.
    EXPECT_EQ(summary(ledger.file()), c.expected) << *Files::read(ledger.file());
    std::filesystem::remove(ledger.file());
  }
}

TEST_F(AttendanceLedgerTest, ACrashLosesAtMostTheLastPollAndTheNextAppendStartsCleanly) {
  AttendanceLedger ledger("80001");
  ASSERT_TRUE(ledger.record({{member("1", "Li", "10:00:00")}, {}}, kTen));
  ASSERT_TRUE(ledger.record({{member("1", "Li", "10:00:00"), member("2", "Wang", "10:05:00")}, {}}, kTen + 300));
  // The crash: the last poll's line cut in the middle.
  const std::filesystem::path file = ledger.file();
  std::string text = *Files::read(file);
  // Dropping the last ten bytes leaves a torn final line, as an interrupted write would.
  std::filesystem::resize_file(file, text.size() - 10);
  // Only the first poll is whole, so Li's stay runs from 10:00 to that poll at 10:00, giving 0.0,
  // and Wang, first seen in the torn poll, is absent.
  EXPECT_EQ(summary(file), std::vector<std::string>{"Li: 1/0 0.0"}) << "the cut line is not read";

  // The app starts again: a new ledger for the same conference appends after the last whole line.
  AttendanceLedger again("80001");
  // The new ledger repeats the roster at 10:10. Li then leaves at 10:12, giving 12.0, and Wang
  // runs 10:05 to the last poll at 10:15, giving 10.0.
  ASSERT_TRUE(again.record({{member("1", "Li", "10:00:00"), member("2", "Wang", "10:05:00")}, {}}, kTen + 600));
  ASSERT_TRUE(
      again.record({{member("2", "Wang", "10:05:00")}, {member("1", "Li", "10:00:00", "10:12:00")}}, kTen + 900));
  EXPECT_EQ(summary(file), (std::vector<std::string>{"Li: 1/1 12.0", "Wang: 1/0 10.0"}));
  text = *Files::read(file);
  // The file must end on a whole line, so the appended lines were not glued onto the torn
  // fragment.
  EXPECT_EQ(text.back(), '\n');
  // The event count is checked too, so a stray or doubled event from the torn line or the restart
  // would show.
  EXPECT_EQ(AttendanceLedger::read(file).size(), 4u) << text;
}

// Both writers record the same two polls, yet Li's single stay of 10:00 to 10:04 and its one leave
// must appear only once.
TEST_F(AttendanceLedgerTest, TwoWritersOfOneConferenceCountEachStayOnce) {
  AttendanceLedger app("80001");
  AttendanceLedger cli("80001");
  const Roster first{{member("1", "Li", "10:00:00")}, {}};
  const Roster second{{}, {member("1", "Li", "10:00:00", "10:04:00")}};
  for (AttendanceLedger* ledger : {&app, &cli}) ASSERT_TRUE(ledger->record(first, kTen + 60));
  for (AttendanceLedger* ledger : {&app, &cli}) ASSERT_TRUE(ledger->record(second, kTen + 300));
  EXPECT_EQ(summary(app.file()), std::vector<std::string>{"Li: 1/1 4.0"});
}

// The gateway restarted the conference (a new start time) and gave its member ids to other
// people: each person keeps their own stays, and what was open ends with the first run.
TEST_F(AttendanceLedgerTest, ARestartedConferenceBeginsANewRunAndIdsGoWithTheirNumbers) {
  // The same helper with the phone given, so one id can carry different numbers.
  auto person = [](const char* id, const char* name, const char* phone, const char* joined) {
    OnlineUserInfo m = member(id, name, joined);
    m.strTelephone = phone;
    return m;
  };
  // The third Roster value is the run's start: firstRun is two minutes before 10:00, and
  // secondRun, 10:30, is the different start that marks the restart.
  const double firstRun = kTen - 120;
  const double secondRun = kTen + 1800;
  AttendanceLedger app("80001");
  ASSERT_TRUE(app.record(
      {{person("1", "James Lee", "111", "10:00:00"), person("2", "张伟", "222", "10:00:00")}, {}, firstRun}, kTen));
  AttendanceLedger cli("80001");  // a second writer of the same run begins no new one
  ASSERT_TRUE(
      cli.record({{person("1", "James Lee", "111", "10:00:00"), person("2", "张伟", "222", "10:00:00")}, {}, firstRun},
                 kTen + 1200));
  // Ids are swapped: id "1" now carries number 222, which 张伟 had before, and Ann brings a new
  // number 333.
  const Roster restarted{
      {person("1", "张伟", "222", "10:31:00"), person("2", "Ann", "333", "10:31:00")}, {}, secondRun};
  ASSERT_TRUE(app.record(restarted, kTen + 1920));
  ASSERT_TRUE(app.record(restarted, kTen + 2400));
  // James Lee's open stay ends at the first run's last poll, 10:20, giving 20.0. 张伟 keeps those 20
  // minutes and adds 10:31 to the last poll at 10:40, giving 29.0 over two stays. Ann gets 9.0.
  EXPECT_EQ(summary(app.file()), (std::vector<std::string>{"James Lee: 1/0 20.0", "张伟: 2/0 29.0", "Ann: 1/0 9.0"}))
      << *Files::read(app.file());
}

// Ledgers written before runs were recorded still read; an id seen with two numbers is two people.
TEST_F(AttendanceLedgerTest, EarlierLedgersReadWithPeopleByIdAndNumber) {
  // The path the ledger would use for this time. The folder is made here because these lines are
  // written by hand, not by a ledger.
  const std::filesystem::path file = AttendanceLedger::fileFor("80001", kTen);
  std::filesystem::create_directories(file.parent_path());
  // One JSON line with the event, its time in both "t" and "at", and any extra fields;
  // std::to_string writes the time with six decimals.
  auto line = [](const char* event, double minute, const char* rest) {
    const std::string t = std::to_string(kTen + minute * 60);
    return R"({"event":")" + std::string(event) + R"(","t":)" + t + R"(,"at":)" + t + rest + "}\n";
  };
  // No run event appears, and Ann reuses key "1" under number 333. She must read as a second
  // person: James Lee has 10 minutes until his leave, and Ann has 5 from her join to the poll.
  std::ofstream(file) << line("present", 0, R"(,"key":"1","name":"James Lee","phone":"111")")
                      << line("leave", 10, R"(,"key":"1","name":"James Lee","phone":"111")")
                      << line("join", 15, R"(,"key":"1","name":"Ann","phone":"333")") << line("poll", 20, "");
  EXPECT_EQ(summary(file), (std::vector<std::string>{"James Lee: 1/1 10.0", "Ann: 1/0 5.0"}));
}

// Polls from the two writers interleave at 0, 20 and 30 s, so the open stay is 30 s, 0.5 minutes.
// The later cli poll at 78 s makes it 1.3, so the latest poll of either writer counts.
TEST_F(AttendanceLedgerTest, OpenStaysCountToTheLastQuietPollOfEitherWriter) {
  AttendanceLedger app("80001");
  AttendanceLedger cli("80001");
  const Roster li{{member("1", "Li", "10:00:00")}, {}};
  ASSERT_TRUE(app.record(li, kTen));
  ASSERT_TRUE(cli.record(li, kTen + 20));
  ASSERT_TRUE(app.record(li, kTen + 30));
  EXPECT_EQ(summary(app.file()), std::vector<std::string>{"Li: 1/0 0.5"});
  ASSERT_TRUE(cli.record(li, kTen + 78));
  EXPECT_EQ(summary(app.file()), std::vector<std::string>{"Li: 1/0 1.3"});
}

TEST_F(AttendanceLedgerTest, TheEndClosesOpenStaysAndFilesAreByDay) {
  // Pinning the zone keeps the day in the file name and the printed times independent of the
  // machine's zone.
  test::Zone zone("UTC0");
  AttendanceLedger ledger("80001");
  ASSERT_TRUE(ledger.record({{member("1", "Li", "10:00:00")}, {}}, kTen));
  // recordEnd closes the open stay at the end time, 1800 s after Li joined, so 30.0.
  ASSERT_TRUE(ledger.recordEnd(kTen + 1800));
  EXPECT_EQ(summary(ledger.file()), std::vector<std::string>{"Li: 1/0 30.0"});
  // The path from a day string must equal the one the ledger chose from its poll time.
  EXPECT_EQ(ledger.file(), *AttendanceLedger::fileFor("80001", "2025-12-08"));
  // A day missing a leading zero, or a path given in place of a day, yields no file.
  EXPECT_FALSE(AttendanceLedger::fileFor("80001", "2025-12-8"));
  EXPECT_FALSE(AttendanceLedger::fileFor("80001", "../../etc"));
  // A code from the gateway never leaves the ledger folder.
  const auto odd = AttendanceLedger::fileFor("../x/y", kTen);
  // The odd code still gives a file exactly two levels below home/attendance, so its ".." parts
  // reach no other folder.
  EXPECT_EQ(odd.parent_path().parent_path(), home.path() / "attendance");
}

TEST_F(AttendanceLedgerTest, CsvQuotesWhatNeedsItAndGivesOneRowPerStay) {
  test::Zone zone("UTC0");
  // Built as id, name, phone, chairperson flag, stays (start and optional end), then the leave
  // count. Li's second stay is still open.
  Attendee plain{"1", "Li", "13800000001", true, {{kTen, kTen + 90}, {kTen + 600, std::nullopt}}, 1};
  Attendee odd{"2", "Wang, \"Boss\"\nSecond line", "+86 138", false, {{kTen, kTen + 60}}, 1};
  Attendee formula{"3", "=HYPERLINK(\"x\")", "", false, {{kTen, kTen + 60}}, 1};
  // One row per stay. Li's open stay has an empty left cell and is counted to the given now, kTen
  // + 900, so 10:10 to 10:15 gives 5.0; the closed stay is 90 s, 1.5. A cell with a comma, quote
  // or line break is quoted with inner quotes doubled. A cell starting with "=" gets a leading
  // apostrophe, while a phone containing a space stays bare. Rows end with CRLF, and under UTC the
  // 10:00 Shanghai start prints as 02:00:00.
  EXPECT_EQ(AttendanceReport::csv({plain, odd, formula}, kTen + 900),
            "name,phone,role,joined,left,minutes\r\n"
            "Li,13800000001,chairperson,2025-12-08 02:00:00,2025-12-08 02:01:30,1.5\r\n"
            "Li,13800000001,chairperson,2025-12-08 02:10:00,,5.0\r\n"
            "\"Wang, \"\"Boss\"\"\nSecond line\",+86 138,participant,2025-12-08 02:00:00,2025-12-08 02:01:00,1.0\r\n"
            "\"'=HYPERLINK(\"\"x\"\")\",,participant,2025-12-08 02:00:00,2025-12-08 02:01:00,1.0\r\n");
}

}  // namespace
}  // namespace dialbridge
