// dialbridge-cli's conveniences: the gateway from the environment or a saved setting, who
// is logged in and logging out, a bounded wait, shell completion candidates, and attendance
// that counts open stays up to the last poll, and the summary after a call.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <ctime>

#include "CliTestSupport.h"
#include "conference/AttendanceLedger.h"
#include "gateway/ConferenceTime.h"
#include "platform/Paths.h"

namespace dialbridge::cli::test {
namespace {

// Each test gets its own GatewayFixture, so homes, saved settings and accounts never leak between
// tests; run adds only --home, which leaves each test to say where the gateway comes from.
class CliConveniencesTest : public ::testing::Test {
 protected:
  // In the fixture's home; the gateway only as the arguments or the terminal give it.
  Outcome run(std::vector<std::string> args, const Terminal& terminal = {}) {
    // The home goes after the caller's words, so the command word stays first and every run reads
    // and writes the fixture's home.
    args.insert(args.end(), {"--home", gateway_.home().string()});
    return runIn(terminal, args);
  }
  Outcome atGateway(std::vector<std::string> args) {
    args.insert(args.end(), {"--gateway", gateway_.url()});
    return run(args);
  }
  // The password travels in DIALBRIDGE_PASSWORD on the simulated terminal rather than as an
  // argument; a failed ASSERT_EQ here returns from this helper only, not from the calling test.
  void login(const std::string& account, const std::string& password, bool remember = false) {
    Terminal terminal;
    terminal.environment["DIALBRIDGE_PASSWORD"] = password;
    std::vector<std::string> args{"login", account, "--gateway", gateway_.url()};
    if (remember) args.push_back("--remember-password");
    ASSERT_EQ(run(args, terminal).status, 0);
  }

