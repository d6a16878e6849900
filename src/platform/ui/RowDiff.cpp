#include "platform/ui/RowDiff.h"

#include <algorithm>
#include <functional>

namespace dialbridge {

namespace {

// A key with its position. Lists are sorted by the key's hash first (whole-number compares),
// by the key itself only where two hashes meet, so equal keys always sit side by side.
struct Entry {
  std::size_t hash;
  std::string_view key;
  int position;
};

bool sortsBefore(const Entry& a, const Entry& b) { return a.hash != b.hash ? a.hash < b.hash : a.key < b.key; }

// The keys with their positions, sorted; "" or the first fault of the list.
std::string sortedKeys(const std::vector<std::string_view>& keys, const char* which, std::vector<Entry>& out) {
  out.clear();
  out.reserve(keys.size());
  const std::hash<std::string_view> hash;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    if (keys[i].empty()) return std::string("a row of the ") + which + " list has no key";
    out.push_back({hash(keys[i]), keys[i], i});
  }
  std::sort(out.begin(), out.end(), sortsBefore);
  for (std::size_t i = 1; i < out.size(); ++i)
    if (out[i].hash == out[i - 1].hash && out[i].key == out[i - 1].key)
      return std::string("two rows of the ") + which + " list have the key \"" + std::string(out[i].key) + "\"";
  return {};
}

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
  std::vector<Entry> oldSorted;
  std::vector<Entry> newSorted;
  diff.error = sortedKeys(before, "old", oldSorted);
  if (diff.error.empty()) diff.error = sortedKeys(after, "new", newSorted);
  if (!diff.error.empty() || before == after) return diff;

  // Where each old row stands in the new list (-1: gone), and which new rows are kept.
  const int count = static_cast<int>(after.size());
  std::vector<int> newOfOld(before.size(), -1);
  std::vector<char> kept(after.size(), 0);
  for (std::size_t i = 0, j = 0; i < oldSorted.size() && j < newSorted.size();) {
    if (sortsBefore(oldSorted[i], newSorted[j])) {
      ++i;
    } else if (sortsBefore(newSorted[j], oldSorted[i])) {
      ++j;
    } else {
      newOfOld[oldSorted[i].position] = newSorted[j].position;
      kept[newSorted[j].position] = 1;
      ++i;
      ++j;
    }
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
