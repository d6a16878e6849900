#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// Whole-file reads and atomic writes.
class Files {
 public:
  // The file's bytes, or nothing when it cannot be read.
  static std::optional<std::string> read(const std::filesystem::path& path);

  // Writes a temporary file beside path, fsyncs it, renames it over path and fsyncs the
  // folder, so readers see the old or the new content, never a mix. False on failure
  // (the old file is then untouched).
  static bool writeAtomically(const std::filesystem::path& path, std::string_view data,
                              unsigned mode = 0600);

  // Creates the folder and its parents with the given mode; true when it exists afterwards.
  static bool ensureDirectory(const std::filesystem::path& dir, unsigned mode = 0700);

  // Removes a file; true when it is gone afterwards.
  static bool remove(const std::filesystem::path& path);

  static bool exists(const std::filesystem::path& path);
};

}  // namespace dialbridge
