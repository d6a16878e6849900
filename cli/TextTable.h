#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dialbridge::cli {

// Columns for a terminal: each cell padded to its column's width, counting a Chinese,
// Japanese or Korean character as two columns. The last column is not padded.
class TextTable {
 public:
  explicit TextTable(std::vector<std::string> headings);

  void add(std::vector<std::string> row);
  // The heading line and the rows, each indented by `indent` blanks and ended by "\n".
  std::string text(int indent = 0) const;

  // Terminal columns the UTF-8 text takes.
  static std::size_t width(const std::string& text);
  // Text from the gateway made safe to print: control characters (line breaks, escape
  // sequences that would steer the terminal) become "?". Cells pass through it.
  static std::string printable(std::string_view text);

 private:
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace dialbridge::cli
