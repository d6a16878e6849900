/*
 * Turns dialbridge-cli's argument vector into an Invocation and builds the program's help texts
 * from the same command and option tables. parseArguments works in two passes. The first separates
 * words from options, deciding whether an option consumes the next argument by looking it up in
 * the global table or in the first word's command. The second, once the command is known, applies
 * the collected options, then checks positionals, conference codes and required options. Each
 * failure returns a ParseResult carrying the message, the command when known (for the usage line),
 * and a "did you mean" hint chosen by edit distance.
 */
#include "CliArguments.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "CliResult.h"
#include "TextTable.h"
#include "conference/DialLink.h"

namespace dialbridge::cli {

namespace {

constexpr char kProgram[] = "dialbridge-cli";
// Longer codes are refused by checkCode, with their length in the message.
constexpr std::size_t kMaxCodeDigits = 20;  // conference codes are a handful of digits
// Inclusive upper bound for --timeout; zero and negative values are refused as well.
constexpr double kMaxTimeout = 600;         // seconds

// The number of single-character edits (a swap of neighbours counting as one) between two words.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // Optimal-string-alignment table: d[i][j] is the distance between the first i characters of a
  // and the first j of b. Row 0 and column 0 count pure insertions or deletions.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Swapping two neighbours costs one, so "shwo" is one edit from "show" instead of two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// "; did you mean 'show'?" for the nearest of the names, when one is near enough.
std::string suggestion(std::string_view typed, const std::vector<std::string_view>& names) {
  // Words over 40 characters get no suggestion, which bounds the size of the table built per name.
  if (typed.size() > 40) return {};
  std::string_view best;
  // Starting at 3 lets only distances 0 to 2 win. The strict comparison keeps the earliest of
  // equally near names.
  std::size_t bestDistance = 3;
  for (std::string_view name : names) {
    std::size_t distance = editDistance(typed, name);
    // A typed prefix of two or more characters counts as distance 1, so "sh" can suggest "show"
    // despite an edit distance of 2.
    if (name.starts_with(typed) && typed.size() >= 2) distance = std::min<std::size_t>(distance, 1);
    // The distance may be at most a third of the longer word. For example, "ab" against "cd" is 2,
    // and 6 > 2 refuses it, so short words do not match anything.
    if (distance < bestDistance && distance * 3 <= std::max(name.size(), typed.size())) {
      best = name;
      bestDistance = distance;
    }
  }
  return best.empty() ? std::string() : "; did you mean '" + std::string(best) + "'?";
}

std::vector<std::string_view> commandNames() {
  // "help" is not in the command table but is handled by parseArguments, so it is added for
  // suggestions.
  std::vector<std::string_view> names{"help"};
  for (const CommandSyntax& command : commandTable()) names.push_back(command.name);
  return names;
}

std::vector<std::string_view> optionNames(const CommandSyntax* command) {
  std::vector<std::string_view> names;
  for (const OptionSyntax& option : globalOptions()) names.push_back(option.name);
  if (command) {
    for (const OptionSyntax& option : command->options) names.push_back(option.name);
  }
  return names;
}

// Optional positionals are written in brackets in the syntax tables.
bool isOptionalPositional(std::string_view name) { return name.starts_with("["); }

// A conference code as typed, or from $(...): surrounding white space goes; what is left
// must be digits. False with the error set.
bool checkCode(std::string& code, std::string_view label, std::string& error) {
  // Trims spaces, tabs, CR and LF at both ends, such as the newline a $(...) substitution leaves.
  // A code of only white space counts as empty.
  const auto first = code.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    error = std::string(label) + " is empty: give the conference's digits, e.g. 80001";
    return false;
  }
  // Trims in place, so the caller keeps the cleaned code.
  code = code.substr(first, code.find_last_not_of(" \t\r\n") - first + 1);
  if (code.size() > kMaxCodeDigits) {
    error = std::string(label) + " is " + std::to_string(code.size()) +
            " characters long; a conference code has at most " + std::to_string(kMaxCodeDigits) + " digits";
    return false;
  }
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    error = std::string(label) + " '" + TextTable::printable(code) +
            "' is not a conference code: give its digits only, e.g. 80001";
    return false;
  }
  return true;
}

