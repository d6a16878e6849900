/*
 * Builds a read-only map from each UTF-16 code unit to its pinyin record, and saves and restores
 * it as a binary cache. parse turns the resource text into one record per unit, and fromRecords
 * packs them into two pools: the raw records, and each unit's first reading in the contacts
 * format. Each pool has an offset array of kUnits + 1 entries, where unit c spans offset[c] to
 * offset[c + 1]. encodeCache writes these arrays and pools as they are, stamped with the
 * resource's size and modification time, and decodeCache accepts an archive only when its
 * checksum, stamp, sizes and offsets all check out. load prefers the cache and falls back to
 * parsing, and sharedTable builds one table per process and posts the cache write to the main
 * loop.
 */
#include "contacts/PinyinReadingTable.h"

#include <sys/stat.h>

#include <cstring>

#include "contacts/PinyinOutputFormat.h"
#include "contacts/PinyinReadingFormatter.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

// One slot per UTF-16 code unit; the offset arrays hold one more entry so that c + 1 is a valid
// index even for 0xFFFF.
constexpr std::size_t kUnits = 0x10000;
constexpr std::string_view kMagic = "DBPINYIN2\n";

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::optional<char16_t> parseKey(std::string_view key) {
  // At most eight hex digits, so the value cannot overflow 32 bits before the range check; leading
  // zeros are allowed, so "00004E01" and "4E01" both give 0x4E01.
  if (key.empty() || key.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : key) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // Keys beyond the BMP have no slot, and their line is dropped.
  if (value >= kUnits) return std::nullopt;
  return static_cast<char16_t>(value);
}

bool isValidRecord(std::string_view record) {
  // "(none0)" is treated like a missing record; "()" passes and later splits into one empty
  // reading.
  return record.size() >= 2 && record.front() == '(' && record.back() == ')' && record != "(none0)";
}

