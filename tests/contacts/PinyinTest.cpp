/*
 * Checks the pinyin pipeline for contact names. PinyinReadingTable parses "HEX (readings)" lines
 * into per-character records. PinyinReadingFormatter rewrites one reading by its tone, ü and case
 * options. PinyinConverter joins the readings of a text, and hanziFirstLetter gives initials from
 * a fixed table. A table load returns an archive the caller can write as a cache, and later loads
 * read that cache until the resource changes; sharedTable builds one table for the whole process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "contacts/HanziFirstLetter.h"
#include "contacts/PinyinConverter.h"
#include "contacts/PinyinReadingFormatter.h"
#include "contacts/PinyinReadingTable.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

namespace fs = std::filesystem;

// A small reading table in the resource format.
const char* kFixture =
    "5F20 (zhang1)\r\n"
    "4E09 (san1)\r\n"
    "674E (li3)\r\n"
    "96F7 (lei2)\r\n"
    "7EFF (lu:4)\r\n"
    "4E01 (ding1,zheng1)\r\n"
    "4E00 (none0)\r\n"
    "4E8C er4)\r\n"
    "4E03\r\n"
    "5B50 (zi5)\n5C0F (xiao3)\r\n"
    "4e2d (zhong1)\r\n";

// Tone 1 drops the digit; tones 0 and 2 keep it. vCharType 1 writes "v", 0 keeps "u:", and 2
// writes ü. caseType 1 lowers the result and 0 raises it, ü to Ü included.
TEST(PinyinReadingFormatter, AppliesToneThenVThenCase) {
  struct Case {
    const char* reading;
    std::int32_t tone, vchar, caseType;
    const char* expected;
  } cases[] = {
      {"lu:3", 1, 1, 1, "lv"},       {"zhang1", 1, 1, 1, "zhang"}, {"lu:3", 0, 0, 1, "lu:3"},
      {"lu:3", 0, 2, 1, "l\u00FC3"}, {"lu:3", 1, 0, 0, "LU:"},     {"lu:3", 0, 2, 0, "L\u00DC3"},
      {"zhang1", 2, 1, 1, "zhang1"},  // tone marks are never requested: the digit stays
  };
  for (const Case& c : cases) {
    PinyinOutputFormat format;
    format.toneType = c.tone;
    format.vCharType = c.vchar;
    format.caseType = c.caseType;
    EXPECT_EQ(PinyinReadingFormatter::formatReading(c.reading, format), c.expected) << c.reading;
  }
  // The default format leaves a stored reading as it is, as with "lu:4" in the converter test.
  PinyinOutputFormat defaults;
  EXPECT_EQ(defaults.vCharType, 0);
  EXPECT_EQ(defaults.caseType, 1);
  EXPECT_EQ(defaults.toneType, 0);
}

// Seven records survive: the five single readings, the two-reading record and the lower-case hex
// line.
TEST(PinyinReadingTable, ParsesOnlyCrLfLinesWithValidRecords) {
  auto table = PinyinReadingTable::parse(kFixture);
  // recordOfChar returns the whole parenthesised field; readingsOfChar splits it at commas.
  EXPECT_EQ(table->recordOfChar(u'\u4E01'), "(ding1,zheng1)");
  EXPECT_EQ(table->readingsOfChar(u'\u4E01'), (std::vector<std::string>{"ding1", "zheng1"}));
  EXPECT_FALSE(table->recordOfChar(u'\u4E00'));  // (none0)
  EXPECT_FALSE(table->recordOfChar(u'\u4E8C'));  // no "("
  EXPECT_FALSE(table->recordOfChar(u'\u4E03'));  // one field
  // A bare LF does not end a line: the record of 5B50 runs on into the next "line".
  EXPECT_FALSE(table->recordOfChar(u'\u5B50'));
  EXPECT_FALSE(table->recordOfChar(u'\u5C0F'));
  EXPECT_EQ(table->recordOfChar(u'\u4E2D'), "(zhong1)");
  EXPECT_TRUE(table->readingsOfChar(u'A').empty());
  EXPECT_EQ(table->size(), 7u);
}

// With contactsFormat, each UTF-16 unit that has a reading becomes its first reading, without the
// tone digit and with "v" for ü. Other units are copied as they are. A separator follows each
// converted unit unless it ends the text: "A李" gives "Ali", but "李A" gives "li*A". A character
// outside the BMP is two units without readings, so it is copied unchanged.
TEST(PinyinConverter, ConvertsTextsByCodeUnit) {
  auto table = PinyinReadingTable::parse(kFixture);
  const PinyinOutputFormat format = PinyinOutputFormat::contactsFormat();
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"张三", "zhang*san"},
      {"Tom", "Tom"},
      {"李A", "li*A"},
      {"A李", "Ali"},
      {"Li雷2", "Lilei*2"},
      {"绿", "lv"},
      {"", ""},
      {"丁一", "ding*一"},                     // first reading; "(none0)" copies the character
      {"李\U00020000三", "li*\U00020000san"},  // outside the BMP: copied unchanged, no separator
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PinyinConverter::pinyinOfText(c.text, format, "*", *table), c.expected) << c.text;
  }
  // Another format goes through the formatter.
  PinyinOutputFormat numbered;
  // The default format keeps the tone digits and "u:".
  EXPECT_EQ(PinyinConverter::pinyinOfText("绿李", numbered, " ", *table), "lu:4 li3");
  EXPECT_EQ(PinyinConverter::firstReadingOfChar(u'\u4E01', numbered, *table), "ding1");
  // A character without a record gives no reading.
  EXPECT_FALSE(PinyinConverter::firstReadingOfChar(u'\u4E00', numbered, *table));
  EXPECT_EQ(PinyinConverter::formattedReadingsOfChar(u'\u4E01', format, *table),
            (std::vector<std::string>{"ding", "zheng"}));
  // Raw readings ignore any format.
  EXPECT_EQ(PinyinConverter::rawReadingsOfChar(u'\u7EFF', *table), (std::vector<std::string>{"lu:4"}));
}

// Units outside the table, here above and below its range, come back as their low byte; for ASCII
// that is the character itself.
TEST(HanziFirstLetter, TableRowsAndLowByteOutsideIt) {
  const std::pair<char16_t, char> rows[] = {
      {u'\u4E00', 'y'}, {u'\u4E01', 'd'}, {u'\u4E03', 'q'}, {u'\u5F20', 'z'},    {u'\u674E', 'l'},
      {u'\u738B', 'w'}, {u'\u9648', 'c'}, {u'\u957F', 'z'}, {u'\u91CD', 'z'},    {u'\u66FE', 'c'},
      {u'\u5355', 'd'}, {u'\u533A', 'q'}, {u'\u4EC7', 'c'}, {u'\u89E3', 'j'},    {u'\u9FA5', 'y'},
      {u'A', 'A'},      {u'z', 'z'},      {u'7', '7'},      {u'\u9FA6', '\xA6'}, {u'\u4DFF', '\xFF'},
  };
  for (auto [unit, letter] : rows) EXPECT_EQ(hanziFirstLetter(unit), letter) << std::hex << static_cast<int>(unit);
  // Every table entry is a lower-case letter other than i, u or v, since no pinyin syllable is
  // written starting with those.
  for (std::size_t i = 0; i < kHanziFirstLetterCount; ++i) {
    char c = kHanziFirstLetterTable[i];
    ASSERT_TRUE(c >= 'a' && c <= 'z' && c != 'i' && c != 'u' && c != 'v') << i;
  }

  // lettersOfText maps each unit through hanziFirstLetter, so Latin letters and digits pass
  // through: "Li雷2" gives "Lil2".
  EXPECT_EQ(lettersOfText("张三"), "zs");
  EXPECT_EQ(lettersOfText("未知"), "wz");
  EXPECT_EQ(lettersOfText("Li雷2"), "Lil2");
  EXPECT_EQ(lettersOfText(""), "");
  // The unit 00E9 has the low byte E9, which is returned as the Latin-1 character é.
  EXPECT_EQ(lettersOfText("\u00E9"), "\u00E9");  // low byte E9 as its Latin-1 character
}

// The resource and the cache folder both lie inside the temporary home.
class PinyinCacheTest : public ::testing::Test {
 protected:
  test::TempHome home;
  fs::path resource = home.path() / "pinyin_readings.txt";
  fs::path directory = home.path() / "Caches" / "PinyinCache";
};

// The first load parses the resource and returns the archive without writing it; writeCache stores
// it.
TEST_F(PinyinCacheTest, ParsesOnceThenReadsTheCacheUntilTheResourceChanges) {
  ASSERT_TRUE(Files::writeAtomically(resource, kFixture));
  auto first = PinyinReadingTable::load(resource, directory);
  EXPECT_FALSE(first.fromCache);
  ASSERT_TRUE(PinyinReadingTable::writeCache(directory, first.cacheArchive));

  auto second = PinyinReadingTable::load(resource, directory);
  ASSERT_TRUE(second.fromCache);
  // A load from the cache has nothing new to store, so its archive is empty.
  EXPECT_TRUE(second.cacheArchive.empty());
  EXPECT_EQ(second.table->size(), first.table->size());
  EXPECT_EQ(second.table->recordOfChar(u'\u4E01'), "(ding1,zheng1)");
  EXPECT_EQ(second.table->contactsReadingOfChar(u'\u7EFF'), "lv");

  // A damaged cache is not trusted.
  std::string damaged = first.cacheArchive;
  // Flipping one bit in the middle, and truncating to 40 bytes further down, must each make load
  // reject the cache and parse again.
  damaged[damaged.size() / 2] ^= 0x20;
  ASSERT_TRUE(PinyinReadingTable::writeCache(directory, damaged));
  EXPECT_FALSE(PinyinReadingTable::load(resource, directory).fromCache);
  ASSERT_TRUE(PinyinReadingTable::writeCache(directory, first.cacheArchive.substr(0, 40)));
  EXPECT_FALSE(PinyinReadingTable::load(resource, directory).fromCache);

  // A new resource file replaces an old cache.
  ASSERT_TRUE(PinyinReadingTable::writeCache(directory, first.cacheArchive));
  // Changing the resource makes even an intact cache stale.
  ASSERT_TRUE(Files::writeAtomically(resource, std::string(kFixture) + "4E5D (jiu3)\r\n"));
  auto third = PinyinReadingTable::load(resource, directory);
  EXPECT_FALSE(third.fromCache);
  EXPECT_EQ(third.table->recordOfChar(u'\u4E5D'), "(jiu3)");
}

TEST_F(PinyinCacheTest, MissingResourceGivesAnEmptyTable) {
  auto loaded = PinyinReadingTable::load(resource, directory);
  EXPECT_EQ(loaded.table->size(), 0u);
  EXPECT_TRUE(loaded.cacheArchive.empty());
  // With an empty table, each character is copied unchanged.
  EXPECT_EQ(PinyinConverter::allLettersOfName("张三", *loaded.table), "张三");
}

TEST_F(PinyinCacheTest, SharedTableIsBuiltOnceFromTheResourceAndCachedOnTheMainLoop) {
  // The shared table lives for the process; only the first test to use it sees it built.
  bool firstUse = !Files::exists(PinyinReadingTable::cacheDirectory());
  std::vector<const PinyinReadingTable*> seen(4);
  std::vector<std::thread> threads;
  // Four threads ask at once, and all must get the same object.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &PinyinReadingTable::sharedTable(); });
  for (auto& t : threads) t.join();
  for (auto* table : seen) EXPECT_EQ(table, seen.front());
  const PinyinReadingTable& table = *seen.front();
  // The real resource holds far more records than the fixture.
  EXPECT_GT(table.size(), 20000u);

  EXPECT_EQ(PinyinConverter::allLettersOfName("张三"), "zhang*san");
  EXPECT_EQ(PinyinConverter::allLettersOfName("王小明"), "wang*xiao*ming");
  EXPECT_EQ(PinyinConverter::allLettersOfName("Li雷2"), "Lilei*2");
  EXPECT_EQ(PinyinConverter::allLettersOfName("吕绿"), "lv*lv");

  if (firstUse) {
    EXPECT_FALSE(Files::exists(table.directory() / PinyinReadingTable::kCacheName));
    // The cache file appears only after the main loop runs its pending work, and the next load of
    // the real resource then reads it.
    home.loop().runPending();
    EXPECT_TRUE(Files::exists(table.directory() / PinyinReadingTable::kCacheName));
    EXPECT_TRUE(
        PinyinReadingTable::load(Paths::resources() / PinyinReadingTable::kResourceName, table.directory()).fromCache);
  }
}

}  // namespace
}  // namespace dialbridge
