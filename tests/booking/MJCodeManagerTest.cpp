/*
 * Tests the shared list of dial-in access numbers kept by MJCodeManager. On first use the list is
 * seeded with 24 built-in rows, written to a file in the documents directory, and marked as done
 * by the "firest" setting; after that, added and deleted numbers change both memory and the file.
 * Each test runs in its own temporary home with the language set to zh-Hans and the shared
 * instance dropped, so store() builds a fresh instance from this test's settings and file alone.
 * Labels follow the current language in memory, while the file keeps what was written, and file()
 * reads it back so tests can compare the two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "booking/MJCodeManager.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

class MJCodeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLanguage("zh-Hans");
    MJCodeManager::resetShared();
  }
  void setLanguage(const std::string& language) {
    SettingsStore::standard().set("LocalLanguage", language);
    LocalizationManager::shareManager().reloadLanguage();
  }
  MJCodeManager& store() { return MJCodeManager::shareStance(); }
  // Both the read and the parse are dereferenced unchecked, so call this only once the file exists
  // and holds valid JSON.
  Json file() { return *parseJson(*Files::read(MJCodeManager::filePath())); }

  // Members are constructed before SetUp runs, so the temporary home is in place before SetUp
  // writes its first setting.
  test::TempHome home;
};

TEST_F(MJCodeManagerTest, FirstUseSeedsTheBuiltInTableOnce) {
  const auto& codes = store().mJCodes();
  ASSERT_EQ(codes.size(), 24u);
  EXPECT_EQ(codes[0], (MJCodeModel{service::kDefaultAccessNumber, "中国大陆(4008)"}));
  EXPECT_EQ(codes[23].mJCountry, "南非");
  for (const auto& row : codes) {
    EXPECT_GE(row.mJCode.size(), 9u);
    EXPECT_LE(row.mJCode.size(), 15u);
    EXPECT_EQ(row.mJCode.find_first_not_of("0123456789"), std::string::npos);
  }
  EXPECT_EQ(SettingsStore::standard().get("firest"), "NO");
  EXPECT_EQ(file().size(), 24u);
  EXPECT_EQ(file()[1], (Json{{"mJCode", codes[1].mJCode}, {"mJCountry", "中国大陆(普号)"}}));

  // Seeded already: a lost file is not seeded again.
  Files::remove(MJCodeManager::filePath());
  // With the setting already "NO", a fresh instance does not seed again even though the file is
  // gone, so the list comes up empty.
  MJCodeManager::resetShared();
  EXPECT_TRUE(store().mJCodes().empty());
}

TEST_F(MJCodeManagerTest, AddedNumbersStandFirstWithoutDuplicatesAndAreLabelledCustom) {
  store().addJCodeCode("5551234567", "自定义");
  store().addJCodeCode("5559876543", "自定义");
  // The 24 built-in rows plus two new numbers make 26; the repeated number moves to the top
  // instead of being added twice.
  store().addJCodeCode("5551234567", "自定义");  // moves to the top, no second record
  ASSERT_EQ(store().mJCodes().size(), 26u);
  EXPECT_EQ(store().mJCodes()[0].mJCode, "5551234567");
  EXPECT_EQ(store().mJCodes()[1].mJCode, "5559876543");

  EXPECT_EQ(store().mJCodes()[0].mJCountry, localized("access_note2"));
  EXPECT_EQ(file()[0]["mJCountry"], "自定义") << "relabelling does not rewrite the file";

  // Index 5 is a built-in row, since two custom rows now lie above it. Re-adding it moves it to
  // the top with its built-in label, not the "x" passed in, and the count stays 26.
  store().addJCodeCode(store().mJCodes()[5].mJCode, "x");  // a built-in number
  EXPECT_EQ(store().mJCodes().size(), 26u);
  EXPECT_EQ(store().mJCodes()[0].mJCountry, "美国");

  // After that move the order is the built-in row, then 5551234567, then 5559876543, so index 1
  // removes 5551234567 from memory and the file alike.
  store().deleteAccount(1);
  EXPECT_EQ(store().mJCodes().size(), 25u);
  EXPECT_EQ(file().size(), 25u);
  EXPECT_FALSE(store().contains("5551234567"));
}

TEST_F(MJCodeManagerTest, LabelsFollowTheLanguageInMemoryOnly) {
  setLanguage("en");
  EXPECT_EQ(store().mJCodes()[0].mJCountry, "China（4008）");
  EXPECT_EQ(store().mJCodes()[10].mJCountry, "Philippine");
  EXPECT_EQ(store().mJSources()[2].mJCountry, "Hong Kong");
  setLanguage("zh-Hans");
  EXPECT_EQ(store().mJCodes()[0].mJCountry, "中国大陆(4008)");
  // The file still holds the zh-Hans label written at seeding; switching languages never rewrote
  // it.
  EXPECT_EQ(file()[0]["mJCountry"], "中国大陆(4008)");
}

// Renaming the file would orphan every user's numbers on upgrade: the name is pinned here.
TEST_F(MJCodeManagerTest, NumbersAreFiledUnderTheirName) {
  store().addJCodeCode("5551234567", "x");
  // The path is built here from its name rather than from filePath(), so a change to that name
  // fails this test.
  auto text = Files::read(Paths::documents() / "MJCodes.dat");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("5551234567"), std::string::npos);
}

// A lost "firest" setting with the numbers file still there: the user's numbers stay and the
// built-in rows are not written over them; only the setting comes back.
TEST_F(MJCodeManagerTest, LostFirstUseSettingKeepsTheFile) {
  store().addJCodeCode("5551234567", "x");
  ASSERT_EQ(file().size(), 25u);
  // Only the setting is removed. The file with 25 rows stays, and a fresh instance must read it
  // instead of seeding over it.
  SettingsStore::standard().remove("firest");
  MJCodeManager::resetShared();
  EXPECT_EQ(store().mJCodes().size(), 25u);
  EXPECT_EQ(file().size(), 25u);
  EXPECT_TRUE(store().contains("5551234567"));
  EXPECT_EQ(SettingsStore::standard().get("firest"), "NO");
}

}  // namespace
}  // namespace dialbridge