// The readings of a valid record: between the first "(" and the first ")", split at ",".
std::vector<std::string_view> splitReadings(std::string_view record) {
  std::vector<std::string_view> readings;
  std::size_t open = record.find('(');
  std::size_t close = record.find(')');
  // A record without both parentheses in order gives no readings; otherwise the loop pushes before
  // testing for a comma, so there is always at least one reading, possibly empty.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return readings;
  std::string_view inner = record.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  while (true) {
    std::size_t comma = inner.find(',', start);
    // Example: "(ding1,zheng1)" gives "ding1" then "zheng1"; "(a,,b)" keeps an empty middle
    // reading.
    readings.push_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return readings;
}

// A word-at-a-time hash over the archive, to tell a damaged cache file.
std::uint64_t checksum(std::string_view data) {
  // The length is folded into the seed, so archives of different lengths start from different
  // states.
  std::uint64_t hash = 0x243F6A8885A308D3ull ^ data.size();
  std::size_t i = 0;
  for (; i + 8 <= data.size(); i += 8) {
    std::uint64_t word;
    // memcpy reads each 8-byte word at any alignment and in host byte order, the same order in
    // which the sizes and offsets are stored.
    std::memcpy(&word, data.data() + i, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  for (; i < data.size(); ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 0x100000001B3ull;
  return hash;
}

// put and take copy a value's raw bytes in host layout; take fails without consuming anything when
// fewer than sizeof(T) bytes remain.
template <typename T>
void put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

template <typename T>
bool take(std::string_view& in, T& value) {
  if (in.size() < sizeof(T)) return false;
  std::memcpy(&value, in.data(), sizeof(T));
  in.remove_prefix(sizeof(T));
  return true;
}

// Size and modification time (ns) of the resource file, to tell whether a cache belongs to it.
bool resourceStamp(const fs::path& file, std::uint64_t& size, std::int64_t& time) {
  struct stat st {};
  // A resource that cannot be stat'ed gives no stamp; load then neither reads a cache nor reads
  // the file.
  if (::stat(file.c_str(), &st) != 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds fold into one count: 5 s and 250 ns give 5000000250, so edits within
  // the same second can still give different stamps.
  time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

std::unique_ptr<PinyinReadingTable> PinyinReadingTable::fromRecords(std::vector<std::string_view> records) {
  std::unique_ptr<PinyinReadingTable> table(new PinyinReadingTable());
  const PinyinOutputFormat contacts = PinyinOutputFormat::contactsFormat();
  table->offset_.resize(kUnits + 1);
  table->contactsOffset_.resize(kUnits + 1);
  for (std::size_t c = 0; c < kUnits; ++c) {
    // Each unit's start is the pool size before its text is appended, so an empty record leaves
    // offset[c] == offset[c + 1], which recordOfChar reads as no record.
    table->offset_[c] = static_cast<std::uint32_t>(table->pool_.size());
    table->contactsOffset_[c] = static_cast<std::uint32_t>(table->contactsPool_.size());
    // Slots past the end of a short records vector are treated as empty.
    if (c >= records.size() || records[c].empty()) continue;
    // Copies the record text, so the views in records need not outlive the table.
    table->pool_ += records[c];
    ++table->count_;
    std::vector<std::string_view> readings = splitReadings(records[c]);
    // Only the first reading goes into the contacts pool: "(lu:3,lu4)" stores "lv".
    if (!readings.empty()) table->contactsPool_ += PinyinReadingFormatter::formatReading(readings.front(), contacts);
  }
  table->offset_[kUnits] = static_cast<std::uint32_t>(table->pool_.size());
  table->contactsOffset_[kUnits] = static_cast<std::uint32_t>(table->contactsPool_.size());
  return table;
}

std::unique_ptr<PinyinReadingTable> PinyinReadingTable::parse(std::string_view text) {
  // Every slot is empty until a line sets it; the views point into text, which fromRecords copies
  // from.
  std::vector<std::string_view> records(kUnits);
  std::size_t start = 0;
  while (start < text.size()) {
    // Only CR LF ends a line; a bare LF stays part of the line's text.
    std::size_t end = text.find("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 2;

    std::string_view fields[2];
    std::size_t count = 0;
    std::size_t i = 0;
    // Takes the first two runs of text separated by spaces or tabs; anything after the record is
    // ignored.
    while (count < 2) {
      while (i < line.size() && isSpace(line[i])) ++i;
      if (i >= line.size()) break;
      std::size_t from = i;
      while (i < line.size() && !isSpace(line[i])) ++i;
      fields[count++] = line.substr(from, i - from);
    }
    // Blank lines, lines with one field and lines whose key is not in-range hex are skipped.
    if (count < 2) continue;
    std::optional<char16_t> key = parseKey(fields[0]);
    if (!key) continue;
    // A later line for the same key replaces the earlier one; an invalid record means "no reading".
    records[*key] = isValidRecord(fields[1]) ? fields[1] : std::string_view();
  }
  return fromRecords(std::move(records));
}

// The cache holds the table as it is in memory: the two offset arrays and the two pools.
std::string PinyinReadingTable::encodeCache(std::uint64_t resourceSize, std::int64_t resourceTime) const {
  // Layout: magic, resource size and time (8 bytes each), count, pool size and contacts pool size
  // (4 bytes each), both 65537-entry offset arrays, both pools, then an 8-byte checksum over
  // everything before it.
  std::string out(kMagic);
  put(out, resourceSize);
  put(out, resourceTime);
  put(out, static_cast<std::uint32_t>(count_));
  put(out, static_cast<std::uint32_t>(pool_.size()));
  put(out, static_cast<std::uint32_t>(contactsPool_.size()));
  out.append(reinterpret_cast<const char*>(offset_.data()), offset_.size() * sizeof(std::uint32_t));
  out.append(reinterpret_cast<const char*>(contactsOffset_.data()), contactsOffset_.size() * sizeof(std::uint32_t));
  out += pool_;
  out += contactsPool_;
  put(out, checksum(out));
  return out;
}

std::unique_ptr<PinyinReadingTable> PinyinReadingTable::decodeCache(std::string_view archive,
                                                                    std::uint64_t resourceSize,
                                                                    std::int64_t resourceTime) {
  if (archive.size() < kMagic.size() + sizeof(std::uint64_t)) return nullptr;
  std::string_view body = archive.substr(0, archive.size() - sizeof(std::uint64_t));
  std::string_view tail = archive.substr(body.size());
  std::uint64_t sum = 0;
  // The checksum covers every byte except itself and is tested first, so a damaged file is caught
  // before any of its fields is used.
  if (!take(tail, sum) || sum != checksum(body)) return nullptr;
  if (body.substr(0, kMagic.size()) != kMagic) return nullptr;
  body.remove_prefix(kMagic.size());

  std::uint64_t size = 0;
  std::int64_t time = 0;
  std::uint32_t count = 0, poolSize = 0, contactsPoolSize = 0;
  if (!take(body, size) || !take(body, time) || !take(body, count) || !take(body, poolSize) ||
      !take(body, contactsPoolSize)) {
    return nullptr;
  }
  // A cache made from a resource file of a different size or modification time is stale; load then
  // parses again.
  if (size != resourceSize || time != resourceTime) return nullptr;
  const std::size_t arrayBytes = (kUnits + 1) * sizeof(std::uint32_t);
  // The body must be exactly the two arrays plus the two pools, so poolSize and contactsPoolSize
  // cannot point past the data.
  if (body.size() != 2 * arrayBytes + poolSize + contactsPoolSize) return nullptr;

  std::unique_ptr<PinyinReadingTable> table(new PinyinReadingTable());
  table->offset_.resize(kUnits + 1);
  table->contactsOffset_.resize(kUnits + 1);
  std::memcpy(table->offset_.data(), body.data(), arrayBytes);
  std::memcpy(table->contactsOffset_.data(), body.data() + arrayBytes, arrayBytes);
  table->pool_.assign(body.substr(2 * arrayBytes, poolSize));
  table->contactsPool_.assign(body.substr(2 * arrayBytes + poolSize));
  table->count_ = count;
  // Offsets must rise within their pools, so that no lookup reads outside them.
  auto rising = [](const std::vector<std::uint32_t>& offsets, std::size_t end) {
    // Starting at 0, ending at the pool size and never falling keeps every substr in recordOfChar
    // and contactsReadingOfChar inside its pool.
    if (offsets.front() != 0 || offsets.back() != end) return false;
    for (std::size_t c = 0; c < kUnits; ++c) {
      if (offsets[c] > offsets[c + 1]) return false;
    }
    return true;
  };
  if (!rising(table->offset_, poolSize) || !rising(table->contactsOffset_, contactsPoolSize)) return nullptr;
  return table;
}

PinyinReadingTable::Loaded PinyinReadingTable::load(const fs::path& resourceFile, const fs::path& directory) {
  Loaded loaded;
  std::uint64_t size = 0;
  std::int64_t time = 0;
  // Without a stamp there is nothing to match a cache against, so the cache is not read.
  bool haveResource = resourceStamp(resourceFile, size, time);

  if (haveResource) {
    if (std::optional<std::string> archive = Files::read(directory / kCacheName)) {
      loaded.table = decodeCache(*archive, size, time);
      // A cache that fails to decode falls through to parsing, and the new archive then replaces
      // it.
      if (loaded.table) {
        loaded.fromCache = true;
        return loaded;
      }
    }
  }

  // A missing stamp skips this read too, giving the same empty table as an unreadable file.
  std::optional<std::string> text = haveResource ? Files::read(resourceFile) : std::nullopt;
  if (!text) {
    Log::debug("pinyin reading table: cannot read " + resourceFile.string());
    // Parsing empty text gives all-zero offsets and empty pools, so lookups still work and find
    // nothing; cacheArchive stays empty, so nothing is written.
    loaded.table = parse("");
    return loaded;
  }
  loaded.table = parse(*text);
  loaded.cacheArchive = loaded.table->encodeCache(size, time);
  return loaded;
}

bool PinyinReadingTable::writeCache(const fs::path& directory, std::string_view archive) {
  if (archive.empty()) return false;
  // The folder is created with mode 0700 and the file written with mode 0600.
  if (!Files::ensureDirectory(directory, 0700)) return false;
  return Files::writeAtomically(directory / kCacheName, archive, 0600);
}

fs::path PinyinReadingTable::cacheDirectory() { return Paths::caches() / "PinyinCache"; }

const PinyinReadingTable& PinyinReadingTable::sharedTable() {
  // A function-local static is initialized once; concurrent first callers block until the lambda
  // returns.
  static const std::unique_ptr<PinyinReadingTable> shared = [] {
    fs::path directory = cacheDirectory();
    Loaded loaded = load(Paths::resources() / kResourceName, directory);
    // Only the shared table gets a directory; tables from load or parse keep it empty.
    loaded.table->directory_ = directory;
    // Empty when the table came from the cache, so an unchanged resource causes no write.
    if (!loaded.cacheArchive.empty()) {
      // Written later on the main loop, so the load does not wait for the disk. The first use may
      // come from a background thread while the app is closing: then the cache waits for a later run.
      MainLoop::postToMain([directory, archive = std::move(loaded.cacheArchive)] {
        if (!writeCache(directory, archive)) Log::debug("pinyin reading table: cache not written");
      });
    }
    return std::move(loaded.table);
  }();
  return *shared;
}

std::optional<std::string_view> PinyinReadingTable::recordOfChar(char16_t c) const {
  std::uint32_t begin = offset_[c], end = offset_[c + 1];
  // Equal offsets mean the unit had no valid record.
  if (begin == end) return std::nullopt;
  return std::string_view(pool_).substr(begin, end - begin);
}

std::vector<std::string> PinyinReadingTable::readingsOfChar(char16_t c) const {
  std::vector<std::string> readings;
  if (std::optional<std::string_view> record = recordOfChar(c)) {
    // Each reading is copied out of the pool; a unit without a record gives an empty vector.
    for (std::string_view reading : splitReadings(*record)) readings.emplace_back(reading);
  }
  return readings;
}

}  // namespace dialbridge
