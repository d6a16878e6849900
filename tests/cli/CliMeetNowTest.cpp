// meet-now against the stand-in gateway: booked a minute ahead, waited for, the host's phone
// called in as chairperson; and what it refuses before sending anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "Cli.h"
#include "CliTestSupport.h"
#include "gateway/ConferenceTime.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli::test {
namespace {

// Bound as this device's phone number; the gateway is expected to ring this number and the JSON
// events to name it.
constexpr char kPhone[] = "13912345678";

class CliMeetNowTest : public ::testing::Test {
 protected:
  // The gateway and home go after the caller's words, so every run talks to this fixture's gateway
  // and uses its temporary home, with the test's environment, no standard input, no prompt answer
  // and a working standard output.
  Outcome run(std::vector<std::string> args) {
    args.insert(args.end(), {"--gateway", gateway_.url(), "--home", gateway_.home().string()});
    return runIn(Terminal{environment_, {}, {}, false}, args);
  }
  // The password comes through the environment; clearing it afterwards means later runs in the
  // test see no password variable.
  void login() {
    environment_["DIALBRIDGE_PASSWORD"] = "host123";
    ASSERT_EQ(run({"login", "host"}).status, 0);
    environment_.clear();
  }
  // Writes the telephone setting straight into the home's settings.json, without going through the
  // CLI.
  void bindPhone() { JsonSettingsStore(gateway_.home() / "settings.json").set("telephone", kPhone); }
  // Asks the simulator's service directly, not through the CLI; these tests treat status "0" as
  // booked and "1" as running.
  std::vector<sim::ConferenceSummary> listed(const char* status) {
    std::vector<sim::ConferenceSummary> out;
    gateway_.service().listConferences("host", status, out);
    return out;
  }

  GatewayFixture gateway_;
  std::map<std::string, std::string> environment_;
};

TEST_F(CliMeetNowTest, BooksWaitsForTheStartAndHasThePhoneCalledInAsChairperson) {
  login();
  bindPhone();
  // The gateway's clock jumps past the start once the booking is there, so the wait is short.
  const std::size_t demoBookings = listed("0").size();
  // Lets the clock thread stop if meet-now returns without ever booking, so the join below cannot
  // hang.
  std::atomic<bool> finished{false};
  // Polls every 20 ms until the booked list grows by one, then moves the gateway's clock 61
  // seconds ahead, past a start booked 60 seconds out.
  std::thread clock([&] {
    while (!finished && listed("0").size() == demoBookings) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gateway_.skewClock(61);
  });
  // Taken before the run so the start can be checked as one minute later, within 2 seconds either
  // way.
  const double before = static_cast<double>(std::time(nullptr));
  Outcome r = run({"meet-now", "--minutes", "30", "--json"});
  // Set before the join so the thread's loop ends even when no booking appeared.
  finished = true;
  clock.join();
  ASSERT_EQ(r.status, 0) << r.err;

  std::istringstream lines(r.out);
  std::string line;
  // With --json each line of standard output is one event; a line that does not parse becomes an
  // empty Json and fails the checks below.
  std::vector<Json> events;
  while (std::getline(lines, line)) events.push_back(parseJson(line).value_or(Json()));
  ASSERT_EQ(events.size(), 2u) << r.out;
  const Json& booked = events[0];
  EXPECT_EQ(booked["event"], "booked");
  const std::string code = booked["code"].get<std::string>();
  EXPECT_FALSE(booked["passwords"]["chairperson"].get<std::string>().empty());
  EXPECT_EQ(events[1], (Json{{"event", "calling"}, {"code", code}, {"telephone", kPhone}, {"role", "chairperson"}}));
  // Progress messages go to standard error, never among the JSON events.
  EXPECT_NE(r.err.find("waiting for conference " + code), std::string::npos) << r.err;

  // Running, no longer booked, and the host's phone rings for it.
  auto running = listed("1");
  auto it = std::find_if(running.begin(), running.end(), [&](const auto& c) { return c.conferenceId == code; });
  ASSERT_NE(it, running.end());
  // value_or(0) turns an unreadable time into 0, which then fails the checks below.
  const double start = ConferenceTime::fromShanghai(it->startTime).value_or(0);
  const double end = ConferenceTime::fromShanghai(it->endTime).value_or(0);
  // For example, with before at 1000 the start must lie between 1058 and 1062.
  EXPECT_NEAR(start - before, 60, 2);
  // 30 minutes is 1800 seconds.
  EXPECT_EQ(end - start, 30 * 60);
  EXPECT_EQ(booked["start"], ConferenceTime::toIso8601(start));
  EXPECT_EQ(booked["passwords"]["chairperson"], it->emceePassword);
  // The booking has moved from booked to running, so the booked count is back to the demo count.
  EXPECT_EQ(listed("0").size(), demoBookings);
  // The phone rings as Incoming until it is answered; only then is it joined to the conference.
  EXPECT_EQ(gateway_.service().phoneCall(kPhone).state, sim::LineState::Incoming);
  ASSERT_TRUE(gateway_.service().answerPhone(kPhone));
  EXPECT_EQ(gateway_.service().phoneCall(kPhone).conferenceId, code);
}

// The order matters: first no account, then logged in but no phone, then both, each refusal
// checked before the next step is set up.
TEST_F(CliMeetNowTest, RefusesBeforeSendingAnything) {
  const std::size_t demoBookings = listed("0").size();
  Outcome noAccount = run({"meet-now"});
  // Status 9 is used both for the missing login and for the missing phone.
  EXPECT_EQ(noAccount.status, 9);
  EXPECT_NE(noAccount.err.find("log in first"), std::string::npos) << noAccount.err;
  login();
  Outcome noPhone = run({"meet-now"});
  EXPECT_EQ(noPhone.status, 9);
  EXPECT_NE(noPhone.err.find("bind this device's phone number"), std::string::npos) << noPhone.err;
  bindPhone();
  struct Case {
    std::string minutes, error;
  };
  // 15 is refused because the length must be more than 15, 1441 because the cap is 1440, one day
  // in minutes; a word and a number with a unit are both not whole numbers.
  const std::vector<Case> cases = {
      {"15", "more than 15"}, {"1441", "at most 1440"}, {"half", "not a whole number"}, {"30m", "not a whole number"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    Outcome r = run({"meet-now", "--minutes", c.minutes});
    // The same status 2 that a run with no arguments gets along with its usage text.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  // None of the refused runs left a booking behind.
  EXPECT_EQ(listed("0").size(), demoBookings);
}

}  // namespace
}  // namespace dialbridge::cli::test
