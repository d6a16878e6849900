/*
 * Loads the settings file once into a map of string values and answers every read from that map.
 * Each change updates the map and serializes a snapshot under the value lock, then writes that
 * snapshot under a separate file lock. Each change takes a sequence number, so write drops a
 * snapshot older than the one already on disk. The process-wide store is built lazily on first
 * use.
 */
#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {
std::mutex g_standardMutex;
std::shared_ptr<SettingsStore> g_standard;
}  // namespace

bool SettingsStore::flag(const std::string& key, bool absent) const {
  const std::optional<std::string> value = get(key);
  // An unset key matches neither string, so it falls through to absent, as does any other text.
  if (value == "YES") return true;
  if (value == "NO") return false;
  return absent;
}

SettingsStore& SettingsStore::standard() {
  std::lock_guard lock(g_standardMutex);
  // Built on first use; after setStandard(nullptr) the next call builds a fresh default store over
  // the same file.
  if (!g_standard) g_standard = std::make_shared<JsonSettingsStore>(Paths::home() / "settings.json");
  return *g_standard;
}

void SettingsStore::setStandard(std::shared_ptr<SettingsStore> store) {
  std::lock_guard lock(g_standardMutex);
  g_standard = std::move(store);
}

JsonSettingsStore::JsonSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ec;
  // Only a path that does not exist at all skips reading and leaves an empty store; symlink_status
  // looks at a link itself rather than at its target.
  if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) return;
  auto text = Files::read(file_);
  auto doc = text ? parseJson(*text) : std::nullopt;
  if (!doc || !doc->is_object()) {
    // Keep the unreadable file (and any earlier one) for inspection instead of overwriting it.
    auto aside = Files::moveAside(file_);
    Log::debug("settings file unreadable, " + (aside ? "moved to " + aside->string() : std::string("not moved")));
    return;
  }
  // Values that are not strings are dropped on load, so the next write leaves them out of the
  // file.
  for (const auto& [key, value] : doc->items())
    if (value.is_string()) values_[key] = value.get<std::string>();
}

std::optional<std::string> JsonSettingsStore::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void JsonSettingsStore::set(const std::string& key, const std::string& value) {
  std::string text;
  std::uint64_t change = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Setting the same value again counts no change and writes nothing.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    text = serialized();
    // The number is taken under the same lock as the change, so number order matches the order in
    // which the map changed, even when two threads change it at once.
    change = ++changes_;
  }
  // Two threads may reach write out of order; the number lets write skip whichever snapshot is
  // older.
  write(text, change);
}

void JsonSettingsStore::remove(const std::string& key) {
  std::string text;
  std::uint64_t change = 0;
  {
    std::lock_guard lock(mutex_);
    // Removing an absent key counts no change and leaves the file untouched.
    if (values_.erase(key) == 0) return;
    text = serialized();
    change = ++changes_;
  }
  write(text, change);
}

std::string JsonSettingsStore::serialized() const {
  Json doc = Json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  return dumpJson(doc, 2);
}

void JsonSettingsStore::write(const std::string& text, std::uint64_t change) {
  std::lock_guard lock(fileMutex_);
  // For example, if change 5 is already written and a thread holding change 4 arrives late, 4 <= 5
  // and its older snapshot is dropped.
  if (change <= written_) return;  // a later change is already on disk
  Files::ensureDirectory(file_.parent_path(), 0700);
  if (!Files::writeAtomically(file_, text, 0600)) Log::debug("settings could not be written to " + file_.string());
  // written_ advances even when the write failed, so that snapshot is not tried again; the next
  // change writes the whole map.
  written_ = change;
}

}  // namespace dialbridge
