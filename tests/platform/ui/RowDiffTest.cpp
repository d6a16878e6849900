/*
 * Tests RowDiff::between, which turns an old list of row keys into Remove, Insert and Move steps
 * that produce the new list. Keys are single letters from split, and apply replays the steps the
 * way a list model would, taking inserted keys from the new list at the same positions. Each case
 * checks that the steps reproduce the new list and stay within a step bound, and also matches the
 * exact steps where they matter. The other tests cover duplicate and empty keys and a large list
 * with few changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RowDiff.h"

namespace dialbridge {
namespace {

using Keys = std::vector<std::string>;

Keys split(const std::string& letters) {
  Keys keys;
  // One key per character, so "abc" gives a, b, c.
  for (char c : letters) keys.emplace_back(1, c);
  return keys;
}

// Applies the steps the way a list model does and returns the result.
Keys apply(Keys list, const Keys& after, const std::vector<RowChange>& steps) {
  for (const RowChange& step : steps) {
    switch (step.kind) {
      case RowChange::Remove:
        list.erase(list.begin() + step.first, list.begin() + step.last + 1);
        break;
      case RowChange::Insert:
        list.insert(list.begin() + step.first, after.begin() + step.first, after.begin() + step.last + 1);
        break;
      // Move removes the key at first, then inserts it at to in the shortened list: for {Move, 0,
      // 0, 5}, abcdef becomes bcdef, then bcdefa.
      case RowChange::Move: {
        std::string key = list[static_cast<size_t>(step.first)];
        list.erase(list.begin() + step.first);
        list.insert(list.begin() + step.to, key);
        break;
      }
    }
  }
  return list;
}

TEST(RowDiffTest, TurnsOneListIntoTheOtherWithFewSteps) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    // Fields are kind, first, last and to; to matters only for Move.
    std::vector<RowChange> steps;  // exact steps where they matter; empty: only the count
    size_t maxSteps;
  };
  // Reversing six keys cannot be done with one Move, so that case only bounds the count at 10.
  const std::vector<Case> cases = {
      {"nothing changed", "abcdef", "abcdef", {}, 0},
      {"remove the first", "abcdef", "bcdef", {{RowChange::Remove, 0, 0, 0}}, 1},
      {"remove a run", "abcdef", "abf", {{RowChange::Remove, 2, 4, 0}}, 1},
      {"insert in the middle", "abcdef", "abcXYdef", {{RowChange::Insert, 3, 4, 0}}, 1},
      {"move the last to the top", "abcdef", "fabcde", {{RowChange::Move, 5, 5, 0}}, 1},
      {"move the first to the end", "abcdef", "bcdefa", {{RowChange::Move, 0, 0, 5}}, 1},
      {"move one into the middle", "abcdef", "bcadef", {{RowChange::Move, 0, 0, 2}}, 1},
      {"replace all", "abc", "XYZ", {{RowChange::Remove, 0, 2, 0}, {RowChange::Insert, 0, 2, 0}}, 2},
      {"from empty", "", "abc", {{RowChange::Insert, 0, 2, 0}}, 1},
      {"to empty", "abc", "", {{RowChange::Remove, 0, 2, 0}}, 1},
      {"swap two neighbours", "abcdef", "abdcef", {}, 1},
      {"reverse", "abcdef", "fedcba", {}, 10},
      {"everything at once", "abcdefgh", "hXbdcYfa", {}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Keys before = split(c.before);
    const Keys after = split(c.after);
    const RowDiff diff = RowDiff::between(before, after);
    // An empty error means the diff succeeded.
    ASSERT_EQ(diff.error, "");
    EXPECT_EQ(apply(before, after, diff.steps), after);
    EXPECT_LE(diff.steps.size(), c.maxSteps);
    if (!c.steps.empty()) {
      EXPECT_EQ(diff.steps, c.steps);
    }
  }
}

TEST(RowDiffTest, RefusesRepeatedOrMissingKeysSayingWhich) {
  // A key repeated in the new list yields no steps and an error quoting the key.
  RowDiff diff = RowDiff::between(Keys{"a", "b"}, Keys{"a", "b", "a"});
  EXPECT_TRUE(diff.steps.empty());
  EXPECT_EQ(diff.error, "two rows of the new list have the key \"a\"");
  // An empty string counts as a missing key.
  diff = RowDiff::between(Keys{"a", ""}, Keys{"a"});
  EXPECT_EQ(diff.error, "a row of the old list has no key");
}

TEST(RowDiffTest, AFewChangesAmongThousandsStayFewSteps) {
  Keys before;
  for (int i = 0; i < 3000; ++i) before.push_back("m" + std::to_string(i));
  Keys after = before;
  // 3000 keys with one removal, one insertion and two swapped places; applying the steps must give
  // the new list in at most 4 steps.
  after.erase(after.begin() + 10);           // one left
  after.insert(after.begin() + 500, "new");  // one joined
  std::swap(after[1000], after[2000]);       // two changed places
  const RowDiff diff = RowDiff::between(before, after);
  EXPECT_EQ(apply(before, after, diff.steps), after);
  EXPECT_LE(diff.steps.size(), 4u);
}

}  // namespace
}  // namespace dialbridge
