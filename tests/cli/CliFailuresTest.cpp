// What a script can act on when dialbridge-cli fails: the exit status and the one line on
// standard error for each kind of failure, the same as one JSON object with --json, and a
// home that only the commands that write to it create.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "CliTestSupport.h"
#include "conference/AttendanceLedger.h"
#include "gateway/ConferenceTime.h"
#include "platform/Paths.h"

namespace dialbridge::cli::test {
namespace {

class CliFailuresTest : public ::testing::Test {
 protected:
  // Against the fixture's gateway, in its home, unless the arguments name another.
  Outcome run(std::vector<std::string> args, Terminal terminal = {}) {
    // given matches whole arguments only, so an option written as --gateway=… would not be seen.
    auto given = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    // The fixture's gateway is added only when no other source is named, so cases about the
    // variable, --embedded or another address keep their own.
    if (!given("--gateway") && !given("--embedded") && !terminal.environment.count("DIALBRIDGE_GATEWAY"))
      args.insert(args.end(), {"--gateway", gateway_.url()});
    if (!given("--home")) args.insert(args.end(), {"--home", gateway_.home().string()});
    return runIn(terminal, args);
  }

  // Local time hours from now, rounded down to a whole minute: 24 gives tomorrow at this minute
  // with seconds dropped.
  static std::string inAnHour(double hours) {
    return ConferenceTime::toLocal(std::floor((std::time(nullptr) + hours * 3600) / 60) * 60);
  }

