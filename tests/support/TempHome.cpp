/*
 * Gives each test a fresh home in a unique temporary folder, with settings kept in its
 * settings.json and a VirtualLoop as the main loop. The destructor uninstalls both before deleting
 * the folder, and ignores deletion errors.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <string>

#include "platform/Paths.h"
#include "platform/SettingsStore.h"

namespace dialbridge::test {

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dialbridge-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  // mkdtemp fills in the XXXXXX in place; if it fails, the fixed name dialbridge-test is used
  // instead.
  dir_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "dialbridge-test";
  Paths::setHome(dir_);
  if (const char* resources = std::getenv("DIALBRIDGE_RESOURCES")) Paths::setResources(resources);
  SettingsStore::setStandard(std::make_shared<JsonSettingsStore>(dir_ / "settings.json"));
  loop_ = std::make_unique<VirtualLoop>();
  MainLoop::setMain(loop_.get());
}

TempHome::~TempHome() {
  MainLoop::setMain(nullptr);
  SettingsStore::setStandard(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace dialbridge::test
