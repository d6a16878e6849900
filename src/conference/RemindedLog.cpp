/*
 * Remembers keys with their start times in a JSON object file, {key: start}, loading it on
 * construction and writing it back only after a change. The set is capped at kMostEntries by
 * dropping the earliest starts, and prune drops entries whose start is more than kKeepSeconds
 * before now. An empty path keeps the log in memory only.
 */
#include "conference/RemindedLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {

constexpr std::uintmax_t kMaxBytes = 256 * 1024;
constexpr std::size_t kLongestKey = 200;

}  // namespace

RemindedLog::RemindedLog(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) load();
}

std::filesystem::path RemindedLog::defaultFile() { return Paths::home() / "reminded.json"; }

void RemindedLog::load() {
  // At most 256 KiB is read; when nothing is read the log stays empty.
  const auto text = Files::read(file_, kMaxBytes);
  if (!text) return;
  const auto json = parseJson(*text, 2 * kMostEntries + 1);
  if (!json || !json->is_object()) {
    Log::debug("reminders: " + file_.string() + " does not read; nothing counts as reminded");
    return;
  }
  for (const auto& [key, start] : json->items()) {
    // Empty keys, keys over 200 bytes, non-numbers and non-finite numbers are skipped.
    if (key.empty() || key.size() > kLongestKey || !start.is_number()) continue;
    const double at = start.get<double>();
    if (std::isfinite(at)) entries_.emplace(key, at);
  }
  trim();
}

bool RemindedLog::add(const std::string& key, double start) {
  // A key already present keeps its first start and nothing is marked changed.
  if (!entries_.emplace(key, start).second) return false;
  changed_ = true;
  trim();
  return true;
}

void RemindedLog::trim() {
  while (entries_.size() > kMostEntries) {
    // Each pass removes the entry with the smallest start.
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    entries_.erase(oldest);
  }
}

void RemindedLog::prune(double now) {
  if (std::erase_if(entries_, [&](const auto& entry) { return entry.second + kKeepSeconds < now; }) > 0)
    changed_ = true;
}

void RemindedLog::save() {
  if (!changed_ || file_.empty()) return;
  Json json = Json::object();
  // Starts are written rounded to whole numbers.
  for (const auto& [key, start] : entries_) json[key] = std::llround(start);
  if (!Files::writeAtomically(file_, dumpJson(json))) {
    Log::debug("reminders: " + file_.string() + " could not be written");
    return;
  }
  // After a failed write changed_ stays set, so a later save tries again.
  changed_ = false;
}

}  // namespace dialbridge