  GatewayFixture gateway_;
};

TEST_F(CliFailuresTest, EachFailureHasItsStatusAndSaysWhy) {
  const std::filesystem::path readOnly = gateway_.home() / "read-only";
  std::filesystem::create_directory(readOnly);
  // Owner read and execute without write lets the directory be entered but not written, for the
  // "cannot be written" case.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Terminal wrongPassword;
  wrongPassword.environment["DIALBRIDGE_PASSWORD"] = "wrong";
  Terminal rightPassword;
  rightPassword.environment["DIALBRIDGE_PASSWORD"] = "host123";
  Terminal fullDisk;
  // fullDisk makes writes to standard output fail, as the expected No space left on device lines
  // show.
  fullDisk.fullDisk = true;
  Terminal badVariable;
  badVariable.environment["DIALBRIDGE_GATEWAY"] = "ftp://gw";

  // Statuses by kind: 1 a refused call, 2 bad input, 4 an unusable home, 5 a refused login, 6 an
  // unknown conference or member, 7 one not running, 8 an answer without a result code, 9 nothing
  // found, 10 output that cannot be written.
  const struct {
    const char* name;
    std::vector<std::string> args;
    Terminal terminal;
    int status;
    // line is matched as a prefix of standard error; a line ending in a newline pins the whole
    // message.
    std::string line;  // the start of standard error
  } cases[] = {
      {"letters in a code", {"show", "80001x"}, {}, 2, "dialbridge-cli: CODE '80001x' is not a conference code"},
      {"a huge code is not echoed",
       {"show", std::string(10000, '7')},
       {},
       2,
       "dialbridge-cli: CODE is 10000 characters long; a conference code has at most 20 digits\n"},
      {"a '|' in a name", {"call", "80001", "A|B:13800138002"}, {}, 2, "dialbridge-cli: the name in 'A|B:13800138002'"},
      {"a ':' in a name", {"call", "80001", "A:B:13800138002"}, {}, 2, "dialbridge-cli: the name in 'A:B:13800138002'"},
      {"no such day", {"attendance", "80001", "--date", "2026-13-45"}, {}, 2, "dialbridge-cli: --date '2026-13-45'"},
      {"a bad gateway variable",
       {"show", "80001", "--home", gateway_.home().string()},
       badVariable,
       2,
       "dialbridge-cli: DIALBRIDGE_GATEWAY 'ftp://gw' is not an http:// or https:// address"},
      {"wrong password", {"login", "host"}, wrongPassword, 5, "dialbridge-cli: the gateway refused to log in as host"},
      {"unknown conference", {"show", "99999"}, {}, 6, "dialbridge-cli: the gateway refused to show 99999: result 010"},
      {"unknown member", {"kick", "80001", "U9999"}, {}, 6, "dialbridge-cli: the gateway refused to remove member"},
      {"not running", {"mute", "80003"}, {}, 7, "dialbridge-cli: the gateway refused to mute 80003: result 007"},
      {"watching what is not running", {"watch", "80003"}, {}, 7, "dialbridge-cli: the gateway refused to watch"},
      {"a number the gateway refuses", {"call", "80001", "abcdefghij"}, {}, 1, "dialbridge-cli: the gateway refused"},
      {"not a gateway",
       {"show", "80001", "--gateway", gateway_.url() + "/elsewhere"},
       {},
       8,
       "dialbridge-cli: the gateway's answer to show 80001 has no result code"},
      {"no ledger that day", {"attendance", "80001", "--date", "2001-01-01"}, {}, 9, "dialbridge-cli: no attendance"},
      {"no account", {"list"}, {}, 9, "dialbridge-cli: no host account"},
      {"no such home",
       {"show", "80001", "--home", (gateway_.home() / "typo").string()},
       {},
       9,
       "dialbridge-cli: no such home " + (gateway_.home() / "typo").string()},
      {"a home that cannot be made",
       {"login", "host", "--home", "/dev/null/home"},
       rightPassword,
       4,
       "dialbridge-cli: cannot create the app home /dev/null/home"},
      {"a home without write permission",
       {"login", "host", "--home", readOnly.string()},
       rightPassword,
       4,
       "dialbridge-cli: The password is right. Could not remember the account host: the app home " + readOnly.string() +
           " cannot be written (Permission denied)"},
      {"a full disk",
       {"mute", "80001"},
       fullDisk,
       10,
       "dialbridge-cli: could not write to standard output (No space left on device)\n"},
      {"a full disk after booking",
       {"book", "--account", "host", "--start", inAnHour(24), "--end", inAnHour(25)},
       fullDisk,
       10,
       "dialbridge-cli: could not write to standard output (No space left on device); the conference was booked:\n"
       "Booked conference "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Root ignores permission bits, so the read-only home case cannot fail when run as root and is
    // skipped.
    if (c.status == 4 && c.line.find("Permission") != std::string::npos && ::geteuid() == 0) {
      std::cout << "[ skipped  ] " << c.name << ": root writes anywhere\n";
      continue;
    }
    Outcome r = run(c.args, c.terminal);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, c.line.size()), c.line);
    // The size bound shows that the 10000-character code is reported by its length, never echoed
    // back.
    EXPECT_LT(r.err.size(), 600u);
  }
  // The failed show against a missing home must not have created it.
  EXPECT_FALSE(std::filesystem::exists(gateway_.home() / "typo"));
}

// With --json, before or after the command, an error is one JSON object whose result is the
// gateway's result code when it answered and null otherwise.
TEST_F(CliFailuresTest, WithJsonAnErrorIsOneObjectOnStandardError) {
  const struct {
    std::vector<std::string> args;
    Json result;
    int status;
  } cases[] = {
      {{"--json", "show", "80001x"}, nullptr, 2},
      {{"mute", "80003", "--json"}, "007", 7},
      {{"--json", "frobnicate"}, nullptr, 2},
      {{"--json", "list"}, nullptr, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    // A newline found only at the very end means exactly one line, ending in a newline; without
    // one, find gives npos and the check fails.
    ASSERT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    auto error = parseJson(r.err);
    ASSERT_TRUE(error && error->is_object()) << r.err;
    EXPECT_EQ((*error)["status"], c.status);
    EXPECT_EQ((*error)["result"], c.result);
    EXPECT_TRUE((*error)["error"].is_string());
  }
}

// The home is two levels below one that exists; each read-only command must exit 9 and leave even
// the first level uncreated.
TEST_F(CliFailuresTest, OnlyCommandsThatWriteCreateTheHome) {
  const std::filesystem::path home = gateway_.home() / "new" / "home";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"list", "--account", "host"},
                                                                                    {"show", "80001"},
                                                                                    {"whoami"},
                                                                                    {"attendance", "80001"},
                                                                                    {"logout"},
                                                                                    {"config", "get", "gateway"}}) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> line = args;
    line.insert(line.end(), {"--home", home.string()});
    EXPECT_EQ(run(line).status, 9);
    EXPECT_FALSE(std::filesystem::exists(gateway_.home() / "new"));
  }
  Terminal password;
  password.environment["DIALBRIDGE_PASSWORD"] = "host123";
  // Login creates every missing directory of the home, and the account it saves lets the following
  // list run without --account.
  EXPECT_EQ(run({"login", "host", "--home", home.string()}, password).status, 0);
  EXPECT_TRUE(std::filesystem::is_directory(home));
  EXPECT_EQ(run({"list", "--home", home.string()}).status, 0);
}

}  // namespace
}  // namespace dialbridge::cli::test
