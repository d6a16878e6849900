/*
 * Tests the file helpers and the path lookup against a throwaway home directory from
 * test::TempHome. Atomic writes are checked for whole replacement and for their permission bits.
 * Reads are checked for refusing FIFOs, devices and files over a size limit, and moveAside for
 * numbering each kept copy. The Paths tests set the XDG variables through ScopedEnv so the
 * resource search order can be compared exactly. The last test forks a child that exits at once to
 * get the pid of a writer that is gone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  // The first text is longer, so any leftover tail would show in the read below if the second
  // write did not replace the whole file.
  ASSERT_TRUE(Files::writeAtomically(file, "first version, longer"));
  // The third argument is the mode, and the stat below masks st_mode to the permission bits to
  // check that 0640 is what the file ends up with.
  ASSERT_TRUE(Files::writeAtomically(file, "second", 0640));
  EXPECT_EQ(Files::read(file), "second");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A write into a directory that does not exist fails rather than creating the missing parents.
  EXPECT_FALSE(Files::writeAtomically(home.path() / "missing" / "dir" / "x", "y"));
  // A missing file reads as an empty optional, which EXPECT_FALSE tests through its bool
  // conversion.
  EXPECT_FALSE(Files::read(home.path() / "nope"));
}

TEST(Paths, HomeAndDocumentsAreCreatedPrivate) {
  test::TempHome home;
  // The home folder is expected to exist with mode 0700 once documents() has returned, and
  // documents and caches both resolve beneath it.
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
  // Saves the current value, if any, before overwriting it; a null value unsets the variable,
  // which is how a test asks for it to be absent.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // With nothing saved the variable is unset again, so a variable that did not exist before the
  // test does not linger afterwards.
  ~ScopedEnv() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }
  // Copies are refused so only one object restores the variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Holds the caller's pointer rather than a copy; the tests pass string literals, which outlive
  // the object.
  const char* name_;
  std::optional<std::string> saved_;
};

// From /opt/dialbridge/bin/dialbridge the first candidate is share/dialbridge beside the bin
// folder, then XDG_DATA_HOME, then each absolute entry of XDG_DATA_DIRS in order; relative/ignored
// is left out.
TEST(Paths, AnInstalledProgramLooksBesideItsPrefixThenInTheXdgDataFolders) {
  ScopedEnv dataHome("XDG_DATA_HOME", "/home/u/.local/share");
  ScopedEnv dataDirs("XDG_DATA_DIRS", "/opt/share:relative/ignored:/usr/share");
  EXPECT_EQ(Paths::resourceCandidates("/opt/dialbridge/bin/dialbridge"),
            (std::vector<std::filesystem::path>{"/opt/dialbridge/share/dialbridge", "/home/u/.local/share/dialbridge",
                                                "/opt/share/dialbridge", "/usr/share/dialbridge"}));
}

// With XDG_DATA_DIRS unset the defaults /usr/local/share and /usr/share are used, so
// /usr/share/dialbridge appears twice: once from the /usr prefix of the program and once from the
// defaults.
TEST(Paths, WithoutXdgDataDirsTheStandardFoldersAreSearched) {
  ScopedEnv dataHome("XDG_DATA_HOME", "/home/u/.local/share");
  ScopedEnv dataDirs("XDG_DATA_DIRS", nullptr);
  EXPECT_EQ(Paths::resourceCandidates("/usr/bin/dialbridge-gateway"),
            (std::vector<std::filesystem::path>{"/usr/share/dialbridge", "/home/u/.local/share/dialbridge",
                                                "/usr/local/share/dialbridge", "/usr/share/dialbridge"}));
}

// DIALBRIDGE_TEST_BINARY_DIR and DIALBRIDGE_TEST_RESOURCES_DIR are given at build time; a program
// under the binary directory gets the source tree's resources as its second candidate.
TEST(Paths, AProgramInTheBuildTreeUsesTheSourceTreesResources) {
  ScopedEnv dataDirs("XDG_DATA_DIRS", "/usr/share");
  const auto candidates =
      Paths::resourceCandidates(std::filesystem::path(DIALBRIDGE_TEST_BINARY_DIR) / "desktop" / "dialbridge");
  // Checked first so that indexing candidates[1] below is defined.
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[1], std::filesystem::path(DIALBRIDGE_TEST_RESOURCES_DIR));
}

TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
  test::TempHome home;
  auto fifo = home.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto zero = home.path() / "zero";
  // The link has an ordinary name but leads to a device that has no end.
  std::filesystem::create_symlink("/dev/zero", zero);
  auto big = home.path() / "big";
  ASSERT_TRUE(Files::writeAtomically(big, std::string(1000, 'x')));
  EXPECT_FALSE(Files::read(fifo));  // returns at once: never waits for a writer
  EXPECT_FALSE(Files::read(zero));  // never reads a device to its end
  // The limit is inclusive: the 1000-byte file is refused at 999 and read whole at 1000.
  EXPECT_FALSE(Files::read(big, 999));
  EXPECT_EQ(Files::read(big, 1000)->size(), 1000u);
}

// Each moveAside takes the next name in the series .corrupt, .corrupt.2, .corrupt.3, so three
// rounds keep all three texts.
TEST(Files, MoveAsideKeepsEveryEarlierFile) {
  test::TempHome home;
  auto file = home.path() / "store.dat";
  for (const char* text : {"one", "two", "three"}) {
    ASSERT_TRUE(Files::writeAtomically(file, text));
    ASSERT_TRUE(Files::moveAside(file));
  }
  EXPECT_FALSE(Files::exists(file));
  EXPECT_EQ(Files::read(file.string() + ".corrupt"), "one");
  EXPECT_EQ(Files::read(file.string() + ".corrupt.2"), "two");
  EXPECT_EQ(Files::read(file.string() + ".corrupt.3"), "three");
  // Moving aside a file that does not exist reports failure.
  EXPECT_FALSE(Files::moveAside(home.path() / "absent"));
}

// What a save killed mid-write leaves: removed at start when its writer is gone; the files
// of a live writer (this process) and other names stay.
TEST(Files, StaleTemporariesOfGoneWritersAreRemoved) {
  test::TempHome home;
  // The child is reaped with waitpid before its pid is used, so the pid names a process that has
  // ended.
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const std::string own = std::to_string(::getpid()), dead = std::to_string(gone);
  std::filesystem::create_directories(home.path() / "Documents");
  // Stale names have the form name.tmp.pid.counter with the dead pid; the one under Documents
  // shows that subfolders are searched too.
  const std::filesystem::path stale[] = {home.path() / ("settings.json.tmp." + dead + ".0"),
                                         home.path() / "Documents" / ("MJoinCodes.dat.tmp." + dead + ".17")};
  // Kept: a temporary of this live process, a name with no pid, a dead pid without the trailing
  // counter, and an ordinary file.
  const std::filesystem::path kept[] = {home.path() / ("settings.json.tmp." + own + ".3"), home.path() / "notes.tmp",
                                        home.path() / ("x.tmp." + dead), home.path() / "MJoinCodes.dat"};
  for (const auto& f : stale) ASSERT_TRUE(Files::writeAtomically(f, "secret"));
  for (const auto& f : kept) ASSERT_TRUE(Files::writeAtomically(f, "keep"));
  // The count returned is the number removed, here the two stale entries.
  EXPECT_EQ(Files::removeStaleTemporaries(home.path()), 2);
  for (const auto& f : stale) EXPECT_FALSE(Files::exists(f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(Files::exists(f)) << f;
}
