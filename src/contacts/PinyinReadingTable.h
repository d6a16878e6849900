#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

// The Hanyu Pinyin readings of ideographs, by UTF-16 code unit; read-only once built.
//
// Source: the resource "pinyin_readings.txt", lines ending in CR LF, each "4E01 (ding1,zheng1)":
// the code unit in hexadecimal, white space, the record. A record is valid when it begins with
// "(" and ends with ")" and is not "(none0)". The parsed table is kept as a binary cache file
// "pinyin_readings.cache" in the caches folder, read instead of the resource on later starts.
class PinyinReadingTable {
 public:
  // The process-wide table, built on first use (safe when first called from several threads
  // at once; later callers wait for the build). When it had to parse the resource file, the
  // cache is written afterwards on the main loop.
  static const PinyinReadingTable& sharedTable();

  // Building blocks of sharedTable, also used by tests and benchmarks.
  struct Loaded {
    std::unique_ptr<PinyinReadingTable> table;
    bool fromCache = false;
    std::string cacheArchive;  // to write when the table was parsed, else empty
  };
  // Reads the cache in directory when it decodes and belongs to the resource file as it is
  // now (same size and modification time); otherwise parses the resource file (a missing or
  // unreadable resource gives an empty table).
  static Loaded load(const std::filesystem::path& resourceFile, const std::filesystem::path& directory);
  // Creates directory and writes the archive there atomically; false on failure or for an
  // empty archive (a table that came from the cache has nothing to write).
  static bool writeCache(const std::filesystem::path& directory, std::string_view archive);
  static std::unique_ptr<PinyinReadingTable> parse(std::string_view text);
  static std::unique_ptr<PinyinReadingTable> decodeCache(std::string_view archive, std::uint64_t resourceSize,
                                                         std::int64_t resourceTime);
  std::string encodeCache(std::uint64_t resourceSize, std::int64_t resourceTime) const;

  static constexpr const char* kResourceName = "pinyin_readings.txt";
  static constexpr const char* kCacheName = "pinyin_readings.cache";
  // The cache folder inside Paths::caches().
  static std::filesystem::path cacheDirectory();

  // The valid record of a code unit ("(ding1,zheng1)"), or nothing.
  std::optional<std::string_view> recordOfChar(char16_t c) const;

  // The text between the first "(" and the first ")" of the record, split at ",".
  std::vector<std::string> readingsOfChar(char16_t c) const;

  // The first reading in the contacts format (no tone, "v", lower case); empty when none.
  std::string_view contactsReadingOfChar(char16_t c) const {
    return std::string_view(contactsPool_).substr(contactsOffset_[c], contactsOffset_[c + 1] - contactsOffset_[c]);
  }

  // Number of characters with a valid record.
  std::size_t size() const { return count_; }

  // Where this table's cache lives (empty for a table not made by sharedTable).
  const std::filesystem::path& directory() const { return directory_; }

 private:
  PinyinReadingTable() = default;
  // records: one per code unit, empty for none.
  static std::unique_ptr<PinyinReadingTable> fromRecords(std::vector<std::string_view> records);

  std::filesystem::path directory_;
  std::string pool_;
  std::vector<std::uint32_t> offset_;  // 65537 entries into pool_
  std::string contactsPool_;
  std::vector<std::uint32_t> contactsOffset_;
  std::size_t count_ = 0;
};

}  // namespace dialbridge
