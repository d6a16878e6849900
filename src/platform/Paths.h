#pragma once

#include <filesystem>
#include <vector>

namespace dialbridge {

// Where the app keeps its data.
//   home       $XDG_DATA_HOME/dialbridge, else ~/.local/share/dialbridge (created 0700)
//   documents  home/Documents (the stores' archive files)
//   caches     $XDG_CACHE_HOME/dialbridge, else ~/.cache/dialbridge
//   resources  language tables, keys, data files, images: $DIALBRIDGE_RESOURCES; else the
//              install prefix's share/dialbridge, found from the program's own place; else,
//              for a program in the build tree, the source tree's resources/; else
//              dialbridge/ in $XDG_DATA_HOME or $XDG_DATA_DIRS (see resourceCandidates)
// Each can be overridden (tests, the --home flag); setHome also moves caches under home.
class Paths {
 public:
  static std::filesystem::path home();
  // Where home() is when nothing overrides it, without creating it.
  static std::filesystem::path defaultHome();
  static std::filesystem::path documents();
  static std::filesystem::path caches();
  static std::filesystem::path resources();

  // The folders resources() tries in order, for a program at `program`; the first that holds
  // the English language table wins. Without DIALBRIDGE_RESOURCES set.
  static std::vector<std::filesystem::path> resourceCandidates(const std::filesystem::path& program);

  static void setHome(const std::filesystem::path& dir);
  static void setCaches(const std::filesystem::path& dir);
  static void setResources(const std::filesystem::path& dir);
};

}  // namespace dialbridge
