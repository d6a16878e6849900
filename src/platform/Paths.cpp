#include "platform/Paths.h"

#include <cstdlib>
#include <mutex>

#include "platform/Files.h"

#ifndef DIALBRIDGE_RESOURCES_DIR
#define DIALBRIDGE_RESOURCES_DIR "resources"
#endif

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
fs::path g_home, g_caches, g_resources;

fs::path userHome() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

fs::path xdg(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return fs::path(value);
  return userHome() / fallback;
}

}  // namespace

fs::path Paths::home() {
  std::lock_guard lock(g_mutex);
  if (g_home.empty()) g_home = xdg("XDG_DATA_HOME", ".local/share") / "dialbridge";
  Files::ensureDirectory(g_home, 0700);
  return g_home;
}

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
    g_resources = env && *env ? fs::path(env) : fs::path(DIALBRIDGE_RESOURCES_DIR);
  }
  return g_resources;
}

void Paths::setHome(const fs::path& dir) {
  std::lock_guard lock(g_mutex);
  g_home = dir;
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
