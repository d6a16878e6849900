#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace dialbridge {

// The per-user key-value store. Values are strings; flags are "YES" and "NO"; an absent
// key stays absent (no defaults). Safe from any thread.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;

  // A "YES"/"NO" flag: false only for "NO", true only for "YES", `absent` when unset (or
  // anything else).
  bool flag(const std::string& key, bool absent) const;

  // The process-wide store; by default a JsonSettingsStore in the app home.
  static SettingsStore& standard();
  // Replaces the process-wide store (start-up, tests); nullptr returns to the default.
  static void setStandard(std::shared_ptr<SettingsStore> store);
};

// Settings kept as one JSON object in a file, rewritten atomically (mode 0600) on change.
// The file is written outside the lock that readers take, so a read on the main thread
// never waits for another thread's write to reach the disk; writes land in change order
// (an older state never replaces a newer one).
class JsonSettingsStore : public SettingsStore {
 public:
  explicit JsonSettingsStore(std::filesystem::path file);

  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::string serialized() const;  // with mutex_ held
  void write(const std::string& text, std::uint64_t change);

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
  std::uint64_t changes_ = 0;  // with mutex_
  std::mutex fileMutex_;
  std::uint64_t written_ = 0;  // the change on disk; with fileMutex_
};

}  // namespace dialbridge
