#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// Whole-file reads and atomic writes.
class Files {
 public:
  // Larger files are not read: every store is far smaller.
  static constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

  // The file's bytes, or nothing when it cannot be read: absent, not a regular file (a FIFO
  // or a device is never waited on nor read to its end), or larger than maxBytes.
  static std::optional<std::string> read(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxReadBytes);

  // Moves an unreadable file aside for inspection, to path + ".corrupt", or ".corrupt.2",
  // ".corrupt.3", ... so that an earlier one is kept; the new path, or nothing on failure.
  static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

  // Removes the temporary files writeAtomically leaves behind when a process is killed
  // mid-write (they may hold a store's secrets): files of its naming in dir and below whose
  // writing process is gone. Returns how many were removed.
  static int removeStaleTemporaries(const std::filesystem::path& dir);

  // Writes a temporary file beside path, fsyncs it, renames it over path and fsyncs the
  // folder, so readers see the old or the new content, never a mix. False on failure
  // (the old file is then untouched).
  static bool writeAtomically(const std::filesystem::path& path, std::string_view data, unsigned mode = 0600);

  // Creates the folder and its parents with the given mode; true when it exists afterwards.
  static bool ensureDirectory(const std::filesystem::path& dir, unsigned mode = 0700);

  // Removes a file; true when it is gone afterwards.
  static bool remove(const std::filesystem::path& path);

  static bool exists(const std::filesystem::path& path);
};

}  // namespace dialbridge
