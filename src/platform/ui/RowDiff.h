#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

// One step of turning a list of row keys into another, in the order the steps apply. Indices
// are positions in the list as it stands when the step applies:
//   Remove  rows first..last go
//   Insert  new rows first..last come in (taking those positions)
//   Move    the row at `first` goes to position `to` (its position once the step is done)
struct RowChange {
  enum Kind { Remove, Insert, Move };
  Kind kind = Remove;
  int first = 0;
  int last = 0;
  int to = 0;
  bool operator==(const RowChange&) const = default;
};

// The steps from `before` to `after`: removes of rows whose key went (contiguous runs in one
// step), inserts of new keys (runs in one step) and moves of the rows that changed order; the
// longest run of rows already in order stays put, so a poll that changes a few rows of
// thousands costs a few steps. Keys must be non-empty and unique in each list; otherwise
// `error` says which key is at fault and there are no steps.
struct RowDiff {
  std::vector<RowChange> steps;
  std::string error;

  static RowDiff between(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after);
  static RowDiff between(const std::vector<std::string>& before, const std::vector<std::string>& after);
};

}  // namespace dialbridge
