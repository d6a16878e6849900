// Every dialbridge-cli command once, in-process against the stand-in gateway, checking what
// the gateway holds afterwards; and the exit statuses for refusals, no gateway and misuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>

#include "Cli.h"
#include "CliTestSupport.h"
#include "conference/MAccountManager.h"
#include "gateway/ConferenceTime.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli::test {
namespace {

// The fixture starts one gateway per test and keeps the environment, standard input and terminal
// answer that each run sees.
class CliCommandsTest : public ::testing::Test {
 protected:
  // Runs dialbridge-cli with the arguments, against the fixture's gateway and home.
  Outcome run(std::vector<std::string> args, bool againstGateway = true) {
    // Tests that aim at another gateway, use --embedded or only ask for help pass false, because a
    // second --gateway would be refused as given twice.
    if (againstGateway) {
      args.insert(args.end(), {"--gateway", gateway_.url()});
    }
    // The home is always the fixture's, so accounts and settings carry over from one run to the
    // next within a test.
    args.insert(args.end(), {"--home", gateway_.home().string()});
    return runIn(Terminal{environment_, stdin_, terminal_, false}, args);
  }

  void login() {
    // The password comes from the environment, so no prompt is needed.
    environment_["DIALBRIDGE_PASSWORD"] = "host123";
    // An ASSERT inside this helper returns only from the helper; the calling test goes on even if
    // the login failed.
    ASSERT_EQ(run({"login", "host"}).status, 0);
    // Cleared afterwards so that later runs in the test see an empty environment again.
    environment_.clear();
  }

  sim::ConferenceState state(const std::string& code) {
    sim::ConferenceState s;
    // The result code is ignored, so for a conference the gateway does not hold, the state stays
    // default-built.
    gateway_.service().state(code, s);
    return s;
  }

  // A minute-exact time `hours` from now, as typed in this machine's zone.
  static std::string typed(double hours, double* instant = nullptr) {
    // Rounding down to a whole minute makes the instant match the text, which carries no seconds.
    // For example, 1000000030 s now plus one hour is 1000003630, and floor(1000003630 / 60) * 60 =
    // 1000003620.
    double t = std::floor((std::time(nullptr) + hours * 3600) / 60) * 60;
    if (instant) *instant = t;
    return ConferenceTime::toLocal(t);
  }

  GatewayFixture gateway_;
  std::map<std::string, std::string> environment_;
  // Empty means there is no terminal to prompt on; a value is what the user would type at the
  // password prompt.
  std::optional<std::string> terminal_;
  // Read when a password file is given as "-".
  std::string stdin_;
};

TEST_F(CliCommandsTest, LoginRemembersTheHostAccountWithoutItsPassword) {
  environment_["DIALBRIDGE_PASSWORD"] = "host123";
  Outcome r = run({"login", "host", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json()["account"], "host");
  EXPECT_EQ(r.json()["loginType"], "account");
  // The password is not remembered unless asked for, and the stored account below holds an empty
  // one.
  EXPECT_EQ(r.json()["passwordRemembered"], false);
  auto accounts = MAccountManager::shareStance().mAccounts();
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].strAccount, "host");
  EXPECT_EQ(accounts[0].strPassword, "");
  // The settings are the app's: seeded with a device identifier and the access number.
  auto settings = parseJson(*Files::read(gateway_.home() / "settings.json"));
  ASSERT_TRUE(settings);
  // 36 characters is the length of a UUID written as five hyphen-separated hexadecimal groups.
  EXPECT_EQ((*settings)["UUIDKEY"].get<std::string>().size(), 36u);
  EXPECT_EQ((*settings)["accessCode"], "4008190000");
}

TEST_F(CliCommandsTest, LoginTakesThePasswordFromAFileOrThePromptAndCanRememberIt) {
  auto file = gateway_.home() / "pw";
  // The file ends in a newline, yet the stored password below is "host456", so the trailing
  // newline is dropped.
  Files::writeAtomically(file, "host456\n");
  ASSERT_EQ(run({"login", "host2", "--password-file", file.string(), "--remember-password"}).status, 0);
  terminal_ = "host123";
  ASSERT_EQ(run({"login", "host"}).status, 0);
  stdin_ = "host456\n";
  // Logging the same account in again adds no second record. The most recent login stands first,
  // so the order is host2, then host.
  ASSERT_EQ(run({"login", "host2", "--password-file", "-", "--remember-password"}).status, 0);
  auto accounts = MAccountManager::shareStance().mAccounts();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0].strAccount, "host2");
  EXPECT_EQ(accounts[0].strPassword, "host456");
  EXPECT_EQ(accounts[1].strAccount, "host");
}

