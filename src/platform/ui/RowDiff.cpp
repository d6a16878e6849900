#include "platform/ui/RowDiff.h"

#include <algorithm>
#include <functional>

namespace dialbridge {

namespace {

// Positions of a key list by key: open addressing with linear probing, a slot holding the
// key's hash and its position + 1 (0: empty), so a lookup compares whole numbers and reads
// a key only where the hashes meet.
class KeyIndex {
 public:
  // "" or the first fault of the list.
  std::string build(const std::vector<std::string_view>& keys, const char* which) {
    keys_ = &keys;
    std::size_t capacity = 16;
    while (capacity < keys.size() * 2) capacity <<= 1;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i].empty()) return std::string("a row of the ") + which + " list has no key";
      const std::size_t hash = std::hash<std::string_view>{}(keys[i]);
      std::size_t at = hash & mask_;
      for (; slots_[at].position != 0; at = (at + 1) & mask_)
        if (slots_[at].hash == hash && keys[slots_[at].position - 1] == keys[i])
          return std::string("two rows of the ") + which + " list have the key \"" + std::string(keys[i]) + "\"";
      slots_[at] = Slot{hash, i + 1};
    }
    return {};
  }

  // The key's position, -1 when the list does not have it.
  int find(std::string_view key) const {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    for (std::size_t at = hash & mask_; slots_[at].position != 0; at = (at + 1) & mask_)
      if (slots_[at].hash == hash && (*keys_)[slots_[at].position - 1] == key)
        return static_cast<int>(slots_[at].position - 1);
    return -1;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    std::size_t position = 0;
  };
  const std::vector<std::string_view>* keys_ = nullptr;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// Marks the elements of `values` that form one longest strictly increasing subsequence.
std::vector<bool> longestIncreasing(const std::vector<int>& values) {
  std::vector<int> tails;  // index into values of the smallest tail of each length
  std::vector<int> previous(values.size(), -1);
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    auto it = std::lower_bound(tails.begin(), tails.end(), values[i],
                               [&](int index, int value) { return values[index] < value; });
    if (it != tails.begin()) previous[i] = *(it - 1);
    if (it == tails.end())
      tails.push_back(i);
    else
      *it = i;
  }
  std::vector<bool> in(values.size(), false);
  for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) in[i] = true;
  return in;
}

}  // namespace

RowDiff RowDiff::between(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  return between(std::vector<std::string_view>(before.begin(), before.end()),
                 std::vector<std::string_view>(after.begin(), after.end()));
}

RowDiff RowDiff::between(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after) {
  RowDiff diff;
  KeyIndex oldIndex;
  KeyIndex newIndex;
  diff.error = oldIndex.build(before, "old");
  if (diff.error.empty()) diff.error = newIndex.build(after, "new");
  if (!diff.error.empty() || before == after) return diff;

  // Where each old row stands in the new list (-1: gone), and which new rows are kept.
  const int count = static_cast<int>(after.size());
  std::vector<int> newOfOld(before.size(), -1);
  std::vector<char> kept(after.size(), 0);
  for (int j = 0; j < count; ++j) {
    const int i = oldIndex.find(after[static_cast<std::size_t>(j)]);
    if (i < 0) continue;
    newOfOld[static_cast<std::size_t>(i)] = j;
    kept[static_cast<std::size_t>(j)] = 1;
  }

  // Removes, from the end so that earlier positions hold. The list is then kept as new
  // positions.
  for (int i = static_cast<int>(before.size()) - 1; i >= 0;) {
    if (newOfOld[i] >= 0) {
      --i;
      continue;
    }
    int first = i;
    while (first > 0 && newOfOld[first - 1] < 0) --first;
    diff.steps.push_back({RowChange::Remove, first, i, 0});
    i = first - 1;
  }
  std::vector<int> current;
  current.reserve(std::max(before.size(), after.size()));
  for (int n : newOfOld)
    if (n >= 0) current.push_back(n);

  // Rows in the longest run already in the new order stay; the others move.
  const std::vector<bool> staysAt = longestIncreasing(current);
  std::vector<char> stays(after.size(), 0);
  for (std::size_t i = 0; i < current.size(); ++i) stays[current[i]] = staysAt[i] ? 1 : 0;
  // For each new position, the next one after it that stays (count for none).
  std::vector<int> nextStaying(after.size() + 1, count);
  for (int i = count - 1; i >= 0; --i) nextStaying[i] = i + 1 < count && stays[i + 1] ? i + 1 : nextStaying[i + 1];

  auto positionOf = [&](int key, int from) {
    return static_cast<int>(std::find(current.begin() + from, current.end(), key) - current.begin());
  };
  for (int i = 0; i < count;) {
    if (i < static_cast<int>(current.size()) && current[i] == i) {
      ++i;
      continue;
    }
    if (!kept[i]) {
      int last = i;
      while (last + 1 < count && !kept[last + 1]) ++last;
      for (int k = i; k <= last; ++k) current.insert(current.begin() + k, k);
      diff.steps.push_back({RowChange::Insert, i, last, 0});
      i = last + 1;
      continue;
    }
    if (!stays[i]) {
      // This row moved here from further down.
      const int from = positionOf(i, i);
      current.erase(current.begin() + from);
      current.insert(current.begin() + i, i);
      diff.steps.push_back({RowChange::Move, from, from, i});
      ++i;
      continue;
    }
    // A row that stays is due here, so the row in its way moved further down: put it right
    // before the next row that stays after its new place.
    const int moving = current[i];
    const int target = nextStaying[moving];
    const int stop = target < count ? positionOf(target, i) : static_cast<int>(current.size());
    current.erase(current.begin() + i);
    current.insert(current.begin() + (stop - 1), moving);
    diff.steps.push_back({RowChange::Move, i, i, stop - 1});
  }
  return diff;
}

}  // namespace dialbridge
