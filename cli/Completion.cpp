/*
 * Works out shell-completion candidates by replaying the words before the current one against the
 * command table. The replay learns which command was named, how many of its positionals came
 * before, whether an option is still waiting for its value, and any --home given. It then filters
 * a candidate set by whether each entry starts with the current word. Conference codes come from a
 * file in the home that rememberCodes() writes after 'list'. That file is capped at kMaxCodes
 * lines both when written and when read back, and only all-digit lines are kept.
 */
#include "Completion.h"

#include <algorithm>
#include <sstream>

#include "CommandSyntax.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace dialbridge::cli {

namespace {

// Caps the codes both when they are written and when they are read.
constexpr std::size_t kMaxCodes = 200;

const OptionSyntax* optionNamed(const CommandSyntax* command, std::string_view name) {
  // Global options are searched first, so a name defined in both places resolves to the global
  // one.
  for (const OptionSyntax& option : globalOptions()) {
    if (option.name == name) return &option;
  }
  if (command) {
    for (const OptionSyntax& option : command->options) {
      if (option.name == name) return &option;
    }
  }
  return nullptr;
}

std::vector<std::string> rememberedCodes(const std::filesystem::path& home) {
  std::vector<std::string> codes;
  // At most 64 KiB is read; a missing or unreadable file leaves the list empty.
  auto text = Files::read(Completion::codesFile(home), 64 * 1024);
  if (!text) return codes;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line) && codes.size() < kMaxCodes) {
    // Only non-empty all-digit lines count, e.g. "12345" is kept while "12a" and blank lines are
    // dropped.
    if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
      codes.push_back(line);
  }
  return codes;
}

}  // namespace

std::filesystem::path Completion::codesFile(const std::filesystem::path& home) { return home / "cli-codes.txt"; }

void Completion::rememberCodes(const std::filesystem::path& home, const std::vector<std::string>& codes) {
  std::string text;
  for (std::size_t i = 0; i < codes.size() && i < kMaxCodes; ++i) text += codes[i] + "\n";
  // Any failure to write is not checked or reported.
  Files::writeAtomically(codesFile(home), text);
}

std::string Completion::candidates(const std::vector<std::string>& words) {
  if (words.empty()) return {};
  const std::string& current = words.back();
  const CommandSyntax* command = nullptr;
  std::filesystem::path home;
  std::size_t positional = 0;  // positionals of the command before the current word
  bool expectsValue = false;
  const OptionSyntax* valueOf = nullptr;
  // The last word is the one being completed and is left out of the replay.
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& word = words[i];
    if (expectsValue) {
      // A value given as the next word after --home sets the home to search for codes.
      if (valueOf && valueOf->name == "--home") home = word;
      expectsValue = false;
      continue;
    }
    if (word.starts_with("--")) {
      const auto eq = word.find('=');
      const OptionSyntax* option = optionNamed(command, word.substr(0, eq));
      // The --home=PATH form carries its value in the same word.
      if (option && option->name == "--home" && eq != std::string::npos) home = word.substr(eq + 1);
      // An --opt=value word already holds its value; unknown options set nothing, so a word after
      // them is read as a command or positional.
      if (option && option->arity != Arity::kFlag && eq == std::string::npos) {
        expectsValue = true;
        valueOf = option;
      }
      continue;
    }
    if (!command) {
      command = findCommand(word);
      // An unknown first word ends completion with nothing. "help" leaves command null, so the
      // next word is offered command names again.
      if (!command && word != "help") return {};
    } else {
      ++positional;
    }
  }
  // Without --home the codes come from the default home.
  if (home.empty()) home = Paths::defaultHome();

  std::vector<std::string> offered;
  auto offer = [&](std::string_view candidate) {
    // An empty current word matches every candidate.
    if (candidate.starts_with(current)) offered.emplace_back(candidate);
  };
  auto offerCodes = [&] {
    for (const std::string& code : rememberedCodes(home)) offer(code);
  };
  if (expectsValue) {
    // expectsValue implies valueOf was set in the replay. Any option whose value is named CODE
    // gets the remembered codes.
    if (valueOf->valueName == "CODE") offerCodes();
    if (valueOf->name == "--role") {
      for (const char* role : {"host", "general", "listen"}) offer(role);
    }
    if (valueOf->name == "--repeat") {
      for (const char* rule : {"daily", "weekdays", "weekly", "biweekly", "monthly"}) offer(rule);
    }
  } else if (current.starts_with("-")) {
    for (const OptionSyntax& option : globalOptions()) offer(option.name);
    if (command) {
      for (const OptionSyntax& option : command->options) offer(option.name);
    }
  } else if (!command) {
    for (const CommandSyntax& syntax : commandTable()) offer(syntax.name);
    offer("help");
  } else if (positional < command->positionals.size() ||
             (!command->positionals.empty() && command->positionals.back().ends_with("..."))) {
    // The index is clamped to the last positional, e.g. with positionals {"CODE..."} and three
    // codes typed, CODE is used again.
    const std::string_view name = command->positionals[std::min(positional, command->positionals.size() - 1)];
    if (name == "CODE" || name == "LINK-OR-CODE") offerCodes();
    // config gets its ACTION words first and its only KEY second.
    if (command->name == "config" && positional == 0) {
      for (const char* action : {"get", "set", "unset"}) offer(action);
    }
    if (command->name == "config" && positional == 1) offer("gateway");
  }
  std::string out;
  for (const std::string& candidate : offered) out += candidate + "\n";
  return out;
}

}  // namespace dialbridge::cli