TEST_F(CliCommandsTest, LoginRefusals) {
  environment_["DIALBRIDGE_PASSWORD"] = "wrong";
  Outcome wrong = run({"login", "host"});
  // A refused login exits with status 5 and carries the gateway's result code in the message.
  EXPECT_EQ(wrong.status, 5);
  EXPECT_NE(wrong.err.find("the gateway refused to log in as host: result 009"), std::string::npos) << wrong.err;
  EXPECT_NE(wrong.err.find("Check the account name and the password."), std::string::npos);

  // A chairperson code logs in, but is no host account.
  environment_["DIALBRIDGE_PASSWORD"] = "1234";
  Outcome code = run({"login", "80001"});
  EXPECT_EQ(code.status, 5);
  EXPECT_NE(code.err.find("80001 is not a host account"), std::string::npos) << code.err;
  // Neither refusal left an account behind.
  EXPECT_EQ(MAccountManager::shareStance().count(), 0u);

  // No password anywhere, and no terminal to ask on.
  environment_.clear();
  Outcome none = run({"login", "host"});
  // No password from the environment, no file and no terminal counts as misuse, status 2.
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no password"), std::string::npos) << none.err;
}

TEST_F(CliCommandsTest, ListShowsTheRunningOrTheBookedConferences) {
  Outcome noAccount = run({"list"});
  // Without a logged-in account, list exits 9 and asks for a login.
  EXPECT_EQ(noAccount.status, 9);
  EXPECT_NE(noAccount.err.find("log in first"), std::string::npos);

  login();
  Outcome running = run({"list", "--json"});
  ASSERT_EQ(running.status, 0) << running.err;
  Json json = running.json();
  EXPECT_EQ(json["account"], "host");
  // By default list shows running conferences, and here that is only the demo 80001.
  EXPECT_EQ(json["booked"], false);
  ASSERT_EQ(json["conferences"].size(), 1u);
  const Json& demo = json["conferences"][0];
  EXPECT_EQ(demo["code"], "80001");
  EXPECT_EQ(demo["type"], 2);
  // The member count is compared with the gateway's own online list, not with a fixed number.
  EXPECT_EQ(demo["members"], static_cast<int>(state("80001").online.size()));
  EXPECT_EQ(demo["passwords"], (Json{{"chairperson", "1234"}, {"participant", "5678"}, {"listenOnly", "9012"}}));

  Outcome booked = run({"list", "--booked"});
  ASSERT_EQ(booked.status, 0);
  EXPECT_NE(booked.out.find("80003"), std::string::npos) << booked.out;
  // --booked lists the booked 80003 and leaves out the running 80001.
  EXPECT_EQ(booked.out.find("80001"), std::string::npos);

  Outcome unknown = run({"list", "--account", "nobody"});
  // An account the gateway does not know gives status 1 with its result 999.
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("result 999"), std::string::npos);
}

