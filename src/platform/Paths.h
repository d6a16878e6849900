#pragma once

#include <filesystem>

namespace dialbridge {

// Where the app keeps its data.
//   home       $XDG_DATA_HOME/dialbridge, else ~/.local/share/dialbridge (created 0700)
//   documents  home/Documents (the stores' archive files)
//   caches     $XDG_CACHE_HOME/dialbridge, else ~/.cache/dialbridge
//   resources  language tables, keys, data files: $DIALBRIDGE_RESOURCES, else the build's folder
// Each can be overridden (tests, the --home flag); setHome also moves caches under home.
class Paths {
 public:
  static std::filesystem::path home();
  static std::filesystem::path documents();
  static std::filesystem::path caches();
  static std::filesystem::path resources();

  static void setHome(const std::filesystem::path& dir);
  static void setCaches(const std::filesystem::path& dir);
  static void setResources(const std::filesystem::path& dir);
};

}  // namespace dialbridge