const OptionSyntax* findOption(const std::vector<OptionSyntax>& options, std::string_view name) {
  for (const OptionSyntax& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A trailing "..." marks a positional taking one or more words; "..." alone does not count.
bool isRepeatedPositional(std::string_view name) { return name.size() > 3 && name.ends_with("..."); }

// Applies a global option; false with error set on a mistake.
bool applyGlobal(Invocation& inv, std::string_view name, const std::string& value, std::string& error) {
  if (name == "--gateway") {
    // An empty gateway doubles as "not given", so a second --gateway is refused.
    if (!inv.global.gateway.empty()) {
      error = "--gateway is given twice";
      return false;
    }
    if (!isGatewayAddress(value)) {
      error = "--gateway needs an http:// or https:// address, not '" + TextTable::printable(value) + "'";
      return false;
    }
    inv.global.gateway = value;
  } else if (name == "--timeout") {
    double seconds = 0;
    std::size_t used = 0;
    try {
      // stod reports how many characters it used: "5s" parses 5 but uses 1 of 2, so it is refused.
      // A throw on "abc" or an out-of-range value also leaves used at 0.
      seconds = std::stod(value, &used);
    } catch (...) {
      used = 0;
    }
    // std::isfinite also refuses "nan" and "inf", which stod accepts.
    if (used == 0 || used != value.size() || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeout) {
      error = "--timeout '" + TextTable::printable(value) + "' is not a number of seconds between 0 and " +
              std::to_string(static_cast<int>(kMaxTimeout));
      return false;
    }
    inv.global.timeout = seconds;
  } else if (name == "--home") {
    // --home is stored as given; nothing here checks the directory.
    inv.global.home = value;
  } else if (name == "--embedded") {
    inv.global.embedded = true;
  } else if (name == "--json") {
    inv.global.json = true;
  } else if (name == "--verbose") {
    inv.global.verbose = true;
  } else if (name == "--help") {
    inv.help = true;
  } else if (name == "--version") {
    inv.version = true;
  }
  // Names not matched above change nothing and still succeed.
  return true;
}

// Greedy word wrap: words are split on white space, and each new line starts indented by indent.
// The first line assumes the caller already filled the first indent columns. A word wider than
// width stands alone on its line.
std::string wrap(std::string_view text, std::size_t indent, std::size_t width = 78) {
  std::string out;
  std::size_t column = indent;
  std::istringstream words{std::string(text)};
  std::string word;
  bool first = true;
  while (words >> word) {
    if (!first && column + 1 + word.size() > width) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  return out;
}

std::string optionLines(const std::vector<OptionSyntax>& options) {
  std::string out;
  for (const OptionSyntax& option : options) {
    std::string head = "  " + std::string(option.name);
    if (option.arity != Arity::kFlag) head += " " + std::string(option.valueName);
    std::string help = std::string(option.help);
    if (option.required) help += " (required)";
    // A required repeatable option is marked only "(required)".
    if (option.arity == Arity::kRepeated && !option.required) help += " (may be repeated)";
    // A head of up to 26 characters gets its help on the same line, padded to column 28. A longer
    // head puts the help on the next line, indented 28.
    if (head.size() + 2 <= 28) {
      out += head + std::string(28 - head.size(), ' ') + wrap(help, 28) + "\n";
    } else {
      out += head + "\n" + std::string(28, ' ') + wrap(help, 28) + "\n";
    }
  }
  return out;
}

}  // namespace

std::string Invocation::value(std::string_view option, std::string fallback) const {
  auto it = options.find(option);
  // An option given but holding no values falls back too. Otherwise the last value given wins.
  if (it == options.end() || it->second.empty()) return fallback;
  return it->second.back();
}

const std::vector<std::string>& Invocation::values(std::string_view option) const {
  // A static empty vector, so the reference returned for an absent option stays valid.
  static const std::vector<std::string> none;
  auto it = options.find(option);
  return it == options.end() ? none : it->second;
}

bool isGatewayAddress(std::string_view text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.starts_with(scheme) && text.size() > scheme.size() && text[scheme.size()] != '/') {
      return std::none_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    }
  }
  return false;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  // Pre-scans for --json, up to "--", so even an error in parsing is reported as JSON.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--json") result.json = true;
  }
  Invocation inv;
  std::vector<std::string> words;  // the command and its positionals, in order
  bool optionsEnded = false;
  bool helpCommand = false;

  auto fail = [&](std::string error) {
    result.error = std::move(error);
    // The command for the error's usage line is the one already resolved, or else a lookup of the
    // first word, which may find none.
    result.command = inv.command ? inv.command : words.empty() ? nullptr : findCommand(words.front());
    return result;
  };

  // Options are checked once the command is known (it may come after them), so collect first.
  struct Given {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Given> given;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", every argument after "--", and anything not starting with a dash are words.
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // -h is the only short form; any other single-dash option is refused below.
    std::string name = arg == "-h" ? "--help" : arg;
    std::optional<std::string> inlineValue;
    // "--name=value" splits at the first '='. An empty inline value is kept as given-but-empty and
    // refused later.
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (!name.starts_with("--")) return fail("unknown option " + TextTable::printable(arg.substr(0, 60)));
    // Whether it takes a value decides whether the next word is its value; the command
    // (known by now unless options come first) or the global table tells.
    const OptionSyntax* syntax = findOption(globalOptions(), name);
    // Command options are recognised only once the command word has been seen. A non-global option
    // placed before the command is reported as unknown.
    if (!syntax && !words.empty()) {
      if (const CommandSyntax* command = findCommand(words.front())) syntax = findOption(command->options, name);
    }
    if (!syntax) {
      const CommandSyntax* command = words.empty() ? nullptr : findCommand(words.front());
      const std::string shown = TextTable::printable(name.substr(0, 60));
      if (command) {
        return fail("unknown option " + shown + " for '" + std::string(command->name) + "'" +
                    suggestion(name, optionNames(command)));
      }
      return fail("unknown option " + shown + suggestion(name, optionNames(nullptr)));
    }
    if (syntax->arity == Arity::kFlag) {
      // A flag with "=value" is refused, and flags never consume the next argument.
      if (inlineValue) return fail(name + " takes no value");
      given.push_back({name, std::nullopt});
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a value (" + std::string(syntax->valueName) + ")");
      // The next argument is taken even if it starts with a dash, so "--gateway --json" makes
      // "--json" the address, which isGatewayAddress then refuses.
      inlineValue = args[++i];
    }
    given.push_back({name, inlineValue});
  }

  // "help show" becomes the help of show. "help" alone leaves the command null and gives the
  // program's help.
  if (!words.empty() && words.front() == "help") {
    // Counted before "help" is erased: "help" plus at most one command name.
    if (words.size() > 2) return fail("'help' takes at most one command name");
    helpCommand = true;
    words.erase(words.begin());
  }
  if (!words.empty()) {
    inv.command = findCommand(words.front());
    if (!inv.command) {
      return fail("unknown command '" + TextTable::printable(words.front().substr(0, 60)) + "'" +
                  suggestion(words.front(), commandNames()));
    }
    words.erase(words.begin());
  }
  if (helpCommand) inv.help = true;

  // Second pass, in the order given: global options go through applyGlobal, and command options
  // collect into inv.options.
  for (const Given& g : given) {
    std::string value = g.value.value_or("");
    if (findOption(globalOptions(), g.name)) {
      // "--home=" with nothing after the '=' is refused; a flag carries no value and passes.
      if (g.value && value.empty()) return fail(g.name + " needs a value");
      std::string error;
      if (!applyGlobal(inv, g.name, value, error)) return fail(error);
      continue;
    }
    const OptionSyntax* syntax = inv.command ? findOption(inv.command->options, g.name) : nullptr;
    if (!syntax) {
      return fail("unknown option " + TextTable::printable(g.name.substr(0, 60)) + " for '" +
                  std::string(inv.command ? inv.command->name : "") + "'" +
                  suggestion(g.name, optionNames(inv.command)));
    }
    auto& values = inv.options[g.name];
    // Value and flag options may appear once each; repeated options collect every occurrence.
    if (syntax->arity == Arity::kValue && !values.empty()) return fail(g.name + " is given twice");
    if (syntax->arity == Arity::kFlag && !values.empty()) return fail(g.name + " is given twice");
    if (syntax->arity != Arity::kFlag && value.empty()) return fail(g.name + " needs a value");
    values.push_back(value);
  }

  // --help and --version return before the command, positionals or required options are checked,
  // so "show --help" works without a code.
  if (inv.help || inv.version) {
    result.invocation = std::move(inv);
    return result;
  }
  if (!inv.command) return fail("no command given");
  if (inv.global.embedded && !inv.global.gateway.empty()) return fail("--embedded and --gateway exclude each other");

  const auto& expected = inv.command->positionals;
  bool repeated = !expected.empty() && isRepeatedPositional(expected.back());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // Each non-optional slot needs a word, and a repeated last slot needs at least one. The "..."
    // is dropped from the message, so a missing "CODE..." reports "missing CODE".
    if (words.size() <= k && !isOptionalPositional(expected[k])) {
      std::string name(expected[k]);
      if (isRepeatedPositional(name)) name.resize(name.size() - 3);
      return fail("missing " + name);
    }
  }
  // Extra words are allowed only when the last positional is repeated.
  if (!repeated && words.size() > expected.size()) return fail("unexpected argument '" + words[expected.size()] + "'");
  for (std::size_t k = 0; k < words.size(); ++k) {
    // CODE slots, and LINK-OR-CODE slots whose word does not look like a dial link, are validated
    // and trimmed as codes. Words beyond the listed slots are not code-checked.
    const bool code = k < expected.size() &&
                      (expected[k] == "CODE" || (expected[k] == "LINK-OR-CODE" && !DialLink::looksLikeLink(words[k])));
    if (code) {
      std::string error;
      if (!checkCode(words[k], expected[k], error)) return fail(error);
    }
    // An explicitly empty argument, such as "", is refused in any slot.
    if (words[k].empty()) return fail("an empty argument");
  }
  for (const OptionSyntax& option : inv.command->options) {
    // Option values named CODE are validated and trimmed in place like positional codes.
    if (option.valueName != "CODE" || !inv.has(option.name)) continue;
    std::string error;
    for (std::string& code : inv.options[std::string(option.name)]) {
      if (!checkCode(code, option.name, error)) return fail(error);
    }
  }
  for (const OptionSyntax& option : inv.command->options) {
    if (option.required && !inv.has(option.name)) return fail(std::string(option.name) + " is required");
  }
  // The positionals keep the trimmed codes.
  inv.positionals = std::move(words);
  result.invocation = std::move(inv);
  return result;
}

