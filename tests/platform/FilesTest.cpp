#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
  test::TempHome home;
  auto fifo = home.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto zero = home.path() / "zero";
  std::filesystem::create_symlink("/dev/zero", zero);
  auto big = home.path() / "big";
  ASSERT_TRUE(Files::writeAtomically(big, std::string(1000, 'x')));
  EXPECT_FALSE(Files::read(fifo));  // returns at once: never waits for a writer
  EXPECT_FALSE(Files::read(zero));  // never reads a device to its end
  EXPECT_FALSE(Files::read(big, 999));
  EXPECT_EQ(Files::read(big, 1000)->size(), 1000u);
}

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
  EXPECT_FALSE(Files::moveAside(home.path() / "absent"));
}

// What a save killed mid-write leaves: removed at start when its writer is gone; the files
// of a live writer (this process) and other names stay.
TEST(Files, StaleTemporariesOfGoneWritersAreRemoved) {
  test::TempHome home;
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const std::string own = std::to_string(::getpid()), dead = std::to_string(gone);
  std::filesystem::create_directories(home.path() / "Documents");
  const std::filesystem::path stale[] = {home.path() / ("settings.json.tmp." + dead + ".0"),
                                         home.path() / "Documents" / ("MJoinCodes.dat.tmp." + dead + ".17")};
  const std::filesystem::path kept[] = {home.path() / ("settings.json.tmp." + own + ".3"), home.path() / "notes.tmp",
                                        home.path() / ("x.tmp." + dead), home.path() / "MJoinCodes.dat"};
  for (const auto& f : stale) ASSERT_TRUE(Files::writeAtomically(f, "secret"));
  for (const auto& f : kept) ASSERT_TRUE(Files::writeAtomically(f, "keep"));
  EXPECT_EQ(Files::removeStaleTemporaries(home.path()), 2);
  for (const auto& f : stale) EXPECT_FALSE(Files::exists(f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(Files::exists(f)) << f;
}
