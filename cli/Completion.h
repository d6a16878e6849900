#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dialbridge::cli {

// What the bash and zsh completion scripts offer: they call the program as
// "dialbridge-cli --complete WORD... CURRENT" and offer each line it prints. Commands,
// options, a few fixed values, and the conference codes the last 'list' printed (kept in
// the app home). Reads only; creates nothing.
class Completion {
 public:
  static constexpr char kOption[] = "--complete";

  // The candidates for the last word, given the words before it, one a line.
  static std::string candidates(const std::vector<std::string>& words);

  // Keeps the codes a 'list' printed in the home, for candidates(); failures are ignored.
  static void rememberCodes(const std::filesystem::path& home, const std::vector<std::string>& codes);
  static std::filesystem::path codesFile(const std::filesystem::path& home);
};

}  // namespace dialbridge::cli