std::string usageLine(const CommandSyntax* command) {
  if (!command) return std::string("Usage: ") + kProgram + " [options] COMMAND [arguments]";
  std::string line = std::string("Usage: ") + kProgram + " " + std::string(command->name);
  for (const OptionSyntax& option : command->options) {
    // Required options appear in the usage line before "[options]", each with its value name.
    if (!option.required) continue;
    line += " " + std::string(option.name) + " " + std::string(option.valueName);
  }
  line += " [options]";
  for (std::string_view positional : command->positionals) line += " " + std::string(positional);
  return line;
}

std::string programHelp() {
  std::string out = usageLine(nullptr) + "\n";
  out +=
      "Run a host's Dialbridge conferences from the command line: book, list, invite, watch and "
      "control them through the conference gateway.\n\nCommands:\n";
  for (const CommandSyntax& command : commandTable()) {
    std::string head = "  " + std::string(command.name);
    for (std::string_view positional : command.positionals) head += " " + std::string(positional);
    if (head.size() + 2 <= 28) {
      out += head + std::string(28 - head.size(), ' ') + wrap(command.summary, 28) + "\n";
    } else {
      out += head + "\n" + std::string(28, ' ') + wrap(command.summary, 28) + "\n";
    }
  }
  out += "\nOptions for every command:\n" + optionLines(globalOptions());
  out += "\nExit status:\n";
  for (const ExitStatusLine& line : exitStatusTable()) {
    std::string head = "  " + std::to_string(line.status);
    out += head + std::string(6 - head.size(), ' ') + wrap(line.meaning, 6) + "\n";
  }
  out += wrap(
             "With --json an error is one JSON object on standard error: "
             "{\"error\": TEXT, \"result\": the gateway's code or null, \"status\": N}.",
             0) +
         "\n";
  out += std::string("\n'") + kProgram + " COMMAND --help' explains a command.\n";
  return out;
}

