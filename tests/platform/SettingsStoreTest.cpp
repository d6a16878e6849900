/*
 * Tests JsonSettingsStore, a key-value store kept in a JSON file, and how the standard store reads
 * flags. Values written through one object are read back by a fresh object on the same file, which
 * must have mode 0600. Four threads write through one store and every key must survive. A file
 * that is not a JSON object, or is not a regular file at all, is moved aside under the .corrupt
 * series of names and the store starts empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

using namespace dialbridge;

TEST(SettingsStore, AbsentStaysAbsentAndValuesSurviveRestart) {
  test::TempHome home;
  auto file = home.path() / "s.json";
  {
    JsonSettingsStore store(file);
    EXPECT_FALSE(store.get("updateTime"));
    store.set("updateTime", "10s");
    store.set("HIGHLIGHTKEY", "YES");
    // A key that is set and then removed is absent after reopening.
    store.remove("HIGHLIGHTKEY");
  }
  JsonSettingsStore reopened(file);
  EXPECT_EQ(reopened.get("updateTime"), "10s");
  EXPECT_FALSE(reopened.get("HIGHLIGHTKEY"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SettingsStore, FlagsAreYesOrNoAndAnythingElseReadsAsTheDefault) {
  test::TempHome home;
  SettingsStore& store = SettingsStore::standard();
  const struct {
    std::optional<std::string> value;
    bool whenOn, whenOff;  // read with absent = true, absent = false
  } cases[] = {{std::nullopt, true, false}, {"YES", true, true}, {"NO", false, false}, {"yes", true, false}};
  for (const auto& c : cases) {
    if (c.value) {
      store.set("flag", *c.value);
    } else {
      store.remove("flag");
    }
    EXPECT_EQ(store.flag("flag", true), c.whenOn) << c.value.value_or("<absent>");
    EXPECT_EQ(store.flag("flag", false), c.whenOff) << c.value.value_or("<absent>");
  }
}

TEST(SettingsStore, ConcurrentWritersLoseNothing) {
  test::TempHome home;
  auto file = home.path() / "s.json";
  {
    JsonSettingsStore store(file);
    std::vector<std::thread> writers;
    // Four threads each write 50 distinct keys, 200 in all; every key must be in the file
    // afterwards, so no set may lose another thread's update.
    for (int t = 0; t < 4; ++t)
      writers.emplace_back([&store, t] {
        for (int i = 0; i < 50; ++i) store.set("k" + std::to_string(t) + "_" + std::to_string(i), std::to_string(i));
      });
    for (auto& w : writers) w.join();
  }
  JsonSettingsStore reopened(file);
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i)
      EXPECT_EQ(reopened.get("k" + std::to_string(t) + "_" + std::to_string(i)), std::to_string(i));
}

TEST(SettingsStore, UnreadableFileIsKeptAside) {
  test::TempHome home;
  auto file = home.path() / "s.json";
  ASSERT_TRUE(Files::writeAtomically(file, "{not json"));
  JsonSettingsStore store(file);
  EXPECT_FALSE(store.get("anything"));
  auto aside = file;
  // += appends to the file name itself rather than adding a path component.
  aside += ".corrupt";
  EXPECT_EQ(Files::read(aside), "{not json");
}

TEST(SettingsStore, EachUnreadableFileIsKeptAside) {
  test::TempHome home;
  auto file = home.path() / "s.json";
  // The third text is valid JSON but an array, not an object, so it is kept aside as well.
  for (const char* text : {"{first", "{second", "[\"third\"]"}) {
    ASSERT_TRUE(Files::writeAtomically(file, text));
    JsonSettingsStore store(file);
    EXPECT_FALSE(store.get("anything"));
  }
  EXPECT_EQ(Files::read(file.string() + ".corrupt"), "{first");
  EXPECT_EQ(Files::read(file.string() + ".corrupt.2"), "{second");
  EXPECT_EQ(Files::read(file.string() + ".corrupt.3"), "[\"third\"]");
}

// A FIFO or a link to a device in place of the file: start empty at once and keep it aside.
TEST(SettingsStore, NotAFileIsKeptAsideWithoutWaiting) {
  test::TempHome home;
  auto fifo = home.path() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto device = home.path() / "device.json";
  std::filesystem::create_symlink("/dev/zero", device);
  for (const auto& file : {fifo, device}) {
    SCOPED_TRACE(file.string());
    JsonSettingsStore store(file);
    EXPECT_FALSE(store.get("anything"));
    // symlink_status looks at the name itself, so even the link to the device must be gone from
    // the original name.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".corrupt")));
    // After keeping the old one aside, a set writes an ordinary file under the original name that
    // a new store reads.
    store.set("k", "v");
    EXPECT_EQ(JsonSettingsStore(file).get("k"), "v");
  }
}
