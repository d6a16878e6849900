// The dialbridge-cli program in a child process: watch reports joins and leaves and ends
// cleanly on Ctrl-C (SIGINT) or with the conference, exit statuses, help, the man page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CliTestSupport.h"
#include "CommandSyntax.h"
#include "gateway/ConferenceTime.h"
#include "platform/Json.h"

// The child inherits the test's own environment through environ, so a setenv made before spawning
// reaches it.
extern char** environ;

namespace dialbridge::cli::test {
namespace {

// dialbridge-cli running as a child with its standard streams on pipes.
class Child {
 public:
  // Standard output goes to the file `output` when one is named (e.g. /dev/full).
  explicit Child(const std::vector<std::string>& args, const std::string& input = "", const std::string& output = "") {
    // For each pipe, index 0 is the read end and index 1 the write end.
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (output.empty()) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
      // Opened write-only without O_CREAT, so the file must already exist; /dev/full accepts the
      // open but fails every write with ENOSPC.
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // File actions run in order, so the pipe descriptors are closed only after the dup2 calls;
    // otherwise the child would keep the write ends open and the parent's reads would never reach
    // end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    // DIALBRIDGE_CLI is the program's path, used both as argv[0] and as the file to spawn.
    std::vector<std::string> argv{DIALBRIDGE_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The char pointers stay valid as long as argv does, which lasts past the posix_spawn call.
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, DIALBRIDGE_CLI, &actions, nullptr, pointers.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The whole input is written before in[1] is closed, so the child reads it and then sees end
    // of file on standard input.
    if (!input.empty()) {
      EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    ::close(in[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // A child that wait never reaped is killed and reaped here, so a failed test leaves no stray
  // process.
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }

  // The next line of standard output, or nothing after `seconds`.
  std::optional<std::string> line(double seconds = 10) {
    // A line already in outBuffer_ is returned before anything more is read; the deadline covers
    // the whole call, not each read.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (auto newline = outBuffer_.find('\n'); newline != std::string::npos) {
        std::string text = outBuffer_.substr(0, newline);
        outBuffer_.erase(0, newline + 1);
        return text;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      // A poll that times out or is interrupted goes round again, and the deadline check above
      // then ends the call.
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      ssize_t n = ::read(out_, buffer, sizeof buffer);
      // End of file or a read error ends the search; a last line without a newline stays in
      // outBuffer_ for rest().
      if (n <= 0) return std::nullopt;
      outBuffer_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Waits for the exit; the exit status, or -signal when a signal ended it.
  int wait(double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // Checks with WNOHANG every 10 ms; -1000 on timeout differs from every exit status and from
    // any -signal (a SIGKILL gives -9).
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1000;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Marks the child reaped so the destructor does not kill it.
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  // Reads until end of file, so it blocks until the child's end of the pipe is closed, normally
  // when the child exits.
  std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  // Includes what line() has already read but not yet handed out.
  std::string rest() { return outBuffer_ + drain(out_); }
  std::string errors() { return drain(err_); }
  void signal(int signal) { ::kill(pid_, signal); }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int out_ = -1;
  int err_ = -1;
  std::string outBuffer_;
};

class CliProgramTest : public ::testing::Test {
 protected:
  std::vector<std::string> with(std::vector<std::string> args) {
    args.insert(args.end(), {"--gateway", gateway_.url(), "--home", gateway_.home().string()});
    return args;
  }

  // The next watch event as JSON (skipping nothing: every line is one).
  Json event(Child& child, double seconds = 10) {
    auto text = child.line(seconds);
    if (!text) return Json();
    auto json = parseJson(*text);
    // A line that is not JSON is kept as a JSON string, so the failure message shows it as
    // printed.
    return json ? *json : Json(*text);
  }

  GatewayFixture gateway_;
};

TEST_F(CliProgramTest, WatchReportsJoinsLeavesAndRejoinsAndCtrlCEndsItCleanly) {
  Child watch(with({"watch", "80001", "--interval", "1", "--json"}));
  std::vector<std::string> present;
  // The watch first reports one present event for each member already there, in the gateway's
  // order.
  for (std::size_t i = 0; i < gateway_.present("80001").size(); ++i) {
    Json e = event(watch);
    ASSERT_EQ(e["event"], "present") << e.dump();
    present.push_back(e["member"]["userId"]);
  }
  EXPECT_EQ(present, gateway_.present("80001"));

  // Kicking a member who is not the chairperson should give a leave event whose member carries a
  // left time.
  sim::MemberRecord member = gateway_.participant("80001");
  gateway_.service().kickMember("80001", member.userId);
  Json left = event(watch);
  EXPECT_EQ(left["event"], "leave") << left.dump();
  EXPECT_EQ(left["member"]["userId"], member.userId);
  EXPECT_TRUE(left["member"]["left"].is_string());

  // The simulated callee arrives at once, so the join event follows without waiting for a ringing
  // phone.
  gateway_.service().callMembers("80001", "New Member:13800138077");
  Json joined = event(watch);
  EXPECT_EQ(joined["event"], "join") << joined.dump();
  EXPECT_EQ(joined["member"]["name"], "New Member");
  EXPECT_EQ(joined["member"]["telephone"], "13800138077");

  // Called back, a member keeps its userID: a rejoin.
  gateway_.service().callMembers("80001", member.userName + ":" + member.telephone);
  // Calling back the same name and phone keeps the member's userId, which the watch reports as a
  // rejoin rather than a join.
  Json back = event(watch);
  EXPECT_EQ(back["event"], "rejoin") << back.dump();
  EXPECT_EQ(back["member"]["userId"], member.userId);

  // Ctrl-C gives status 0, a closing message on standard error and nothing further on standard
  // output.
  watch.signal(SIGINT);
  EXPECT_EQ(watch.wait(), 0);
  EXPECT_NE(watch.errors().find("stopped watching 80001"), std::string::npos);
  EXPECT_EQ(watch.rest(), "");
}

TEST_F(CliProgramTest, WatchEndsWithTheConference) {
  Child watch(with({"watch", "80001", "--interval", "1"}));
  ASSERT_TRUE(watch.line());  // the first present member
  gateway_.service().endConference("80001");
  std::string rest;
  // Reads at most 20 lines, stopping at the first one that mentions "ended" or when a read times
  // out.
  for (int i = 0; i < 20; ++i) {
    auto text = watch.line();
    if (!text) break;
    rest += *text + "\n";
    if (text->find("ended") != std::string::npos) break;
  }
  EXPECT_EQ(watch.wait(), 0);
  // Without --json the lines are text, with the word padded to a column.
  EXPECT_NE(rest.find("ended   conference 80001"), std::string::npos) << rest;

  // The watch kept the attendance ledger: everyone it saw, each stay closed by the end.
  Child attendance(with({"attendance", "80001"}));
  EXPECT_EQ(attendance.wait(), 0) << attendance.errors();
  const std::string csv = attendance.rest();
  // rfind from position 0 tests that the CSV starts with this header, lines ended by CRLF.
  EXPECT_EQ(csv.rfind("name,phone,role,joined,left,minutes\r\n", 0), 0u) << csv;
  std::size_t rows = 0, open = 0;
  // Each CRLF with text after it starts a row; for "h\r\nA\r\n" (size 6) the first CRLF at 1
  // yields row "A", and the next at 4 stops the loop since 6 is not below 6.
  for (std::size_t at = csv.find("\r\n"); at + 2 < csv.size(); at = csv.find("\r\n", at + 2)) {
    ++rows;
    const std::string line = csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
    // Two commas in a row mean an empty field, counted as a stay that was never closed.
    if (line.find(",,") != std::string::npos) ++open;
  }
  EXPECT_GE(rows, gateway_.present("80001").size() + 1) << csv;
  EXPECT_EQ(open, 0u) << csv;

  // A date with nothing recorded gives 9; a date that cannot be read gives 2.
  Child noDay(with({"attendance", "80001", "--date", "2001-01-01"}));
  EXPECT_EQ(noDay.wait(), 9);
  Child badDay(with({"attendance", "80001", "--date", "yesterday"}));
  EXPECT_EQ(badDay.wait(), 2);
}

TEST_F(CliProgramTest, WatchOfAConferenceNotRunningIsRefused) {
  Child watch(with({"watch", "80003"}));
  // The gateway's result code shows in the message, and the status is 7.
  EXPECT_EQ(watch.wait(), 7);
  EXPECT_NE(watch.errors().find("result 007"), std::string::npos);
}

TEST_F(CliProgramTest, ExitStatuses) {
  {
    // No arguments at all print usage and give status 2.
    Child usage({});
    EXPECT_EQ(usage.wait(), 2);
    EXPECT_NE(usage.errors().find("Usage: dialbridge-cli"), std::string::npos);
  }
  {
    Child notRunning(with({"tone-on", "80003"}));
    EXPECT_EQ(notRunning.wait(), 7);
  }
  {
    // A number the gateway refuses gives status 1.
    Child refused(with({"call", "80001", "abcdefghij"}));
    EXPECT_EQ(refused.wait(), 1);
  }
  {
    // Built without with(), since the gateway must be a port that nothing listens on; that gives
    // status 3.
    Child unreachable({"list", "--account", "host", "--home", gateway_.home().string(), "--gateway",
                       "http://127.0.0.1:" + std::to_string(closedPort())});
    EXPECT_EQ(unreachable.wait(), 3);
  }
  {
    Child done(with({"mute", "80001"}));
    EXPECT_EQ(done.wait(), 0);
    // Standard output is checked in full, not only for a part.
    EXPECT_EQ(done.rest(), "Conference 80001 is muted.\n");
  }
}

TEST_F(CliProgramTest, LoginReadsThePasswordFromStandardInput) {
  // "-" reads the password from standard input, here "host123" with its newline.
  Child login(with({"login", "host", "--password-file", "-"}), "host123\n");
  EXPECT_EQ(login.wait(), 0);
  EXPECT_NE(login.rest().find("Logged in as host"), std::string::npos);
}

TEST_F(CliProgramTest, HelpForEveryCommand) {
  // Help needs no gateway or home; its output must start with the usage line for that command.
  for (const CommandSyntax& command : commandTable()) {
    SCOPED_TRACE(std::string(command.name));
    Child help({std::string(command.name), "--help"});
    EXPECT_EQ(help.wait(), 0);
    EXPECT_EQ(help.rest().rfind("Usage: dialbridge-cli " + std::string(command.name), 0), 0u);
  }
}

TEST_F(CliProgramTest, AFullDiskEndsTheCommandAndWhatWasBookedIsNotLost) {
  // A start tomorrow on a whole minute: with time 1000000, adding 86400 gives 1086400, divided by
  // 60 gives 18106, and times 60 gives 1086360.
  const double start = std::floor((std::time(nullptr) + 24 * 3600) / 60) * 60;
  Child book(with({"book", "--account", "host", "--start", ConferenceTime::toLocal(start), "--end",
                   ConferenceTime::toLocal(start + 3600)}),
             "", "/dev/full");
  // Status 10 for a failed write to standard output; the error comes first, then the booking's
  // code and chairperson details follow on standard error.
  EXPECT_EQ(book.wait(), 10);
  const std::string err = book.errors();
  EXPECT_EQ(err.rfind("dialbridge-cli: could not write to standard output (No space left on device)", 0), 0u) << err;
  EXPECT_NE(err.find("Booked conference "), std::string::npos) << err;
  EXPECT_NE(err.find("chairperson"), std::string::npos) << err;

  // A watch does not poll on into nothing.
  Child watch(with({"watch", "80001", "--interval", "1", "--json"}), "", "/dev/full");
  // The watch stops with status 10 at the failed write instead of polling on.
  EXPECT_EQ(watch.wait(), 10);
  EXPECT_NE(watch.errors().find("could not write to standard output"), std::string::npos);
  // Its first poll went into the ledger, which attendance cannot write out either.
  Child attendance(with({"attendance", "80001", "--json"}), "", "/dev/full");
  // Attendance fails the same way when it cannot write the ledger out.
  EXPECT_EQ(attendance.wait(), 10);
}

TEST_F(CliProgramTest, ADefaultHomeThatIsNotThereIsNotMadeByAReadingCommand) {
  const std::filesystem::path nowhere = gateway_.home() / "nonexistent" / "x";
  // HOME and XDG_DATA_HOME are saved to restore afterwards; XDG_DATA_HOME is unset so the default
  // home is derived from HOME, as the expected message shows.
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string savedData = oldData ? oldData : "";
  ::setenv("HOME", nowhere.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  // No --home, so the program looks for its default home under the missing HOME.
  Child list({"list", "--account", "host", "--gateway", gateway_.url()});
  const int status = list.wait();
  ::setenv("HOME", savedHome.c_str(), 1);
  if (oldData) ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  EXPECT_EQ(status, 9);
  EXPECT_NE(list.errors().find("no such home " + (nowhere / ".local/share/dialbridge").string()), std::string::npos);
  // Not even the first missing folder was made.
  EXPECT_FALSE(std::filesystem::exists(gateway_.home() / "nonexistent"));
}

TEST_F(CliProgramTest, WatchWaitsForABookedConferenceToStart) {
  // The start is rounded up to a whole second on the gateway's clock and lies two seconds ahead.
  const double start = std::ceil(gateway_.service().now()) + 2;
  sim::ConferenceSummary booked;
  ASSERT_TRUE(
      gateway_.service()
          .book("host", ConferenceTime::toShanghai(start), ConferenceTime::toShanghai(start + 3600), "", "0", booked)
          .ok());
  Child watch(with({"watch", booked.conferenceId, "--interval", "1", "--wait"}));
  // 4.5 seconds leaves time for the two-second wait and one-second polls to see the conference
  // start before Ctrl-C.
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  watch.signal(SIGINT);
  EXPECT_EQ(watch.wait(), 0);
  const std::string err = watch.errors();
  EXPECT_NE(err.find("waiting for conference " + booked.conferenceId + " to start"), std::string::npos) << err;
  EXPECT_NE(err.find("watching " + booked.conferenceId), std::string::npos) << err;
}

// Runs a shell command line; what it printed.
std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(CliCompletion, BashCompletesCommandsThroughTheProgram) {
  // The test is skipped where bash is not on the path.
  if (capture("command -v bash").empty()) GTEST_SKIP() << "no bash";
  const std::string script = DIALBRIDGE_CLI_BASH_COMPLETION;
  // The script path and program path reach bash as $1 and $2, with _ as $0; the completion
  // function runs on words (program, "mu") at index 1, and each reply is printed in angle
  // brackets.
  const std::string out = capture(
      "bash --norc --noprofile -c 'source \"$1\" && complete -p dialbridge-cli && "
      "COMP_WORDS=(\"$2\" mu) COMP_CWORD=1 && _dialbridge_cli && printf \"<%s>\\n\" \"${COMPREPLY[@]}\"' _ '" +
      script + "' '" + DIALBRIDGE_CLI + "'");
  EXPECT_EQ(out, "complete -F _dialbridge_cli dialbridge-cli\n<mute>\n");
}

TEST(CliManPage, NamesEveryCommand) {
  std::string path = DIALBRIDGE_CLI_MAN;
  // An empty path means the man page was not built.
  if (path.empty()) GTEST_SKIP() << "built without help2man";
  std::ifstream file(path);
  ASSERT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  const std::string page = text.str();
  EXPECT_NE(page.find(".TH DIALBRIDGE-CLI"), std::string::npos);
  EXPECT_NE(page.find(".SH SYNOPSIS"), std::string::npos);
  for (const char* section : {"Exit status", "ENVIRONMENT", "EXAMPLES"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  for (const CommandSyntax& command : commandTable()) {
    std::string name(command.name);
    std::string escaped;
    // Man pages write hyphens as \-, so either form is accepted; "tone-on" would also match as
    // "tone\-on".
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_TRUE(page.find(name) != std::string::npos || page.find(escaped) != std::string::npos) << name;
  }
}

}  // namespace
}  // namespace dialbridge::cli::test
