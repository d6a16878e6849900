// The subcommands of dialbridge-cli: arguments, options and help texts.
#include "CommandSyntax.h"

namespace dialbridge::cli {

namespace {

// Shared by 'list' and 'book', so both show the same --account help; 'contacts' declares its own
// --account with a different meaning (whose contacts to list), so changing this text leaves that
// one as it is.
constexpr OptionSyntax kAccount{"--account", Arity::kValue, "ACCOUNT",
                                "host account (default: the account of the last login)"};

// Builds the table once for commandTable(), in the order the entries stand here. Each entry is
// brace-initialised in the member order name, positionals, options, summary, description, example,
// which the two helper lambdas below keep too. A positional written in brackets, as "[ACCOUNT]" or
// "[VALUE]", is kept as that text.
std::vector<CommandSyntax> makeTable() {
  // Builds the three member-mode commands talk, listen and nonvote. They share the positionals
  // CODE and USERID, take no options and have one description, so they differ only in name,
  // summary and example.
  auto memberMode = [](std::string_view name, std::string_view summary, std::string_view example) {
    // The description is fixed here and not taken from the caller, so all three commands describe
    // themselves as sending ControlMember.
    return CommandSyntax{
        name,   {"CODE", "USERID"}, {}, summary, "Sends ControlMember for the member with that userId (see 'show').",
        example};
  };
  // Builds the commands that flip one conference-wide switch: lock, unlock, mute, unmute, record,
  // stop-record, tone-on and tone-off. Each takes the conference CODE alone and no options. The
  // caller passes the description naming the request and the word it sends, e.g. "Sends
  // LockConference \"lock\".".
  auto conferenceSwitch = [](std::string_view name, std::string_view summary, std::string_view description,
                             std::string_view example) {
    // The empty braces give no options, so these commands accept only the global options.
    return CommandSyntax{name, {"CODE"}, {}, summary, description, example};
  };
  // The options of book's --start and --end and invite's --email and --start carry a trailing true
  // in the option syntax's fifth member; no other option sets it. Names must stay distinct,
  // because findCommand returns the first entry whose name matches and would hide any later one.
  // "record" as a command and book's "--record" flag are unrelated entries.
  std::vector<CommandSyntax> table = {
      {"login",
       {"ACCOUNT"},
       {{"--password-file", Arity::kValue, "FILE", "read the password from FILE ('-' for standard input)"},
        {"--remember-password", Arity::kFlag, "",
         "keep the password with the remembered account, as the app's "
         "\"remember password\" does"}},
       "check a host account's password and remember the account",
       "Sends LoginAuthen. When the gateway accepts the password for a host account, the account is "
       "remembered first in the list the app's host login offers, and later commands use it as their "
       "default --account. The password comes from --password-file, else from the environment variable "
       "DIALBRIDGE_PASSWORD, else from a prompt on the terminal without echo; never from an argument.",
       "dialbridge-cli login host --password-file ~/.config/dialbridge/host.pw"},
      {"list",
       {},
       {{"--booked", Arity::kFlag, "", "the booked conferences that have not started (default: the running ones)"},
        kAccount},
       "list the account's running (or booked) conferences",
       "Sends QueryConfList with status 1 (running) or, with --booked, status 0 (booked, not started). "
       "Times are shown in this machine's time zone.",
       "dialbridge-cli list --booked"},
      {"show",
       {"CODE"},
       {},
       "show a conference's state and its members",
       "Sends QueryConfRealtimeInfo and shows the lock, mute, recording and prompt-tone states, the "
       "members in the call and those who left, ordered as the app's live screen orders them: "
       "chairpersons first, then by joining time (earliest first) or leaving time (latest first).",
       "dialbridge-cli show 80001"},
      {"watch",
       {"CODE"},
       {{"--interval", Arity::kValue, "DURATION",
         "seconds between polls, e.g. 5s or 10 (default: the app's refresh setting, 5s)"},
        {"--wait", Arity::kFlag, "",
         "when the conference has not started yet, wait for its start instead of failing with status 7"}},
       "follow a conference: one line per join and leave",
       "Polls QueryConfRealtimeInfo like the app's live screen and prints who is there at the start, "
       "then one line for each member who joins, rejoins, leaves or changes name, until the "
       "conference ends or Ctrl-C (which ends it cleanly, exit status 0). A poll that fails is "
       "reported once on standard error and polling goes on; a result that cannot be written to "
       "standard output ends the watch (status 10). Every poll also goes into the "
       "conference's attendance ledger in the app home, as the app's live screen does (unless the "
       "app's attendance ledger setting is off); see 'attendance'.",
       "dialbridge-cli watch 80001 --interval 10s --json >> attendance.jsonl"},
      {"attendance",
       {"CODE"},
       {{"--date", Arity::kValue, "YYYY-MM-DD", "the day of the ledger (default: today, in this machine's zone)"}},
       "print who attended a conference, as CSV or JSON lines",
       "Reads the conference's attendance ledger of that day, written by the app's live screen and by "
       "'watch', and prints one CSV row per stay (RFC 4180, UTF-8, header row): name, phone, role, "
       "joined, left (empty while still in the call), minutes; times in this machine's time zone. A "
       "stay still open counts up to the last poll of the ledger. With --json, one JSON object per "
       "stay and line. Needs no gateway.",
       "dialbridge-cli attendance 80001 --date 2026-03-02 > attendance.csv"},
      {"summary",
       {"CODE"},
       {{"--date", Arity::kValue, "YYYY-MM-DD", "the day of the ledger (default: today, in this machine's zone)"}},
       "sum up a conference after the call: duration, peak, who stayed longest, who came late",
       "Reads the conference's attendance ledger of that day (see 'attendance') and prints the figures of "
       "its last run: the duration, the most people in the call at once and when, how many joined, the "
       "total person-minutes, who stayed longest and who joined more than five minutes after the start. "
       "A conference still running is summed up to the last poll of the ledger. Needs no gateway.",
       "dialbridge-cli summary 80001 --date 2026-03-02 --json"},
      {"join",
       {"LINK-OR-CODE"},
       {{"--phone", Arity::kValue, "NUMBER", "the phone to call (default: the number bound in the app)"}},
       "have the gateway call your phone into a conference",
       "Sends OutboundNotify, as the app's call-back does. LINK-OR-CODE is a conference's dial link as the "
       "app's notices copy it (tel:ACCESS,,CODE#, percent-encoded or not) or the conference code alone; a "
       "link's access number is sent with the request, else the app's. Any other telephone number is "
       "refused (status 2): this program joins conferences only. The conference must be running.",
       "dialbridge-cli join 'tel:4008190000,,80001%23'"},
      {"book",
       {},
       {{"--start", Arity::kValue, "\"YYYY-MM-DD HH:MM\"", "start, in this machine's time zone", true},
        {"--end", Arity::kValue, "\"YYYY-MM-DD HH:MM\"", "end, in this machine's time zone", true},
        {"--welcome", Arity::kValue, "TEXT", "welcome text played to members"},
        {"--record", Arity::kFlag, "", "record the conference"},
        {"--repeat", Arity::kValue, "RULE", "book a series: daily, weekdays, weekly, biweekly or monthly"},
        {"--count", Arity::kValue, "N", "with --repeat: this many conferences, 2 to 52"},
        {"--until", Arity::kValue, "YYYY-MM-DD", "with --repeat: every one starting on or before that day"},
        {"--occurrences", Arity::kValue, "LIST",
         "with --repeat: book only these places of the series, e.g. 3,5-7 (to finish a series)"},
        kAccount},
       "book a conference (or a series) and print its number and passwords",
       "Sends OrderConf. The times are read in this machine's time zone and sent in Asia/Shanghai time, "
       "as the gateway expects. As in the app, the start must lie in the future and the conference must "
       "last more than 15 minutes. When the booking is made but its result cannot be written to "
       "standard output, the conference's number and passwords go to standard error (status 10). "
       "With --repeat, one conference is booked per day, weekday (Monday to Friday), week, two weeks or "
       "month, each with its own OrderConf and so its own number and passwords, one after another; each "
       "keeps the first one's start time on this machine's clock (across a daylight-saving change), and "
       "monthly ones from the 29th to the 31st fall on the last day of shorter months. A refused "
       "conference does not stop the rest; no answer does. When any was not booked the table still "
       "lists those that were, the status is that of the first failure, and the message names the "
       "--occurrences LIST that books only the rest, so a rerun books none twice.",
       "dialbridge-cli book --start \"2030-03-02 09:30\" --end \"2030-03-02 10:30\" --welcome \"Weekly\" --repeat "
       "weekly "
       "--count 10"},
      {"call",
       {"CODE", "NUMBER..."},
       {},
       "call numbers into a running conference",
       "Each NUMBER is a telephone number (more than 7 characters) or NAME:NUMBER; brackets in numbers "
       "are dropped, and a NAME may hold neither ':' nor '|'. Checks first that the conference runs and is not locked, "
       "then sends one CallMember "
       "for all of them.",
       "dialbridge-cli call 80001 13800138002 \"Emma Wilson:+442079460958\""},
      {"kick",
       {"CODE", "USERID"},
       {},
       "remove a member from the conference",
       "Sends KickMember for the member with that userId (see 'show').",
       "dialbridge-cli kick 80001 U1003"},
      memberMode("talk", "let a member talk", "dialbridge-cli talk 80001 U1003"),
      memberMode("listen", "make a member listen only", "dialbridge-cli listen 80001 U1003"),
      memberMode("nonvote", "make a member a non-voting participant", "dialbridge-cli nonvote 80001 U1003"),
      conferenceSwitch("lock", "lock the conference: nobody more may join", "Sends LockConference \"lock\".",
                       "dialbridge-cli lock 80001"),
      conferenceSwitch("unlock", "unlock the conference", "Sends LockConference \"unlock\".",
                       "dialbridge-cli unlock 80001"),
      conferenceSwitch("mute", "mute everyone but the chairpersons", "Sends MuteConference \"mute\".",
                       "dialbridge-cli mute 80001"),
      conferenceSwitch("unmute", "give the muted members their voice back", "Sends MuteConference \"nomute\".",
                       "dialbridge-cli unmute 80001"),
      conferenceSwitch("record", "start recording", "Sends RecordConference \"start\".", "dialbridge-cli record 80001"),
      conferenceSwitch("stop-record", "stop recording", "Sends RecordConference \"end\".",
                       "dialbridge-cli stop-record 80001"),
      conferenceSwitch("tone-on", "switch the prompt tone on", "Sends PromptSwitch \"start\".",
                       "dialbridge-cli tone-on 80001"),
      conferenceSwitch("tone-off", "switch the prompt tone off", "Sends PromptSwitch \"end\".",
                       "dialbridge-cli tone-off 80001"),
      {"end",
       {"CODE"},
       {},
       "end the conference for everyone",
       "Sends EndConference. Nothing asks first.",
       "dialbridge-cli end 80001"},
      {"invite",
       {"CODE"},
       {{"--email", Arity::kRepeated, "ADDR", "recipient; repeat it, or separate addresses with commas", true},
        {"--start", Arity::kValue, "\"YYYY-MM-DD HH:MM\"",
         "start named in the invitation, in this machine's "
         "time zone",
         true},
        {"--role", Arity::kValue, "ROLE", "whose password the mail carries: host, general (default) or listen"},
        {"--topic", Arity::kValue, "TEXT", "subject of the mail"},
        {"--organizer", Arity::kValue, "NAME", "organizer named in the mail"},
        {"--access", Arity::kValue, "NUMBER", "dial-in access number (default: the app's access number)"}},
       "have the gateway e-mail an invitation",
       "Sends SendNotifyEmail: the gateway mails each address the conference number, the start, the access "
       "number and the password of the role. The start must lie in the future.",
       "dialbridge-cli invite 80003 --email li.na@example.com --email emma.wilson@example.com "
       "--start \"2030-03-02 09:30\" --topic \"Weekly call\" --organizer \"Zhang Wei\""},
      {"whoami",
       {},
       {},
       "show the remembered account, the gateway and the home in use",
       "Reads the app home: the account later commands use by default (the last login), whether its "
       "password is remembered, the other remembered accounts, the gateway address and where it comes "
       "from. Sends nothing.",
       "dialbridge-cli whoami --json"},
      {"logout",
       {"[ACCOUNT]"},
       {},
       "forget a remembered account and its password",
       "Removes the account (default: the last login) from the accounts the app's host login offers, "
       "with its remembered password. The next account in the list becomes the default.",
       "dialbridge-cli logout host"},
      {"config",
       {"ACTION", "KEY", "[VALUE]"},
       {},
       "get, set or unset a setting of the command line",
       "ACTION is get, set or unset; KEY is gateway, the gateway address used when neither --gateway "
       "nor the environment variable DIALBRIDGE_GATEWAY gives one. Kept in the app home's settings.",
       "dialbridge-cli config set gateway https://gw.example.com:8443"},
      {"contacts",
       {},
       {{"--account", Arity::kValue, "ACCOUNT", "the contacts the gateway keeps for this host account"},
        {"--code", Arity::kValue, "CODE", "the contacts the gateway keeps for this conference code"}},
       "list the contacts the gateway keeps for an account or a code",
       "Sends QueryAccountContacts (--account) or QueryConfContacts (--code); give exactly one.",
       "dialbridge-cli contacts --account host --json"},
  };
  // Returned by value; commandTable() moves it into its static copy once.
  return table;
}

}  // namespace

// A function-local static is built on the first call and kept for the program's lifetime, and C++
// makes that first initialisation thread-safe. The pointers handed out by findCommand point into
// this vector, so Invocation::command and ParseResult::command stay valid until exit. Code that
// held such a pointer would break if the table were ever rebuilt or appended to.
const std::vector<CommandSyntax>& commandTable() {
  // Only the first call runs makeTable(); later calls return the same vector.
  static const std::vector<CommandSyntax> table = makeTable();
  return table;
}

// The options every subcommand accepts, which the parser lets stand anywhere on the line, together
// with their help texts. --help and --version are listed here so they appear in the help, although
// the parser records them in Invocation's own help and version flags rather than in GlobalOptions.
// The stated defaults must match what the commands do: the 20 in --timeout is the fallback
// GlobalOptions::timeout names when it is 0.
const std::vector<OptionSyntax>& globalOptions() {
  // The order here is the order the entries have in the returned vector.
  static const std::vector<OptionSyntax> options = {
      {"--gateway", Arity::kValue, "URL",
       "the gateway's base address, e.g. http://gw.example.com:8080 (default: $DIALBRIDGE_GATEWAY, else the "
       "one saved with 'config set gateway', else the app's)"},
      {"--embedded", Arity::kFlag, "", "start the stand-in gateway with its demo data inside this process"},
      {"--home", Arity::kValue, "DIR", "the app home to use (default: the app's, ~/.local/share/dialbridge)"},
      {"--timeout", Arity::kValue, "SECONDS", "how long to wait for each answer of the gateway (default: 20)"},
      {"--json", Arity::kFlag, "",
       "print each result as one JSON object on a line, and an error as one JSON object on standard error"},
      {"--verbose", Arity::kFlag, "", "write the debug log (every request and reply) to standard error"},
      {"--help", Arity::kFlag, "", "explain the program, or the command it follows"},
      {"--version", Arity::kFlag, "", "print the version"},
  };
  // Same lifetime as commandTable(): a reference to a static built on the first call.
  return options;
}

// Looks up a subcommand by its exact, case-sensitive name, e.g. "stop-record" finds that entry but
// "Stop-Record" or "stop" gives nullptr.
const CommandSyntax* findCommand(std::string_view name) {
  // A linear scan over the table's 27 entries in table order.
  for (const CommandSyntax& syntax : commandTable()) {
    // The address is of the element inside the static table, not of a copy, which is why it
    // outlives this call.
    if (syntax.name == name) return &syntax;
  }
  // An unknown name, or an empty one, gives nullptr; the caller turns that into a usage error.
  return nullptr;
}

}  // namespace dialbridge::cli
