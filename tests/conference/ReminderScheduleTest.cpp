// When reminders of booked conferences fall due, across refreshes that move or cancel them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "conference/ReminderSchedule.h"
#include "gateway/ConferenceTime.h"

namespace dialbridge {
namespace {

constexpr double kT0 = 1765000000;  // on a whole minute
constexpr double kLead = 300;

MConfModel booked(const std::string& code, double start, int type = 1) {
  MConfModel conference;
  conference.strConferenceId = code;
  conference.strStartTime = ConferenceTime::toShanghai(start);
  conference.type = type;
  return conference;
}

// At `at` seconds after kT0: first the refresh (when given), then the reminders taken.
struct Step {
  double at;
  std::optional<std::vector<MConfModel>> refresh;
  std::vector<std::string> due;
};

TEST(ReminderScheduleTest, RemindsOnceAtTheLeadAcrossRefreshesThatMoveOrCancel) {
  const MConfModel a = booked("70001", kT0 + 600);
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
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
    ReminderSchedule schedule(kLead);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.at);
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
  schedule.update({booked("70001", kT0 + 900), booked("70002", kT0 + 600)});
  EXPECT_EQ(schedule.nextDue(kT0), kT0 + 300);
  EXPECT_EQ(schedule.takeDue(kT0 + 300).size(), 1u);
  EXPECT_EQ(schedule.nextDue(kT0 + 300), kT0 + 600);
  // Within a reminder's time it is due now.
  EXPECT_EQ(schedule.nextDue(kT0 + 650), kT0 + 650);
  schedule.setLead(600);
  EXPECT_EQ(schedule.nextDue(kT0 + 100), kT0 + 300);
}

}  // namespace
}  // namespace dialbridge
