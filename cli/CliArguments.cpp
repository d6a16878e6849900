#include "CliArguments.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace dialbridge::cli {

namespace {

constexpr char kProgram[] = "dialbridge-cli";

const OptionSyntax* findOption(const std::vector<OptionSyntax>& options, std::string_view name) {
  for (const OptionSyntax& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool isRepeatedPositional(std::string_view name) { return name.size() > 3 && name.ends_with("..."); }

// Applies a global option; false with error set on a mistake.
bool applyGlobal(Invocation& inv, std::string_view name, const std::string& value, std::string& error) {
  if (name == "--gateway") {
    if (!inv.global.gateway.empty()) {
      error = "--gateway is given twice";
      return false;
    }
    if (!value.starts_with("http://") && !value.starts_with("https://")) {
      error = "--gateway needs an http:// or https:// address, not '" + value + "'";
      return false;
    }
    inv.global.gateway = value;
  } else if (name == "--home") {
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
  return true;
}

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
    if (option.arity == Arity::kRepeated && !option.required) help += " (may be repeated)";
    if (head.size() < 28) {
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
  if (it == options.end() || it->second.empty()) return fallback;
  return it->second.back();
}

const std::vector<std::string>& Invocation::values(std::string_view option) const {
  static const std::vector<std::string> none;
  auto it = options.find(option);
  return it == options.end() ? none : it->second;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  Invocation inv;
  std::vector<std::string> words;  // the command and its positionals, in order
  bool optionsEnded = false;
  bool helpCommand = false;

  auto fail = [&](std::string error) {
    result.error = std::move(error);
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
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg == "-h" ? "--help" : arg;
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    if (!name.starts_with("--")) return fail("unknown option " + arg);
    // Whether it takes a value decides whether the next word is its value; the command
    // (known by now unless options come first) or the global table tells.
    const OptionSyntax* syntax = findOption(globalOptions(), name);
    if (!syntax && !words.empty()) {
      if (const CommandSyntax* command = findCommand(words.front())) syntax = findOption(command->options, name);
    }
    if (!syntax) {
      const CommandSyntax* command = words.empty() ? nullptr : findCommand(words.front());
      if (command) return fail("unknown option " + name + " for '" + std::string(command->name) + "'");
      return fail("unknown option " + name);
    }
    if (syntax->arity == Arity::kFlag) {
      if (inlineValue) return fail(name + " takes no value");
      given.push_back({name, std::nullopt});
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a value (" + std::string(syntax->valueName) + ")");
      inlineValue = args[++i];
    }
    given.push_back({name, inlineValue});
  }

  if (!words.empty() && words.front() == "help") {
    if (words.size() > 2) return fail("'help' takes at most one command name");
    helpCommand = true;
    words.erase(words.begin());
  }
  if (!words.empty()) {
    inv.command = findCommand(words.front());
    if (!inv.command) return fail("unknown command '" + words.front() + "'");
    words.erase(words.begin());
  }
  if (helpCommand) inv.help = true;

  for (const Given& g : given) {
    std::string value = g.value.value_or("");
    if (findOption(globalOptions(), g.name)) {
      if (g.value && value.empty()) return fail(g.name + " needs a value");
      std::string error;
      if (!applyGlobal(inv, g.name, value, error)) return fail(error);
      continue;
    }
    const OptionSyntax* syntax = inv.command ? findOption(inv.command->options, g.name) : nullptr;
    if (!syntax) return fail("unknown option " + g.name);
    auto& values = inv.options[g.name];
    if (syntax->arity == Arity::kValue && !values.empty()) return fail(g.name + " is given twice");
    if (syntax->arity == Arity::kFlag && !values.empty()) return fail(g.name + " is given twice");
    if (syntax->arity != Arity::kFlag && value.empty()) return fail(g.name + " needs a value");
    values.push_back(value);
  }

  if (inv.help || inv.version) {
    result.invocation = std::move(inv);
    return result;
  }
  if (!inv.command) return fail("no command given");
  if (inv.global.embedded && !inv.global.gateway.empty()) return fail("--embedded and --gateway exclude each other");

  const auto& expected = inv.command->positionals;
  bool repeated = !expected.empty() && isRepeatedPositional(expected.back());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (words.size() <= k) {
      std::string name(expected[k]);
      if (isRepeatedPositional(name)) name.resize(name.size() - 3);
      return fail("missing " + name);
    }
  }
  if (!repeated && words.size() > expected.size()) return fail("unexpected argument '" + words[expected.size()] + "'");
  for (const std::string& word : words) {
    if (word.empty()) return fail("an empty argument");
  }
  for (const OptionSyntax& option : inv.command->options) {
    if (option.required && !inv.has(option.name)) return fail(std::string(option.name) + " is required");
  }
  inv.positionals = std::move(words);
  result.invocation = std::move(inv);
  return result;
}

std::string usageLine(const CommandSyntax* command) {
  if (!command) return std::string("Usage: ") + kProgram + " [options] COMMAND [arguments]";
  std::string line = std::string("Usage: ") + kProgram + " " + std::string(command->name);
  for (const OptionSyntax& option : command->options) {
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
    if (head.size() < 28) {
      out += head + std::string(28 - head.size(), ' ') + wrap(command.summary, 28) + "\n";
    } else {
      out += head + "\n" + std::string(28, ' ') + wrap(command.summary, 28) + "\n";
    }
  }
  out += "\nOptions for every command:\n" + optionLines(globalOptions());
  out +=
      "\nExit status:\n"
      "  0  done\n"
      "  1  the gateway refused (its result code and meaning go to standard error)\n"
      "  2  usage error\n"
      "  3  the gateway could not be reached or did not answer in time\n"
      "  4  the app is open on the same home, so nothing was written to it\n";
  out += std::string("\n'") + kProgram + " COMMAND --help' explains a command.\n";
  return out;
}

namespace {

// The help of one command; without its usage prefix and the reminder of the global options
// when it is a section of the whole manual.
std::string commandText(const CommandSyntax& command, bool inManual) {
  std::string usage = usageLine(&command);
  if (inManual) usage = usage.substr(usage.find(' ') + 1);
  std::string summary(command.summary);
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  std::string out = usage + "\n" + wrap(summary + ".", 0) + "\n";
  if (!command.description.empty()) out += "\n" + wrap(command.description, 0) + "\n";
  if (!command.options.empty()) out += "\nOptions:\n" + optionLines(command.options);
  if (!inManual) {
    out += "\nOptions for every command: --gateway URL, --embedded, --home DIR, --json, --verbose, --help.\n";
  }
  if (!command.example.empty()) out += "\nExample:\n  " + std::string(command.example) + "\n";
  return out;
}

}  // namespace

std::string commandHelp(const CommandSyntax& command) { return commandText(command, false); }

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
