#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dialbridge {

// The archive files of the device stores: a JSON array of records, each an object with
// string fields under fixed keys in a fixed order; the array keeps the list order.
class MCodeArchive {
 public:
  using Row = std::vector<std::string>;  // one value per key, in key order

  // Reads the file's records. A missing file gives an empty list. A file that exists but
  // cannot be decoded also gives an empty list, and is first moved aside to a ".corrupt"
  // name beside it (never overwritten) so nothing is lost; that is logged. A key missing
  // from a record reads as the empty text.
  static std::vector<Row> load(const std::filesystem::path& file, const std::vector<std::string>& keys);

  // Rewrites the whole file atomically with mode 0600; the old file is replaced only once
  // the new one is complete ("file is no existed" is logged when there was none). False
  // when the write failed (logged); the old file is then untouched.
  static bool save(const std::filesystem::path& file, const std::vector<std::string>& keys,
                   const std::vector<Row>& rows);
};

}  // namespace dialbridge
