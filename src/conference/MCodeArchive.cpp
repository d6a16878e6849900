/*
 * Reads and writes lists of string rows as a JSON array of objects, one object per row with one
 * field per key. Loading fails as a whole on any malformed record and then moves the file aside.
 * Saving builds the array from the rows and replaces the file atomically.
 */
#include "conference/MCodeArchive.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace dialbridge {

namespace fs = std::filesystem;

namespace {
// Appends to rows as it goes, so on false the caller holds a partial list. Example:
// [{"mCode":"1"},{"mCode":5}] appends one row, then fails on the number.
bool decode(const std::string& text, const std::vector<std::string>& keys, std::vector<MCodeArchive::Row>& rows) {
  std::optional<Json> root = parseJson(text);
  if (!root || !root->is_array()) return false;
  for (const Json& record : *root) {
    if (!record.is_object()) return false;
    MCodeArchive::Row row;
    for (const auto& key : keys) {
      auto it = record.find(key);
      // Missing or null keys read as empty text, so every row gets exactly one value per key.
      if (it == record.end() || it->is_null()) {
        row.emplace_back();
      } else if (it->is_string()) {
        row.push_back(it->get<std::string>());
      } else {
        return false;
      }
    }
    rows.push_back(std::move(row));
  }
  return true;
}
}  // namespace

std::vector<MCodeArchive::Row> MCodeArchive::load(const fs::path& file, const std::vector<std::string>& keys) {
  std::vector<Row> rows;
  if (!Files::exists(file)) return rows;
  std::optional<std::string> text = Files::read(file);
  if (text && decode(*text, keys, rows)) return rows;
  // Drops any rows decode appended before it failed.
  rows.clear();
  if (auto aside = Files::moveAside(file)) {
    Log::debug("cannot decode " + file.string() + ", moved to " + aside->string());
  } else {
    Log::debug("cannot decode " + file.string() + ", and moving it aside failed");
  }
  return rows;
}

bool MCodeArchive::save(const fs::path& file, const std::vector<std::string>& keys, const std::vector<Row>& rows) {
  // The new archive replaces the old one by an atomic rename: removing the old file first
  // would lose the codes on disk if the write then failed.
  if (!Files::exists(file)) Log::debug("file is no existed");
  Json list = Json::array();
  for (const Row& row : rows) {
    Json record = Json::object();
    // Rows shorter than the key list are padded with empty text; extra values are ignored.
    for (std::size_t i = 0; i < keys.size(); ++i) record[keys[i]] = i < row.size() ? row[i] : std::string();
    list.push_back(std::move(record));
  }
  Files::ensureDirectory(file.parent_path());
  if (!Files::writeAtomically(file, dumpJson(list, 1) + "\n", 0600)) {
    Log::debug("cannot write " + file.string());
    return false;
  }
  return true;
}

}  // namespace dialbridge
