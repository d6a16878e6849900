// When reminders of booked conferences fall due, across refreshes that move or cancel them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conference/ReminderSchedule.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

constexpr double kT0 = 1765000000;  // on a whole minute
// Reminders fall due this many seconds before a start, so a conference at kT0 + 600 is due from
// kT0 + 300.
constexpr double kLead = 300;

// Builds a booked conference whose start is the string ConferenceTime::toShanghai gives. Type 2 is
// used below for a conference that must be left out.
MConfModel booked(const std::string& code, double start, int type = 1) {
  MConfModel conference;
  conference.strConferenceId = code;
  conference.strStartTime = ConferenceTime::toShanghai(start);
  conference.type = type;
  return conference;
}

std::vector<std::string> codes(const std::vector<MConfModel>& conferences) {
  std::vector<std::string> out;
  for (const MConfModel& conference : conferences) out.push_back(conference.strConferenceId);
  return out;
}

// At `at` seconds after kT0: first the refresh (when given), then the reminders taken.
struct Step {
  double at;
  // When left empty, no refresh happens, as when one fails. When it holds an empty list, as {{}}
  // does in the cases, it is a refresh that cancels everything.
  std::optional<std::vector<MConfModel>> refresh;
  std::vector<std::string> due;
};

TEST(ReminderScheduleTest, RemindsOnceAtTheLeadAcrossRefreshesThatMoveOrCancel) {
  const MConfModel a = booked("70001", kT0 + 600);
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Trace of "moved earlier": at 100 the start is kT0 + 1200, whose lead begins at 900. At 110 it
  // moves to kT0 + 400, whose lead began at 100, so it is due in that same step. In "two at once"
  // the second start, kT0 + 650, is due from 350, the same step as the first.
  const std::vector<Case> cases = {
      {"once, at the lead", {{0, {{a}}, {}}, {299, {}, {}}, {300, {}, {"70001"}}, {310, {{a}}, {}}, {600, {}, {}}}},
      {"moved later after the reminder: reminded again at the new time",
       {{300, {{a}}, {"70001"}}, {400, {{booked("70001", kT0 + 1200)}}, {}}, {899, {}, {}}, {900, {}, {"70001"}}}},
      {"moved earlier: due at once when the new lead has begun",
       {{100, {{booked("70001", kT0 + 1200)}}, {}}, {110, {{booked("70001", kT0 + 400)}}, {"70001"}}}},
      {"cancelled before its reminder", {{0, {{a}}, {}}, {200, {{}}, {}}, {300, {}, {}}, {600, {}, {}}}},
      {"a refresh that fails keeps the list", {{0, {{a}}, {}}, {300, {}, {"70001"}}}},
      {"woke shortly before the start: reminded late", {{0, {{a}}, {}}, {540, {}, {"70001"}}}},
      {"woke within the grace after the start", {{0, {{a}}, {}}, {600 + ReminderSchedule::kGrace, {}, {"70001"}}}},
      {"woke after the grace: never", {{0, {{a}}, {}}, {601 + ReminderSchedule::kGrace, {}, {}}, {900, {}, {}}}},
      {"permanent conferences and unreadable starts are left out",
       {{300,
         {{booked("80001", kT0 + 600, 2), MConfModel{1, "70002", "", "", "", "", "", "", "", "soon"}, a}},
         {"70001"}}}},
      {"two at once, each once",
       {{0, {{a, booked("70003", kT0 + 650)}}, {}}, {350, {}, {"70001", "70003"}}, {360, {}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new schedule per case, with no file, so nothing taken in one case carries into the next.
    ReminderSchedule schedule(kLead);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at);
      // The refresh goes in before takeDue, so a move or a cancel made in a step already counts
      // for that step's reminders.
      if (step.refresh) schedule.update(*step.refresh);
      std::vector<std::string> due;
      for (const MConfModel& conference : schedule.takeDue(kT0 + step.at)) due.push_back(conference.strConferenceId);
      EXPECT_EQ(due, step.due);
    }
  }
}

TEST(ReminderScheduleTest, NextDueIsTheEarliestReminderNotYetGiven) {
  ReminderSchedule schedule(kLead);
  EXPECT_EQ(schedule.nextDue(kT0), std::nullopt);
  // The earliest lead wins: 70002 at kT0 + 600 is due from kT0 + 300. Once that one is taken,
  // 70001 at kT0 + 900 is next, at kT0 + 600.
  schedule.update({booked("70001", kT0 + 900), booked("70002", kT0 + 600)});
  EXPECT_EQ(schedule.nextDue(kT0), kT0 + 300);
  EXPECT_EQ(schedule.takeDue(kT0 + 300).size(), 1u);
  EXPECT_EQ(schedule.nextDue(kT0 + 300), kT0 + 600);
  // Within a reminder's time it is due now.
  EXPECT_EQ(schedule.nextDue(kT0 + 650), kT0 + 650);
  schedule.setLead(600);
  // With a 600-second lead the remaining 70001 is due from kT0 + 900 - 600 = kT0 + 300, which is
  // still ahead at kT0 + 100.
  EXPECT_EQ(schedule.nextDue(kT0 + 100), kT0 + 300);
}

// The reminders given are kept in the home: a restart inside a reminder's time does not remind
// again, unless the conference moved; a file that does not read is "nothing reminded yet".
TEST(ReminderScheduleTest, RemindersGivenAreKeptAcrossARestart) {
  test::TempHome home;
  const auto file = home.path() / "reminded.json";
  const MConfModel a = booked("70001", kT0 + 600);
  {
    ReminderSchedule first(kLead, file);
    first.update({a});
    EXPECT_EQ(codes(first.takeDue(kT0 + 300)), std::vector<std::string>{"70001"});
  }
  const std::string kept = Files::read(file).value_or("");
  // Each key is the code and the start in seconds joined by @, mapped to that start; 1765000600 is
  // kT0 + 600.
  EXPECT_EQ(kept, R"({"70001@1765000600":1765000600})");

  struct Restart {
    const char* name;
    std::vector<MConfModel> booked;
    std::vector<std::string> due;
  };
  for (const Restart& r :
       std::vector<Restart>{{"the same start: not again", {a}, {}},
                            {"moved: again at the new time", {booked("70001", kT0 + 500)}, {"70001"}},
                            {"cancelled: nothing", {}, {}}}) {
    SCOPED_TRACE(r.name);
    // The file is rewritten before each restart, and reminders are taken at kT0 + 320. The same
    // start is already recorded, so nothing is due. A start moved to kT0 + 500 gives a new key
    // whose lead began at kT0 + 200, so it is due.
    ASSERT_TRUE(Files::writeAtomically(file, kept));
    ReminderSchedule restarted(kLead, file);
    restarted.update(r.booked);
    EXPECT_EQ(codes(restarted.takeDue(kT0 + 320)), r.due);
  }

  struct Unreadable {
    const char* name;
    std::string text;
  };
  // "missing" and "a folder" ignore their text, because the branch below chooses by name. In every
  // case the reminder is given once at kT0 + 300 and not again at kT0 + 310.
  for (const Unreadable& u : std::vector<Unreadable>{{"missing", ""},
                                                     {"empty", ""},
                                                     {"not JSON", "70001@1765000600"},
                                                     {"a list", "[1765000600]"},
                                                     {"wrong types", R"({"70001@1765000600":"yes","":1})"},
                                                     {"nested deep", std::string(100000, '[')},
                                                     {"a folder", ""}}) {
    SCOPED_TRACE(u.name);
    std::filesystem::remove_all(file);
    if (u.name == std::string("a folder")) {
      std::filesystem::create_directory(file);
    } else if (u.name != std::string("missing")) {
      ASSERT_TRUE(Files::writeAtomically(file, u.text));
    }
    ReminderSchedule restarted(kLead, file);
    restarted.update({a});
    EXPECT_EQ(codes(restarted.takeDue(kT0 + 300)), std::vector<std::string>{"70001"});
    EXPECT_TRUE(restarted.takeDue(kT0 + 310).empty());
  }
}

TEST(ReminderScheduleTest, KeptRemindersGoOnceTheirStartIsADayOld) {
  test::TempHome home;
  const auto file = home.path() / "reminded.json";
  // Measured from kT0 + 300, the first start is 100300 seconds old, over a day, and is dropped.
  // The second is 10300 seconds old and stays beside the new key.
  ASSERT_TRUE(Files::writeAtomically(file, R"({"70008@1764900000":1764900000,"70009@1764990000":1764990000})"));
  ReminderSchedule schedule(kLead, file);
  schedule.update({booked("70001", kT0 + 600)});
  EXPECT_EQ(codes(schedule.takeDue(kT0 + 300)), std::vector<std::string>{"70001"});
  const auto json = parseJson(Files::read(file).value_or(""));
  ASSERT_TRUE(json && json->is_object());
  std::vector<std::string> keys;
  for (const auto& item : json->items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"70001@1765000600", "70009@1764990000"}));
}

}  // namespace
}  // namespace dialbridge