TEST_F(CliCommandsTest, ShowOrdersMembersAsTheLiveScreen) {
  Outcome r = run({"show", "80001", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Json json = r.json();
  // The demo starts running and unlocked, with the prompt tone on.
  EXPECT_EQ(json["running"], true);
  EXPECT_EQ(json["promptTone"], true);
  EXPECT_EQ(json["locked"], false);
  std::vector<std::string> present;
  for (const Json& m : json["present"]) present.push_back(m["userId"]);
  // The gateway keeps joining order with the chairperson first; so does the live screen.
  EXPECT_EQ(present, gateway_.present("80001"));
  EXPECT_EQ(json["present"][0]["chairperson"], true);
  std::vector<std::string> departed;
  for (const Json& m : json["departed"]) departed.push_back(m["userId"]);
  EXPECT_EQ(departed, gateway_.departed("80001"));
  // Departed members carry the time they left as text.
  EXPECT_TRUE(json["departed"][0]["left"].is_string());

  Outcome text = run({"show", "80001"});
  // The text form counts the members present in its heading.
  EXPECT_NE(text.out.find("In the call (" + std::to_string(present.size()) + "):"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("(chairperson)"), std::string::npos);

  // Not running: the answer on standard output, the status for a script, nothing on standard error.
  Outcome booked = run({"show", "80003", "--json"});
  EXPECT_EQ(booked.status, 7);
  EXPECT_EQ(booked.json()["running"], false);
  EXPECT_EQ(booked.err, "");
}

// Members' times are times of day in Shanghai. The demo conference began 40 minutes before
// the gateway's now, its members came over the next 12 minutes and two left 20 and 6 minutes
// ago: with the gateway's clock just past midnight there, first the departures, then the
// arrivals lie on both sides of midnight, and the lists keep the order the members came in.
TEST_F(CliCommandsTest, ShowKeepsTheOrderOverMidnightInShanghai) {
  // Worked: at 00:13 in Shanghai the departures fall at 23:53 and 00:07, on both sides of
  // midnight, while the arrivals from 40 to 28 minutes ago fall between 23:33 and 23:45. At 00:34
  // the departures fall at 00:14 and 00:28, and the arrivals between 23:54 and 00:06.
  for (const double minutesPastMidnight : {13.0, 34.0}) {
    SCOPED_TRACE(minutesPastMidnight);
    // Seconds past midnight in Shanghai now: the epoch count shifted by eight hours for UTC+8,
    // taken modulo a day.
    const double timeOfDay = std::fmod(static_cast<double>(std::time(nullptr)) + 8 * 3600, 86400);
    // The argument is the number of seconds that, added to that time of day, lands on the chosen
    // minute. With timeOfDay 50000 and 13 minutes, 780 - 50000 + 86400 = 37180, and 50000 + 37180
    // = 87180, which is 780 seconds past the next midnight. Adding 86400 before the modulo keeps
    // the result from going negative.
    GatewayFixture gateway(std::fmod(minutesPastMidnight * 60 - timeOfDay + 86400, 86400));
    // Runs directly against this loop's own gateway and home instead of run(), which would point
    // at the fixture's.
    Outcome r =
        runIn(Terminal{}, {"show", "80001", "--json", "--gateway", gateway.url(), "--home", gateway.home().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json json = r.json();
    std::vector<std::string> present, departed;
    for (const Json& m : json["present"]) present.push_back(m["userId"]);
    for (const Json& m : json["departed"]) departed.push_back(m["userId"]);
    EXPECT_EQ(present, gateway.present("80001"));
    EXPECT_EQ(departed, gateway.departed("80001"));
  }
}

TEST_F(CliCommandsTest, BookSendsShanghaiTimesAndPrintsTheNumberAndPasswords) {
  login();
  double start = 0, end = 0;
  // Both times are minute-exact and return their instants, so the test can check what the gateway
  // stored against the Shanghai form of the very same instant.
  std::string startText = typed(24, &start), endText = typed(25, &end);
  Outcome r = run({"book", "--start", startText, "--end", endText, "--welcome", "Weekly", "--record", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Json json = r.json();
  std::vector<sim::ConferenceSummary> booked;
  // Listing with "0" gives the account's booked conferences; the new booking is found among them
  // by the code the CLI printed.
  gateway_.service().listConferences("host", "0", booked);
  auto it = std::find_if(booked.begin(), booked.end(),
                         [&](const auto& c) { return c.conferenceId == json["code"].get<std::string>(); });
  ASSERT_NE(it, booked.end()) << r.out;
  EXPECT_EQ(it->startTime, ConferenceTime::toShanghai(start));
  EXPECT_EQ(it->endTime, ConferenceTime::toShanghai(end));
  EXPECT_EQ(it->salutatory, "Weekly");
  EXPECT_TRUE(it->haveRecord);
  // The passwords printed are the ones the gateway chose for the booking.
  EXPECT_EQ(json["passwords"]["chairperson"], it->emceePassword);
  EXPECT_EQ(json["passwords"]["participant"], it->generalPassword);
  EXPECT_EQ(json["passwords"]["listenOnly"], it->listenPassword);
  // The JSON start is the ISO 8601 form of the typed instant, not the Shanghai text.
  EXPECT_EQ(json["start"], ConferenceTime::toIso8601(start));
}

TEST_F(CliCommandsTest, BookRefusesWhatTheBookingScreenRefuses) {
  login();
  struct Case {
    std::string start, end, error;
  };
  // Worked: a start an hour ago is in the past, and an end before the start is refused. From 2 to
  // 2.25 hours is exactly 15 minutes, which is refused because a conference must last more than
  // 15. "tomorrow" is not a time. Each refusal is misuse, status 2, shown with book's usage line.
  const std::vector<Case> cases = {
      {typed(-1), typed(1), "the start must lie in the future"},
      {typed(2), typed(1), "the end must be later than the start"},
      {typed(2), typed(2.25), "a conference must last more than 15 minutes"},
      {"tomorrow", typed(2), "--start 'tomorrow' is not a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Outcome r = run({"book", "--start", c.start, "--end", c.end});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage: dialbridge-cli book"), std::string::npos);
  }
}

TEST_F(CliCommandsTest, BookRepeatBooksAWeeklySeriesOneConferenceEach) {
  login();
  double start = 0;
  std::string startText = typed(24, &start), endText = typed(25);
  Outcome r = run({"book", "--start", startText, "--end", endText, "--repeat", "weekly", "--count", "3", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Json json = r.json();
  // 3 of 3 are booked, and there is no retry hint when nothing failed.
  EXPECT_EQ(json["booked"], 3);
  EXPECT_EQ(json["total"], 3);
  EXPECT_TRUE(json["retry"].is_null());
  ASSERT_EQ(json["occurrences"].size(), 3u) << r.out;
  std::vector<sim::ConferenceSummary> booked;
  gateway_.service().listConferences("host", "0", booked);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Json& item = json["occurrences"][i];
    EXPECT_EQ(item["number"], i + 1);
    EXPECT_EQ(item["status"], "booked");
    auto it = std::find_if(booked.begin(), booked.end(),
                           [&](const auto& c) { return c.conferenceId == item["code"].get<std::string>(); });
    ASSERT_NE(it, booked.end());
    // A week on by this machine's clock (a daylight-saving change between moves the Shanghai
    // time): the date of start + i weeks, taken away from midnight, at the typed clock.
    const double toward = std::stoi(startText.substr(11, 2)) < 12 ? 7200 : -7200;
    // The first 11 characters are the date and its space. The typed clock after them is re-read to
    // give the instant a week on at the same wall time.
    const std::string day = ConferenceTime::toLocal(start + i * 7 * 86400.0 + toward).substr(0, 11);
    const double at = ConferenceTime::fromLocal(day + startText.substr(11)).value();
    EXPECT_EQ(it->startTime, ConferenceTime::toShanghai(at));
    EXPECT_EQ(item["passwords"]["chairperson"], it->emceePassword);
  }

  Outcome text = run({"book", "--start", startText, "--end", endText, "--repeat", "monthly", "--count", "2"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The text output gives a summary line with the booked and total counts, the repeat's name and
  // the account.
  EXPECT_NE(text.out.find("Booked 2 of 2 conferences of a monthly series for host"), std::string::npos) << text.out;
}

TEST_F(CliCommandsTest, BookRepeatAfterAPartialFailureBooksOnlyTheRest) {
  login();
  // Leave the account room for one more booking: the gateway refuses the rest.
  auto open = [&] {
    std::vector<sim::ConferenceSummary> booked, running;
    gateway_.service().listConferences("host", "0", booked);
    gateway_.service().listConferences("host", "1", running);
    return booked.size() + running.size();
  };
  // Fills the account up to 99 open conferences, 300 days ahead, so that, per the comment above,
  // one more booking is accepted and the next is refused.
  for (std::size_t i = open(); i < 99; ++i) {
    sim::ConferenceSummary filler;
    ASSERT_TRUE(gateway_.service()
                    .book("host", ConferenceTime::toShanghai(std::time(nullptr) + 86400.0 * 300),
                          ConferenceTime::toShanghai(std::time(nullptr) + 86400.0 * 300 + 3600), "", "0", filler)
                    .ok());
  }
  const std::string startText = typed(48), endText = typed(49);
  const std::vector<std::string> series = {"book",     "--start", startText, "--end", endText,
                                           "--repeat", "daily",   "--count", "3"};
  std::vector<std::string> args = series;
  args.push_back("--json");
  Outcome r = run(args);
  // A partly booked series exits 1: the first day is booked, the second refused, and the retry
  // hint names the places still to book.
  EXPECT_EQ(r.status, 1) << r.err;
  Json json = r.json();
  EXPECT_EQ(json["booked"], 1);
  // The hint lists the failed places, 2 and 3, in the form that --occurrences takes.
  EXPECT_EQ(json["retry"], "--occurrences 2,3");
  EXPECT_EQ(json["occurrences"][0]["status"], "booked");
  EXPECT_EQ(json["occurrences"][1]["status"], "refused");
  EXPECT_NE(r.err.find("--occurrences 2,3"), std::string::npos) << r.err;

  // Ending the running 80001 frees one place, so the retry books place 2 and the gateway refuses
  // place 3.
  ASSERT_TRUE(gateway_.service().endConference("80001").ok());  // room for one more
  args = series;
  args.insert(args.end(), {"--occurrences", "2,3"});
  Outcome retry = run(args);
  EXPECT_EQ(retry.status, 1) << retry.err;
  // The retry counts only the places asked for, 1 of 2, and its hint narrows to place 3.
  EXPECT_NE(retry.out.find("Booked 1 of 2 conferences"), std::string::npos) << retry.out;
  EXPECT_NE(retry.err.find("--occurrences 3"), std::string::npos) << retry.err;
  std::vector<sim::ConferenceSummary> booked;
  gateway_.service().listConferences("host", "0", booked);
  for (int day = 0; day < 3; ++day) {
    SCOPED_TRACE(day);
    const std::string at = ConferenceTime::toShanghai(ConferenceTime::fromLocal(startText).value() + day * 86400.0);
    const auto n = std::count_if(booked.begin(), booked.end(), [&](const auto& c) { return c.startTime == at; });
    // Day 0 was booked by the first run and day 1 by the retry, each once; day 2 never was.
    EXPECT_EQ(n, day < 2 ? 1 : 0) << "booked once, or not at all";
  }
}

TEST_F(CliCommandsTest, BookRepeatRefusesASeriesItCannotBook) {
  login();
  const std::string start = typed(2), end = typed(3);
  const struct {
    std::vector<std::string> extra;
    // A series needs exactly one of --count or --until, and a count runs from 2 to 52, the same
    // bounds the plan keeps. --occurrences may name only places within the series.
    const char* error;
  } cases[] = {
      {{"--repeat", "weekly"}, "either --count N or --until"},
      {{"--repeat", "weekly", "--count", "3", "--until", "2040-01-01"}, "either --count N or --until"},
      {{"--repeat", "fortnightly", "--count", "3"}, "--repeat 'fortnightly' is not one of"},
      {{"--repeat", "daily", "--count", "1"}, "not a whole number from 2 to 52"},
      {{"--repeat", "daily", "--count", "53"}, "not a whole number from 2 to 52"},
      {{"--repeat", "daily", "--count", "3x"}, "not a whole number from 2 to 52"},
      {{"--repeat", "daily", "--until", "next week"}, "--until 'next week' is not a day"},
      {{"--repeat", "weekly", "--until", "2000-01-01"}, "fewer than 2 conferences"},
      {{"--repeat", "daily", "--until", "2099-01-01"}, "more than 52 conferences"},
      {{"--repeat", "daily", "--count", "3", "--occurrences", "4"}, "--occurrences '4' is not a list of places 1 to 3"},
      {{"--repeat", "daily", "--count", "3", "--occurrences", "2-"}, "is not a list of places"},
      {{"--count", "3"}, "--count belongs to a series"},
  };
  // Every case exits 2, and none of them books anything.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args = {"book", "--start", start, "--end", end};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  std::vector<sim::ConferenceSummary> booked;
  gateway_.service().listConferences("host", "0", booked);
  EXPECT_EQ(booked.size(), 1u) << "only the demo's booking: nothing was sent";
}

TEST_F(CliCommandsTest, CallBringsNumbersIntoTheConference) {
  // A number may carry a label before a colon, plus punctuation; the gateway receives the digits
  // alone, 13900139013.
  Outcome r = run({"call", "80001", "13800138099", "Sun Li:(139)00139013"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> telephones;
  for (const auto& m : state("80001").online) telephones.push_back(m.telephone);
  EXPECT_NE(std::find(telephones.begin(), telephones.end(), "13800138099"), telephones.end());
  EXPECT_NE(std::find(telephones.begin(), telephones.end(), "13900139013"), telephones.end());

  // Seven digits are refused as too short, which is misuse with status 2.
  Outcome shortNumber = run({"call", "80001", "1234567"});
  EXPECT_EQ(shortNumber.status, 2);
  EXPECT_NE(shortNumber.err.find("too short"), std::string::npos);

  gateway_.service().lock("80001", true);
  Outcome locked = run({"call", "80001", "13800138098"});
  // A locked conference refuses new calls with status 1 and the reason.
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("is locked"), std::string::npos) << locked.err;
}

TEST_F(CliCommandsTest, KickAndTheMemberModesChangeTheMember) {
  sim::MemberRecord member = gateway_.participant("80001");
  struct Case {
    const char* command;
    int status;
  };
  // Each mode command sets the member's status to the matching value, and the modes run in turn on
  // the same member.
  for (Case c :
       {Case{"listen", sim::kStatusListen}, Case{"nonvote", sim::kStatusNonVoting}, Case{"talk", sim::kStatusTalk}}) {
    SCOPED_TRACE(c.command);
    Outcome r = run({c.command, "80001", member.userId});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& m : state("80001").online) {
      if (m.userId == member.userId) {
        EXPECT_EQ(m.status, c.status);
      }
    }
  }
  Outcome kicked = run({"kick", "80001", member.userId, "--json"});
  ASSERT_EQ(kicked.status, 0) << kicked.err;
  EXPECT_EQ(kicked.json()["userId"], member.userId);
  auto present = gateway_.present("80001");
  EXPECT_EQ(std::find(present.begin(), present.end(), member.userId), present.end());
  // The removed member leaves the present list and stands first in the gateway's departed list.
  EXPECT_EQ(gateway_.departed("80001").front(), member.userId);
}

TEST_F(CliCommandsTest, TheConferenceSwitchesChangeTheConference) {
  struct Case {
    const char* command;
    // A pointer to a bool member of the state, so one loop can check whichever switch the command
    // changes.
    bool sim::ConferenceState::*flag;
    bool expected;
  };
  // The order matters, because each case starts from the state the one before left. So unlock
  // follows lock, and tone-off comes first because the demo starts with the prompt tone on.
  const std::vector<Case> cases = {
      {"lock", &sim::ConferenceState::lock, true},
      {"unlock", &sim::ConferenceState::lock, false},
      {"mute", &sim::ConferenceState::mute, true},
      {"unmute", &sim::ConferenceState::mute, false},
      {"record", &sim::ConferenceState::record, true},
      {"stop-record", &sim::ConferenceState::record, false},
      {"tone-off", &sim::ConferenceState::promptTone, false},
      {"tone-on", &sim::ConferenceState::promptTone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Outcome r = run({c.command, "80001"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(state("80001").*c.flag, c.expected);
  }
}

TEST_F(CliCommandsTest, EndEndsTheConference) {
  Outcome r = run({"end", "80001", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json()["command"], "end");
  sim::ConferenceState s;
  // After the end, the gateway answers 007 for the conference.
  EXPECT_EQ(gateway_.service().state("80001", s).code, "007");
  Outcome again = run({"mute", "80001"});
  // A command on an ended conference exits 7 and asks whether the conference is running.
  EXPECT_EQ(again.status, 7);
  EXPECT_NE(again.err.find("result 007"), std::string::npos);
  EXPECT_NE(again.err.find("Is the conference running?"), std::string::npos);
}

TEST_F(CliCommandsTest, JoinHasTheGatewayCallThePhoneIntoTheConference) {
  // A dial link as the notice copies it, with the phone bound in the home.
  Outcome r = run({"join", "tel:+86-400-819-0000,,80001%23", "--phone", "13800138077", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json()["code"], "80001");
  // The access number from the link comes back in international form, without dashes.
  EXPECT_EQ(r.json()["access"], "+864008190000");
  // The gateway rings the given phone first, and the phone joins the conference only once it
  // answers.
  EXPECT_EQ(gateway_.service().phoneCall("13800138077").state, sim::LineState::Incoming);
  ASSERT_TRUE(gateway_.service().answerPhone("13800138077"));
  const auto members = state("80001").online;
  EXPECT_TRUE(std::any_of(members.begin(), members.end(),
                          [](const sim::MemberRecord& m) { return m.telephone == "13800138077"; }));

  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message;
  } refusals[] = {
      {"another number", {"join", "tel:+1-201-555-0123"}, 2, "is a telephone number, not a conference's dial link"},
      {"garbage", {"join", "tel:80%0a01"}, 2, "cannot be read: characters"},
      {"neither", {"join", "eighty"}, 2, "LINK-OR-CODE 'eighty' is not a conference code"},
      {"no phone bound", {"join", "80001"}, 9, "no phone is bound"},
      {"not running",
       {"join", "80003", "--phone", "13800138078"},
       7,
       "refused to call 13800138078 into conference 80003"},
  };
  // The refusals exit 2 for a link or code that cannot be read, 9 when no phone is bound in the
  // home, and 7 when the conference is not running.
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    Outcome refused = run(c.args);
    EXPECT_EQ(refused.status, c.status) << refused.err;
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
  }
}

TEST_F(CliCommandsTest, InvitePutsOneMailPerAddressInTheOutbox) {
  double start = 0;
  // The second --email holds two addresses separated by a comma and a space. Three mails come out,
  // in the order the addresses were given.
  Outcome r = run({"invite", "80003", "--email", "li.na@example.com", "--email",
                   "emma.wilson@example.com, david.chen@example.org", "--start", typed(20, &start), "--role", "listen",
                   "--topic", "Weekly call", "--organizer", "Zhang Wei"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto outbox = gateway_.service().outbox();
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[0].to, "li.na@example.com");
  EXPECT_EQ(outbox[2].to, "david.chen@example.org");
  EXPECT_EQ(outbox[0].conferenceId, "80003");
  EXPECT_EQ(outbox[0].subject, "Weekly call");
  // With role listen, the mail gives the listen-only password, 9012, as list shows for the demo.
  EXPECT_NE(outbox[0].body.find("Password (listen-only participant): 9012"), std::string::npos) << outbox[0].body;
  EXPECT_NE(outbox[0].body.find("Starts: " + ConferenceTime::toShanghai(start)), std::string::npos);
  // The dial-in line uses the access number seeded into the settings.
  EXPECT_NE(outbox[0].body.find("Dial in: 4008190000"), std::string::npos);
  EXPECT_NE(outbox[0].body.find("Zhang Wei invites you"), std::string::npos);

  Outcome bad = run({"invite", "80003", "--email", "li.na", "--start", typed(20)});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("'li.na' is not an e-mail address"), std::string::npos);
  Outcome role = run({"invite", "80003", "--email", "li.na@example.com", "--start", typed(20), "--role", "boss"});
  EXPECT_EQ(role.status, 2);
  // Neither refused invite added a mail.
  EXPECT_EQ(gateway_.service().outbox().size(), 3u);
}

TEST_F(CliCommandsTest, ContactsOfAnAccountOrACode) {
  Outcome account = run({"contacts", "--account", "host", "--json"});
  ASSERT_EQ(account.status, 0) << account.err;
  std::vector<sim::Contact> expected;
  gateway_.service().accountContacts("host", expected);
  // The account's contacts are compared with what the gateway holds, not with a fixed list.
  ASSERT_EQ(account.json()["contacts"].size(), expected.size());
  EXPECT_EQ(account.json()["contacts"][0]["userId"], expected[0].userId);
  EXPECT_EQ(account.json()["contacts"][0]["email"], expected[0].email);

  Outcome code = run({"contacts", "--code", "80001"});
  ASSERT_EQ(code.status, 0) << code.err;
  EXPECT_NE(code.out.find("c-80001-01"), std::string::npos);

  // Naming neither an account nor a code, or naming both, is misuse.
  EXPECT_EQ(run({"contacts"}).status, 2);
  EXPECT_EQ(run({"contacts", "--account", "host", "--code", "80001"}).status, 2);
}

TEST_F(CliCommandsTest, ExitStatusForRefusedUnreachableAndMisuse) {
  Outcome refused = run({"kick", "80001", "no-such-member"});
  // A refused member command exits 6 with the gateway's result code.
  EXPECT_EQ(refused.status, 6);
  EXPECT_NE(refused.err.find("the gateway refused to remove member no-such-member from 80001: result 013"),
            std::string::npos)
      << refused.err;

  // The fixture's gateway is left out, so the run's only --gateway points at a closed port. The
  // call gets no answer and exits 3, and --embedded is offered instead.
  Outcome unreachable = run({"show", "80001", "--gateway", "http://127.0.0.1:" + std::to_string(closedPort())}, false);
  EXPECT_EQ(unreachable.status, 3);
  EXPECT_NE(unreachable.err.find("no answer from the gateway at http://127.0.0.1:"), std::string::npos)
      << unreachable.err;
  EXPECT_NE(unreachable.err.find("--embedded"), std::string::npos);

  Outcome misuse = run({"show"});
  EXPECT_EQ(misuse.status, 2);
  // Misuse writes three lines to standard error, the error, the usage and a help hint, and nothing
  // to standard output.
  EXPECT_EQ(misuse.err,
            "dialbridge-cli: missing CODE\nUsage: dialbridge-cli show [options] CODE\nTry 'dialbridge-cli show "
            "--help'.\n");
  EXPECT_TRUE(misuse.out.empty());
}

TEST_F(CliCommandsTest, GatewayTextCannotSteerTheTerminal) {
  // The member's label carries control bytes and a newline before the number.
  ASSERT_TRUE(gateway_.service()
                  .callMembers("80001",
                               "\x1b]0;owned\x07"
                               "Eve\nU9999  forged:13800138066")
                  .ok());
  Outcome text = run({"show", "80001"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The escape and bell bytes do not reach the text output. They and the newline each show as '?',
  // so the label stays on one line.
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.out.find('\x07'), std::string::npos);
  EXPECT_NE(text.out.find("?]0;owned?Eve?U9999  forged"), std::string::npos) << text.out;
  // JSON carries the name as it came, escaped.
  Outcome json = run({"show", "80001", "--json"});
  EXPECT_NE(json.out.find("\\u001b]0;owned\\u0007Eve\\nU9999  forged"), std::string::npos) << json.out;
}

TEST_F(CliCommandsTest, EmbeddedGatewayNeedsNoAddress) {
  // With no --gateway at all, the embedded gateway answers, and it holds the demo's running 80001.
  Outcome r = run({"show", "80001", "--embedded", "--json"}, false);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.json()["code"], "80001");
  EXPECT_EQ(r.json()["running"], true);
}

TEST_F(CliCommandsTest, HelpForTheProgramAndEachCommand) {
  // Help needs no gateway; it exits 0 with its text on standard output.
  Outcome program = run({"--help"}, false);
  EXPECT_EQ(program.status, 0);
  EXPECT_EQ(program.out.rfind("Usage: dialbridge-cli [options] COMMAND", 0), 0u);
  for (const char* command : {"login", "watch", "book", "tone-off", "contacts"}) {
    SCOPED_TRACE(command);
    Outcome r = run({command, "--help"}, false);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(std::string("Usage: dialbridge-cli ") + command, 0), 0u);
  }
  Outcome version = run({"--version"}, false);
  // The version output starts with the program's name.
  EXPECT_EQ(version.out.rfind("dialbridge-cli ", 0), 0u);
}

}  // namespace
}  // namespace dialbridge::cli::test