  GatewayFixture gateway_;
};

// The three sources are tried in turn: the environment variable alone, then the saved setting with
// no variable, then an option that must beat the setting.
TEST_F(CliConveniencesTest, TheGatewayComesFromTheOptionTheEnvironmentOrTheSavedSetting) {
  Terminal environment;
  environment.environment["DIALBRIDGE_GATEWAY"] = gateway_.url();
  EXPECT_EQ(run({"show", "80001"}, environment).status, 0);
  EXPECT_EQ(run({"whoami", "--json"}, environment).json()["gatewayFrom"], "DIALBRIDGE_GATEWAY");

  Outcome set = run({"config", "set", "gateway", gateway_.url()});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(run({"show", "80001"}).status, 0);
  EXPECT_EQ(run({"config", "get", "gateway"}).out, gateway_.url() + "\n");
  Outcome who = run({"whoami", "--json"});
  EXPECT_EQ(who.json()["gateway"], gateway_.url());
  EXPECT_EQ(who.json()["gatewayFrom"], "config");
  // The option outranks the setting.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(closedPort());
  // Status 3 is the same status the timeout test expects when no answer comes, so reaching it
  // proves the option's address was used rather than the working saved one.
  EXPECT_EQ(run({"show", "80001", "--gateway", nowhere}).status, 3);

  EXPECT_EQ(run({"config", "set", "gateway", "gw.example.com"}).status, 2);
  EXPECT_EQ(run({"config", "unset", "gateway"}).status, 0);
  EXPECT_EQ(run({"config", "get", "gateway"}).status, 9);
}

TEST_F(CliConveniencesTest, WhoamiShowsTheRememberedAccountAndLogoutForgetsIt) {
  // Before any login there is no account to show, so whoami exits 9.
  EXPECT_EQ(run({"whoami"}).status, 9);
  login("host", "host123");
  // The later, remembered login becomes the default and is listed first, so accounts reads host2
  // then host.
  login("host2", "host456", true);
  Json who = run({"whoami", "--json"}).json();
  EXPECT_EQ(who["account"], "host2");
  EXPECT_EQ(who["passwordRemembered"], true);
  EXPECT_EQ(who["accounts"], Json::array({"host2", "host"}));
  EXPECT_EQ(who["home"], gateway_.home().string());

  Outcome out = run({"logout"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "Forgot the account host2 and its password. The default account is now host.\n");
  EXPECT_EQ(run({"whoami", "--json"}).json()["accounts"], Json::array({"host"}));
  // Forgetting an account that is already gone exits 9; forgetting the last one leaves account
  // null.
  EXPECT_EQ(run({"logout", "host2"}).status, 9);
  EXPECT_EQ(run({"logout", "host"}).status, 0);
  EXPECT_EQ(run({"whoami", "--json"}).json()["account"], nullptr);
}

TEST_F(CliConveniencesTest, TimeoutBoundsTheWaitForAGatewayThatNeverAnswers) {
  // A port that takes connections and never answers.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  // The socket stays open until after the run, so the 0.5 second --timeout, not a refused
  // connection, is what ends the wait.
  Outcome r = run({"show", "80001", "--gateway", silent, "--timeout", "0.5"});
  ::close(fd);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("no answer from the gateway at " + silent), std::string::npos) << r.err;
}

// Each words list is what the shell has typed, the last word being the one completed; an empty
// last word asks for every candidate, and an unknown command offers nothing yet still exits 0.
TEST_F(CliConveniencesTest, CompletionOffersCommandsOptionsAndTheCodesOfTheLastList) {
  const struct {
    std::vector<std::string> words;
    std::string offered;
  } cases[] = {
      {{"mu"}, "mute\n"},
      {{"sto"}, "stop-record\n"},
      {{"show", "--js"}, "--json\n"},
      {{"watch", "80001", "--w"}, "--wait\n"},
      {{"invite", "80001", "--role", ""}, "host\ngeneral\nlisten\n"},
      {{"config", ""}, "get\nset\nunset\n"},
      {{"frobnicate", ""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.back());
    std::vector<std::string> args{"--complete"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    // These cases pass no --home and no gateway, so their candidates cannot come from any saved
    // state.
    Outcome r = runIn({}, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.offered);
  }
  // Conference codes are offered only after a list has run in that home, so the completion call
  // must carry the same --home; the prefix 8000 then matches 80001.
  login("host", "host123");
  ASSERT_EQ(atGateway({"list"}).status, 0);
  Outcome codes = runIn({}, {"--complete", "--home", gateway_.home().string(), "show", "8000"});
  EXPECT_NE(codes.out.find("80001\n"), std::string::npos) << codes.out;
}

TEST_F(CliConveniencesTest, AttendanceCountsOpenStaysUpToTheLastPollEvenAfterAQuietMinute) {
  Paths::setHome(gateway_.home());
  // joined is the start of the current minute less ten minutes: at now 1000030 it is floor(1000030
  // / 60) * 60 - 600 = 999420.
  const double joined = std::floor(std::time(nullptr) / 60) * 60 - 600;
  OnlineUserInfo li;
  li.strUserID = "U1003";
  li.strUserName = "Li Na";
  li.strTelephone = "13800138002";
  // Only the part of the Shanghai time string from character 11 onward goes into strJoinDateTime.
  li.strJoinDateTime = ConferenceTime::toShanghai(joined).substr(11);
  const Roster roster{{li}, {}};
  // The app and the command line follow the conference; nothing changes for 90 seconds.
  AttendanceLedger app("80001"), cli("80001");
  ASSERT_TRUE(app.record(roster, joined + 30));
  ASSERT_TRUE(cli.record(roster, joined + 50));
  ASSERT_TRUE(app.record(roster, joined + 60));
  ASSERT_TRUE(cli.record(roster, joined + 90));

  // The date is the first ten characters of the local time of the last poll, so --date names the
  // day the ledger was written.
  const std::string date = ConferenceTime::toLocal(joined + 90).substr(0, 10);
  Outcome json = run({"attendance", "80001", "--date", date, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  Json stay = json.json();
  EXPECT_EQ(stay["name"], "Li Na");
  // With no departure seen the stay is open, left is null and its length runs to the last poll: 90
  // seconds is 1.5 minutes.
  EXPECT_EQ(stay["minutes"], 1.5);
  EXPECT_EQ(stay["left"], nullptr);
  EXPECT_EQ(stay["joined"], ConferenceTime::toIso8601(joined));

  Outcome csv = run({"attendance", "80001", "--date", date});
  // The CSV form ends each row with CR LF.
  EXPECT_NE(csv.out.find(",1.5\r\n"), std::string::npos) << csv.out;
}

TEST_F(CliConveniencesTest, SummaryOfTheLastRunAsTextAndJson) {
  Paths::setHome(gateway_.home());
  // floor(now / 86400) * 86400 is midnight UTC, and 43200 seconds later is midday.
  const double start = std::floor(std::time(nullptr) / 86400) * 86400 + 43200;  // midday UTC today
  auto member = [&](const char* id, const char* name, double joined) {
    OnlineUserInfo m;
    m.strUserID = id;
    m.strUserName = name;
    m.strTelephone = std::string("1380013800") + id;
    m.strJoinDateTime = ConferenceTime::toShanghai(joined).substr(11);
    return m;
  };
  // Wang joins ten minutes after the start and carries an ESC byte in the name, to check what text
  // output does with control characters.
  const OnlineUserInfo li = member("1", "Li Na", start), wang = member("2", "Wang\x1b[31mFang", start + 600);
  AttendanceLedger ledger("80001");
  Roster roster{{li}, {}};
  // Setting started gives the summary the conference's start, against which Wang counts as late.
  roster.started = start;
  ASSERT_TRUE(ledger.record(roster, start + 60));
  roster.present.push_back(wang);
  ASSERT_TRUE(ledger.record(roster, start + 660));
  // The end at start + 1800 gives 30 minutes; person-minutes are Li's 30 plus Wang's (1800 - 600)
  // / 60 = 20, which makes 50.
  ASSERT_TRUE(ledger.recordEnd(start + 1800));

  const std::string date = ConferenceTime::toLocal(start).substr(0, 10);
  Outcome json = run({"summary", "80001", "--date", date, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json s = json.json();
  EXPECT_EQ(s["minutes"], 30.0);
  EXPECT_EQ(s["peak"], 2);
  // The peak is dated at Wang's join time, start + 600, not at the poll at start + 660 that first
  // saw two members.
  EXPECT_EQ(s["peakAt"], ConferenceTime::toIso8601(start + 600));
  EXPECT_EQ(s["joined"], 2);
  EXPECT_EQ(s["personMinutes"], 50.0);
  EXPECT_EQ(s["longest"], Json::array({"Li Na"}));
  // JSON keeps the name byte for byte, while the text form turns the ESC into '?' so no escape
  // sequence reaches a terminal.
  EXPECT_EQ(s["late"], Json::array({"Wang\x1b[31mFang"}));
  EXPECT_EQ(s["ended"], true);

  Outcome text = run({"summary", "80001", "--date", date});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("(ended)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Stayed longest  Li Na (30 min)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Wang?[31mFang"), std::string::npos) << "no escape reaches the terminal";
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);

  // A well-formed day without a ledger exits 9; a date in the wrong order is a usage error, 2.
  EXPECT_EQ(run({"summary", "80001", "--date", "2001-01-01"}).status, 9);
  EXPECT_EQ(run({"summary", "80001", "--date", "01-01-2001"}).status, 2);
}

}  // namespace
}  // namespace dialbridge::cli::test
