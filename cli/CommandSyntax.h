#pragma once

#include <string_view>
#include <vector>

namespace dialbridge::cli {

// How an option takes values.
enum class Arity {
  kFlag,      // --record
  kValue,     // --start TEXT, at most once
  kRepeated,  // --email ADDR, as often as wanted
};

struct OptionSyntax {
  std::string_view name;  // "--interval"
  Arity arity = Arity::kFlag;
  std::string_view valueName;  // "DURATION"; empty for flags
  std::string_view help;
  bool required = false;
};

// One subcommand: its positional arguments, its options and its help. The parser, the
// usage lines, --help and the man page all read this one table.
struct CommandSyntax {
  std::string_view name;                      // "watch"
  std::vector<std::string_view> positionals;  // "CODE"; a last one ending in "..." takes one or more
  std::vector<OptionSyntax> options;
  std::string_view summary;      // one line for the command list
  std::string_view description;  // what it does, for its --help
  std::string_view example;      // one command line to copy
};

// The subcommands in the order the help lists them.
const std::vector<CommandSyntax>& commandTable();
// The options every subcommand takes.
const std::vector<OptionSyntax>& globalOptions();
// The command of that name, or nullptr.
const CommandSyntax* findCommand(std::string_view name);

}  // namespace dialbridge::cli
