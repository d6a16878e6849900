/*
 * Works out the home, caches and resources folders and caches each in a file-level path under one
 * mutex, so the first getter call fixes the value until a setter replaces it. home() and caches()
 * create their folder with mode 0700 on every call. resources() searches its candidate folders
 * once and takes the first that holds the English language table.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"

#ifndef DIALBRIDGE_RESOURCES_DIR
#define DIALBRIDGE_RESOURCES_DIR "resources"
#endif
// Where an installed program finds its data, relative to its own folder ("../share/dialbridge").
#ifndef DIALBRIDGE_INSTALLED_RESOURCES
#define DIALBRIDGE_INSTALLED_RESOURCES "../share/dialbridge"
#endif
// The build tree: a program inside it uses the source tree's resources.
#ifndef DIALBRIDGE_BINARY_DIR
#define DIALBRIDGE_BINARY_DIR ""
#endif

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_home, g_caches, g_resources;

fs::path userHome() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the system temp directory.
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

fs::path xdg(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // Only an absolute value counts; a relative or empty value falls back to the folder under the
  // user's home.
  if (value && *value == '/') return fs::path(value);
  return userHome() / fallback;
}

bool holdsResources(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "LOCALLanguage_en.plist", ec);
}

// True when path is dir itself or lies below it, compared lexically without touching the disk; an
// empty dir, such as the default build-tree macro, matches nothing.
bool inside(const fs::path& path, const fs::path& dir) {
  if (dir.empty()) return false;
  const fs::path relative = path.lexically_normal().lexically_relative(dir.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

fs::path findResources() {
  std::error_code ec;
  // When the link cannot be read, program stays empty and only the XDG folders are tried; if none
  // of them holds the table, the relative default is used.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  for (const fs::path& dir : Paths::resourceCandidates(ec ? fs::path() : program)) {
    if (holdsResources(dir)) return dir;
  }
  return fs::path(DIALBRIDGE_RESOURCES_DIR);
}

}  // namespace

std::vector<fs::path> Paths::resourceCandidates(const fs::path& program) {
  std::vector<fs::path> candidates;
  if (!program.empty()) {
    // For a program at /opt/x/bin/dialbridge, this first candidate is /opt/x/share/dialbridge.
    candidates.push_back((program.parent_path() / DIALBRIDGE_INSTALLED_RESOURCES).lexically_normal());
    if (inside(program, DIALBRIDGE_BINARY_DIR)) candidates.emplace_back(DIALBRIDGE_RESOURCES_DIR);
  }
  candidates.push_back(xdg("XDG_DATA_HOME", ".local/share") / "dialbridge");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  // Splits the colon list; with "a:b" the loop takes "a", then "b", then stops. Empty and relative
  // entries are skipped.
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') candidates.push_back(fs::path(dir) / "dialbridge");
    start = end + 1;
  }
  return candidates;
}

fs::path Paths::home() {
  std::lock_guard lock(g_mutex);
  if (g_home.empty()) g_home = defaultHome();
  // Creates the folder on every call, so a home given to setHome is made on first use.
  Files::ensureDirectory(g_home, 0700);
  return g_home;
}

fs::path Paths::defaultHome() { return xdg("XDG_DATA_HOME", ".local/share") / "dialbridge"; }

fs::path Paths::documents() {
  fs::path dir = home() / "Documents";
  Files::ensureDirectory(dir, 0700);
  return dir;
}

fs::path Paths::caches() {
  std::lock_guard lock(g_mutex);
  if (g_caches.empty()) g_caches = xdg("XDG_CACHE_HOME", ".cache") / "dialbridge";
  Files::ensureDirectory(g_caches, 0700);
  return g_caches;
}

fs::path Paths::resources() {
  std::lock_guard lock(g_mutex);
  if (g_resources.empty()) {
    const char* env = std::getenv("DIALBRIDGE_RESOURCES");
    g_resources = env && *env ? fs::path(env) : findResources();
    Log::debug("resources in " + g_resources.string());
  }
  return g_resources;
}

void Paths::setHome(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_home = dir;
  // Caches follow the new home even if they were set or resolved earlier; call setCaches
  // afterwards to choose another folder.
  g_caches = dir / "Caches";
}

void Paths::setCaches(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_caches = dir;
}

void Paths::setResources(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_resources = dir;
}

}  // namespace dialbridge