namespace {

// The help of one command; without its usage prefix and the reminder of the global options
// when it is a section of the whole manual.
std::string commandText(const CommandSyntax& command, bool inManual) {
  std::string usage = usageLine(&command);
  // Cuts through the first space, dropping "Usage: " for the manual's synopsis.
  if (inManual) usage = usage.substr(usage.find(' ') + 1);
  std::string summary(command.summary);
  // The summary gets a capital first letter here and a full stop below.
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  // In the manual the synopsis stands on its own line, apart from the summary.
  std::string out = usage + (inManual ? "\n\n" : "\n") + wrap(summary + ".", 0) + "\n";
  if (!command.description.empty()) out += "\n" + wrap(command.description, 0) + "\n";
  if (!command.options.empty()) out += "\nOptions:\n" + optionLines(command.options);
  if (!inManual) {
    out += "\n" +
           wrap(
               "Options for every command: --gateway URL, --embedded, --home DIR, --timeout SECONDS, --json, "
               "--verbose, --help.",
               0) +
           "\n";
  }
  if (!command.example.empty()) out += "\nExample:\n  " + std::string(command.example) + "\n";
  return out;
}

}  // namespace

std::string commandHelp(const CommandSyntax& command) { return commandText(command, false); }

const std::vector<ExitStatusLine>& exitStatusTable() {
  // Built once on first use and returned by reference for the rest of the run.
  static const std::vector<ExitStatusLine> table = {
      {kExitDone, "done"},
      {kExitRefused, "the gateway refused for another reason (its result code and meaning go to standard error)"},
      {kExitUsage, "usage error: the command line is wrong, nothing was sent"},
      {kExitUnreachable, "the gateway could not be reached or did not answer in time (--timeout)"},
      {kExitHome,
       "the app home could not be written: the app has it open, or it lacks write permission; nothing was "
       "written"},
      {kExitAuthentication, "authentication refused: wrong password, unknown account, or not a host account"},
      {kExitNotFound, "no such conference, member or account"},
      {kExitNotRunning, "the conference is not running (booked and not started, or ended); 'show' still prints it"},
      {kExitProtocol, "the server is not a Dialbridge gateway, or the gateway did not understand the request"},
      {kExitNoData, "local data missing: no such home, no attendance ledger for the day, no remembered account"},
      {kExitOutput, "standard output could not be written (e.g. a full disk); what was done is said on standard error"},
  };
  return table;
}

std::string fullHelp() {
  std::string out = programHelp();
  for (const CommandSyntax& command : commandTable()) {
    out += "\nCommand " + std::string(command.name) + ":\n";
    std::string help = commandText(command, true);
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) out += line.empty() ? "\n" : "  " + line + "\n";
  }
  return out;
}

}  // namespace dialbridge::cli
