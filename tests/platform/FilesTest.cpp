#include <gtest/gtest.h>
#include <sys/stat.h>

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
