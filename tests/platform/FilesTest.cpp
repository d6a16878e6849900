#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

using namespace dialbridge;

TEST(Files, AtomicWriteReplacesWholeFileWithMode) {
  test::TempHome home;
  auto file = home.path() / "a.dat";
  ASSERT_TRUE(Files::writeAtomically(file, "first version, longer"));
  ASSERT_TRUE(Files::writeAtomically(file, "second", 0640));
  EXPECT_EQ(Files::read(file), "second");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(Files::writeAtomically(home.path() / "missing" / "dir" / "x", "y"));
  EXPECT_FALSE(Files::read(home.path() / "nope"));
}

TEST(Paths, HomeAndDocumentsAreCreatedPrivate) {
  test::TempHome home;
  Paths::setHome(home.path() / "app");
  auto docs = Paths::documents();
  EXPECT_EQ(docs, home.path() / "app" / "Documents");
  struct stat st {};
  ASSERT_EQ(::stat((home.path() / "app").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Paths::caches(), home.path() / "app" / "Caches");
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(Paths, AnInstalledProgramLooksBesideItsPrefixThenInTheXdgDataFolders) {
  ScopedEnv dataHome("XDG_DATA_HOME", "/home/u/.local/share");
  ScopedEnv dataDirs("XDG_DATA_DIRS", "/opt/share:relative/ignored:/usr/share");
  EXPECT_EQ(Paths::resourceCandidates("/opt/dialbridge/bin/dialbridge"),
            (std::vector<std::filesystem::path>{"/opt/dialbridge/share/dialbridge", "/home/u/.local/share/dialbridge",
                                                "/opt/share/dialbridge", "/usr/share/dialbridge"}));
}

TEST(Paths, WithoutXdgDataDirsTheStandardFoldersAreSearched) {
  ScopedEnv dataHome("XDG_DATA_HOME", "/home/u/.local/share");
  ScopedEnv dataDirs("XDG_DATA_DIRS", nullptr);
  EXPECT_EQ(Paths::resourceCandidates("/usr/bin/dialbridge-gateway"),
            (std::vector<std::filesystem::path>{"/usr/share/dialbridge", "/home/u/.local/share/dialbridge",
                                                "/usr/local/share/dialbridge", "/usr/share/dialbridge"}));
}

TEST(Paths, AProgramInTheBuildTreeUsesTheSourceTreesResources) {
  ScopedEnv dataDirs("XDG_DATA_DIRS", "/usr/share");
  const auto candidates =
      Paths::resourceCandidates(std::filesystem::path(DIALBRIDGE_TEST_BINARY_DIR) / "desktop" / "dialbridge");
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[1], std::filesystem::path(DIALBRIDGE_TEST_RESOURCES_DIR));
}
