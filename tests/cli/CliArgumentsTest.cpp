// dialbridge-cli's argument parsing on a table of good and bad command lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliArguments.h"

namespace dialbridge::cli {
namespace {

// Splits a command line into arguments roughly as a shell would. A double quote toggles a quoted
// span and is dropped, a space outside quotes ends a word, and every other character, newline
// included, is kept. For example, `book --start "2030-03-02 09:30"` gives three words, the last
// holding a space.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Marking a word as started on a quote lets `""` become one empty argument, which the bad
      // lines for mute and kick with "" rely on.
      any = true;
    } else if (c == ' ' && !quoted) {
      // Only a started word is pushed, so runs of spaces give no empty arguments.
      if (any) out.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  // The last word has no space after it and is pushed here.
  if (any) out.push_back(word);
  return out;
}

// What an invocation holds, in one comparable line:
// "watch [80001] --interval=10s gateway=http://x json" and so on.
std::string describe(const Invocation& inv) {
  std::ostringstream out;
  if (inv.help) out << "help ";
  if (inv.version) out << "version ";
  // With no command the line shows "-", so "--help" reads "help - []".
  out << (inv.command ? std::string(inv.command->name) : "-") << " [";
  for (std::size_t i = 0; i < inv.positionals.size(); ++i) out << (i ? " " : "") << inv.positionals[i];
  out << "]";
  // The expected lines list options by name, --end before --start, whatever order they were typed
  // in. An option given more than once, such as --email, shows each of its values in turn.
  for (const auto& [name, values] : inv.options) {
    // A flag without a value prints as its bare name, e.g. "--record".
    for (const auto& value : values) out << " " << name << (value.empty() ? "" : "=" + value);
  }
  // Global settings print without dashes after the command's options. A table line therefore shows
  // whether "--json" or "--gateway" went to the globals or to the command, wherever it was typed.
  if (!inv.global.gateway.empty()) out << " gateway=" << inv.global.gateway;
  if (inv.global.embedded) out << " embedded";
  if (!inv.global.home.empty()) out << " home=" << inv.global.home;
  if (inv.global.json) out << " json";
  if (inv.global.verbose) out << " verbose";
  // A timeout of zero counts as unset; a set one prints as the stream formats it, so 2.5 prints as
  // "2.5".
  if (inv.global.timeout > 0) out << " timeout=" << inv.global.timeout;
  return out.str();
}

struct Good {
  const char* line;
  const char* parsed;
};

TEST(CliArguments, GoodLines) {
  // The table pins these points: a quoted value keeps its inner spaces, and a code loses
  // surrounding white space. "--" turns a dash-led number into an argument, and every help form
  // becomes the help flag plus the named command, if there is one.
  const std::vector<Good> table = {
      {"login host", "login [host]"},
      {"login host --password-file /tmp/pw --remember-password",
       "login [host] --password-file=/tmp/pw --remember-password"},
      {"list", "list []"},
      {"list --booked --json", "list [] --booked json"},
      {"--json list --account=host2", "list [] --account=host2 json"},
      {"show 80001 --gateway http://gw.example.com:8080", "show [80001] gateway=http://gw.example.com:8080"},
      {"--embedded --verbose show 80001", "show [80001] embedded verbose"},
      {"watch 80001", "watch [80001]"},
      {"watch 80001 --interval 10s", "watch [80001] --interval=10s"},
      {"book --start \"2030-03-02 09:30\" --end \"2030-03-02 10:30\"",
       "book [] --end=2030-03-02 10:30 --start=2030-03-02 09:30"},
      {"book --start=\"2030-03-02 09:30\" --end \"2030-03-02 10:30\" --welcome \"Hello all\" --record --account host",
       "book [] --account=host --end=2030-03-02 10:30 --record --start=2030-03-02 09:30 --welcome=Hello all"},
      {"call 80001 13800138002", "call [80001 13800138002]"},
      {"call 80001 13800138002 \"Emma:+442079460958\" 13900139013",
       "call [80001 13800138002 Emma:+442079460958 13900139013]"},
      {"kick 80001 1003", "kick [80001 1003]"},
      {"talk 80001 1003", "talk [80001 1003]"},
      {"listen 80001 1003", "listen [80001 1003]"},
      {"nonvote 80001 1003", "nonvote [80001 1003]"},
      {"lock 80001", "lock [80001]"},
      {"unlock 80001", "unlock [80001]"},
      {"mute 80001", "mute [80001]"},
      {"unmute 80001", "unmute [80001]"},
      {"record 80001", "record [80001]"},
      {"stop-record 80001", "stop-record [80001]"},
      {"tone-on 80001", "tone-on [80001]"},
      {"tone-off 80001", "tone-off [80001]"},
      {"end 80001 --home /tmp/h", "end [80001] home=/tmp/h"},
      {"invite 80003 --email a@example.com --email b@example.com,c@example.com --start \"2030-03-02 09:30\"",
       "invite [80003] --email=a@example.com --email=b@example.com,c@example.com --start=2030-03-02 09:30"},
      {"invite 80003 --email a@example.com --start \"2030-03-02 09:30\" --role listen --topic Weekly --organizer Li "
       "--access 4008190000",
       "invite [80003] --access=4008190000 --email=a@example.com --organizer=Li --role=listen "
       "--start=2030-03-02 09:30 --topic=Weekly"},
      {"contacts --account host", "contacts [] --account=host"},
      {"contacts --code 80001 --json", "contacts [] --code=80001 json"},
      // A code from $(...) or a spreadsheet cell keeps no surrounding white space.
      {"show \" 80001\n\"", "show [80001]"},
      {"contacts --code \"80001 \"", "contacts [] --code=80001"},
      {"show 80001 --timeout 2.5", "show [80001] timeout=2.5"},
      {"watch 80001 --wait", "watch [80001] --wait"},
      {"whoami", "whoami []"},
      {"logout", "logout []"},
      {"logout host2", "logout [host2]"},
      {"config set gateway http://gw:8080", "config [set gateway http://gw:8080]"},
      {"config get gateway", "config [get gateway]"},
      // "--" ends the options: a number that starts with a dash is an argument.
      {"call 80001 -- -13800138002", "call [80001 -13800138002]"},
      {"--help", "help - []"},
      {"-h", "help - []"},
      {"help", "help - []"},
      {"help watch", "help watch []"},
      {"watch --help", "help watch []"},
      {"book -h", "help book []"},
      {"--version", "version - []"},
  };
  for (const Good& g : table) {
    SCOPED_TRACE(g.line);
    ParseResult result = parseArguments(words(g.line));
    // Asserted so that a failed parse stops this line with the parser's error instead of
    // dereferencing an empty invocation.
    ASSERT_TRUE(result.invocation) << result.error;
    EXPECT_EQ(describe(*result.invocation), g.parsed);
  }
}

struct Bad {
  const char* line;
  const char* error;
  const char* usageOf;  // the command whose usage line is shown; "" for the program's
};

TEST(CliArguments, BadLines) {
  // A near-miss command or option name gets a "did you mean" suggestion, while a far one such as
  // "zzzzzz" gets none. Once the command is known, the result names it even on failure, so its
  // usage line can be shown. Errors met before a command is read, or inside help, name none.
  const std::vector<Bad> table = {
      {"", "no command given", ""},
      {"frobnicate", "unknown command 'frobnicate'", ""},
      {"--json", "no command given", ""},
      {"show", "missing CODE", "show"},
      {"show 80001 80002", "unexpected argument '80002'", "show"},
      {"kick 80001", "missing USERID", "kick"},
      {"call 80001", "missing NUMBER", "call"},
      {"login", "missing ACCOUNT", "login"},
      {"login host secret", "unexpected argument 'secret'", "login"},
      {"login host --password secret", "unknown option --password for 'login'; did you mean '--password-file'?",
       "login"},
      {"shwo 80001", "unknown command 'shwo'; did you mean 'show'?", ""},
      {"mue 80001", "unknown command 'mue'; did you mean 'mute'?", ""},
      {"show 80001 --jsn", "unknown option --jsn for 'show'; did you mean '--json'?", "show"},
      {"--gatway http://a show 80001", "unknown option --gatway; did you mean '--gateway'?", ""},
      {"watch 80001 --intervall 5", "unknown option --intervall for 'watch'; did you mean '--interval'?", "watch"},
      {"zzzzzz 80001", "unknown command 'zzzzzz'", ""},
      {"show 8000a", "CODE '8000a' is not a conference code: give its digits only, e.g. 80001", "show"},
      {"mute \"80 001\"", "CODE '80 001' is not a conference code: give its digits only, e.g. 80001", "mute"},
      {"watch 123456789012345678901", "CODE is 21 characters long; a conference code has at most 20 digits", "watch"},
      {"contacts --code host", "--code 'host' is not a conference code: give its digits only, e.g. 80001", "contacts"},
      {"show 80001 --timeout 0", "--timeout '0' is not a number of seconds between 0 and 600", "show"},
      {"show 80001 --timeout 5min", "--timeout '5min' is not a number of seconds between 0 and 600", "show"},
      {"config set", "missing KEY", "config"},
      {"logout a b", "unexpected argument 'b'", "logout"},
      {"show 80001 --booked", "unknown option --booked for 'show'", "show"},
      {"-x", "unknown option -x", ""},
      {"watch 80001 --interval", "--interval needs a value (DURATION)", "watch"},
      {"watch 80001 --interval=", "--interval needs a value", "watch"},
      {"list --booked=yes", "--booked takes no value", "list"},
      {"list --json=1", "--json takes no value", "list"},
      {"book --end \"2030-03-02 10:30\"", "--start is required", "book"},
      {"book --start \"2030-03-02 09:30\"", "--end is required", "book"},
      {"book --start a --start b --end c", "--start is given twice", "book"},
      {"list --booked --booked", "--booked is given twice", "list"},
      {"invite 80003 --start \"2030-03-02 09:30\"", "--email is required", "invite"},
      {"mute 80001 --gateway ftp://gw", "--gateway needs an http:// or https:// address, not 'ftp://gw'", "mute"},
      {"mute 80001 --gateway http://a --gateway http://b", "--gateway is given twice", "mute"},
      {"mute 80001 --embedded --gateway http://a", "--embedded and --gateway exclude each other", "mute"},
      {"mute 80001 --home", "--home needs a value (DIR)", "mute"},
      {"mute \"\"", "CODE is empty: give the conference's digits, e.g. 80001", "mute"},
      {"kick 80001 \"\"", "an empty argument", "kick"},
      {"help watch show", "'help' takes at most one command name", ""},
      {"help frobnicate", "unknown command 'frobnicate'", ""},
  };
  for (const Bad& b : table) {
    SCOPED_TRACE(b.line);
    ParseResult result = parseArguments(words(b.line));
    // Any error leaves no invocation, so a caller never runs a half-parsed line.
    EXPECT_FALSE(result.invocation);
    EXPECT_EQ(result.error, b.error);
    // A missing command compares as "", which matches the table's marker for the program's own
    // usage.
    EXPECT_EQ(result.command ? std::string(result.command->name) : "", b.usageOf);
  }
}

// For each command in the table, its help text begins with its usage line and shows an example
// starting with the command. The command must also have a summary and a description, and the
// program help must list it indented by two spaces.
TEST(CliArguments, EveryCommandHasHelpAndAUsageLine) {
  for (const CommandSyntax& command : commandTable()) {
    SCOPED_TRACE(std::string(command.name));
    std::string help = commandHelp(command);
    // rfind from position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(help.rfind(usageLine(&command), 0), 0u);
    EXPECT_FALSE(command.summary.empty());
    EXPECT_FALSE(command.description.empty());
    EXPECT_NE(help.find("Example:\n  dialbridge-cli " + std::string(command.name)), std::string::npos);
    EXPECT_NE(programHelp().find("  " + std::string(command.name)), std::string::npos);
  }
  // book's usage shows its required options before "[options]", while kick puts "[options]" before
  // its arguments.
  EXPECT_EQ(usageLine(findCommand("book")),
            "Usage: dialbridge-cli book --start \"YYYY-MM-DD HH:MM\" --end \"YYYY-MM-DD HH:MM\" [options]");
  EXPECT_EQ(usageLine(findCommand("kick")), "Usage: dialbridge-cli kick [options] CODE USERID");
}

}  // namespace
}  // namespace dialbridge::cli
