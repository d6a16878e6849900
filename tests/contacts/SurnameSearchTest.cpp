/*
 * Checks surname readings. SurnameReadingTable parses lines of a surname and its readings, and
 * surnameOf picks the longest surname at the start of a name. prepareSearch adds search keys with
 * the surname reading beside the common pinyin kept in letters and allLetters, and
 * ContactSearch::matches tries both. Stored strings, sections and list order keep the common
 * reading, and copyInfoWithPhone carries the extra keys over.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "contacts/ContactSearch.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/SurnameReadingTable.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Comment lines and blank lines are skipped, and a tab or a space separates the fields. A line is
// dropped when it has no reading, when the reading is not lower-case pinyin with a tone digit,
// when there is not one reading per character, or when the surname is not a BMP ideograph. The
// last line needs no line end. Five surnames remain: 曾, 单, 单于, 吕 and 查.
TEST(SurnameReadingTable, ParsesLinesAndPrefersTheLongestSurname) {
  SurnameReadingTable table = SurnameReadingTable::parse(
      "# a comment\n"
      "\n"
      "曾\tzeng1\n"
      "单 shan4\r\n"
      "单于\tchan2 yu2\n"
      "吕\tlu:3\n"
      "尉迟\tyu4\n"  // one reading for two characters
      "覃\tQin2\n"   // not a table reading
      "A\ta1\n"      // not an ideograph
      "𠀀\tyi1\n"    // outside the BMP
      "解\n"         // no reading
      "查\tzha1");   // no line end
  // The cases run in the loop below.
  EXPECT_EQ(table.size(), 5u);
  struct Case {
    const char* name;
    const char* letters;  // "" for no surname
    const char* allLetters;
  } cases[] = {
      {"曾志伟", "z", "zeng"},
      {"单欣", "s", "shan"},
      {"单于丹", "cy", "chan*yu"},
      {"单", "s", "shan"},
      {"吕布", "l", "lv"},
      {"查良镛", "z", "zha"},
      {"尉迟恭", "", ""},
      {"覃海", "", ""},
      {"王曾", "", ""},
      {"", "", ""},
      {"Zeng", "", ""},
      {"𠀀曾", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the start of the name is looked at, so "王曾" has no surname. The longest entry wins: 单于丹
    // gives 单于, not 单. Readings take the contacts format, so "lu:3" gives "lv".
    const SurnameReadingTable::Surname* surname = table.surnameOf(c.name);
    if (*c.letters == '\0') {
      EXPECT_EQ(surname, nullptr);
      continue;
    }
    ASSERT_NE(surname, nullptr);
    EXPECT_EQ(surname->letters, c.letters);
    EXPECT_EQ(surname->allLetters, c.allLetters);
    // units is one per surname character, so it equals the number of initials.
    EXPECT_EQ(surname->units, surname->letters.size());
  }
}

TEST(SurnameReadingTable, TheResourceLoadsWhole) {
  test::TempHome home;
  std::optional<std::string> text = Files::read(Paths::resources() / SurnameReadingTable::kResourceName);
  ASSERT_TRUE(text);
  std::size_t lines = 0;
  std::istringstream in(*text);
  // A line counts when it is not empty and does not begin with '#'; the shared table must hold
  // exactly that many surnames.
  for (std::string line; std::getline(in, line);) lines += !line.empty() && line.front() != '#';
  EXPECT_GT(lines, 30u);
  EXPECT_EQ(SurnameReadingTable::sharedTable().size(), lines);
  // A missing file gives an empty table.
  EXPECT_EQ(SurnameReadingTable::load(home.path() / "none.txt").size(), 0u);
}

class SurnameSearchTest : public ::testing::Test {
 protected:
  test::TempHome home;
};

// 曾志伟 is found under the surname reading ("zzw", "zengzhiwei") and under the common one ("czw",
// "cengzhiwei"). 单于丹 takes only the compound's reading, so "syd" fails. Initials compare
// case-sensitively, so "za" fails for 曾A. 王曾经 has no leading surname, so "zeng" fails.
TEST_F(SurnameSearchTest, NamesAreFoundUnderTheSurnameReadingAndTheCommonOne) {
  struct Case {
    const char* name;
    std::vector<const char*> found;
    std::vector<const char*> notFound;
  } cases[] = {
      {"曾志伟", {"zzw", "zengzhiwei", "zeng", "ZENGZ", "czw", "cengzhiwei", "zw", "wei"}, {"zhiweiz", "zzhiw"}},
      {"单欣", {"sx", "shanxin", "shan", "dx", "danxin", "xin"}, {"sd"}},
      {"区家明", {"ojm", "oujiaming", "qjm", "qujiaming", "jm"}, {}},
      {"仇英", {"qy", "qiuying", "cy", "chouying"}, {}},
      {"覃海", {"qh", "qinhai", "th", "tanhai"}, {}},
      {"解晓东", {"xxd", "xiexiaodong", "jxd", "jiexiaodong"}, {}},
      {"查良镛", {"zly", "zhaliangyong", "cly", "chaliangyong"}, {}},
      {"尉迟恭", {"ycg", "yuchigong", "chi", "wcg", "weichigong"}, {"yg", "chig"}},
      {"单于丹", {"cyd", "chanyudan", "dyd"}, {"syd", "shanyu"}},  // the compound, not 单 alone
      {"萬俟卨", {"wqx"}, {"mqx"}},                                // written 万俟 only
      {"曾", {"z", "zeng", "c", "ceng"}, {}},
      {"曾A", {"zA", "zeng", "cA"}, {"za"}},
      // Compound surnames that the reading table already reads right.
      {"长孙无忌", {"zswj", "zhangsunwuji"}, {}},
      {"司马光", {"smg", "simaguang"}, {}},
      // Only a leading surname: 曾经 inside a given name keeps its common reading.
      {"王曾经", {"wcj", "wangcengjing", "ceng"}, {"wzj", "wangzeng", "zeng"}},
      {"张三", {"zs", "zhangsan"}, {"zeng"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PersonInfosPtr person = PersonInfos::withName(c.name);
    for (const char* query : c.found)
      EXPECT_TRUE(ContactSearch::matches(*person, ContactSearch::Query(query))) << query;
    for (const char* query : c.notFound) {
      EXPECT_FALSE(ContactSearch::matches(*person, ContactSearch::Query(query))) << query;
    }
    // The copy for another number keeps the extra keys.
    PersonInfosPtr copy = person->copyInfoWithPhone("1");
    for (const char* query : c.found) EXPECT_TRUE(ContactSearch::matches(*copy, ContactSearch::Query(query))) << query;
  }
}

// Stored strings use the common reading: 曾志伟 sits under C and 单欣 under D.
TEST_F(SurnameSearchTest, StoredStringsSectionsAndOrderStayAsTheCommonReadingGivesThem) {
  PersonInfosPtr zeng = PersonInfos::withName("曾志伟");
  EXPECT_EQ(zeng->letters, "czw");
  EXPECT_EQ(zeng->allLetters, "ceng*zhi*wei");
  PersonInfosPtr shan = PersonInfos::withName("单欣");
  EXPECT_EQ(shan->letters, "dx");
  EXPECT_EQ(shan->allLetters, "dan*xin");

  SectionedPersons sections = PersonalAddressBook::sortDatas({zeng, shan, PersonInfos::withName("张三")});
  ASSERT_EQ(sections.size(), 27u);
  ASSERT_EQ(sections[2].size(), 1u);  // C
  EXPECT_EQ(sections[2][0], zeng);
  ASSERT_EQ(sections[3].size(), 1u);  // D
  EXPECT_EQ(sections[3][0], shan);

  // The search lists each entry once, in list order, whichever reading matched.
  std::vector<IndexPath> found = ContactSearch::search(sections, "z");
  EXPECT_EQ(found, (std::vector<IndexPath>{{0, 2}, {0, 25}}));
  found = ContactSearch::search(sections, "s");
  EXPECT_EQ(found, (std::vector<IndexPath>{{0, 3}, {0, 25}}));
}

// allLetters set to the name itself has no syllables to replace, so only the common initials
// match. Once allLetters holds syllables, prepareSearch puts "zeng" in place of "ceng".
TEST_F(SurnameSearchTest, ALettersOrPinyinSetByHandGivesNoSurnameKeysItCannotSplice) {
  // allLetters that does not begin with one syllable per surname character (a missing reading
  // table leaves the name itself there) gives no surname keys.
  PersonInfos person;
  person.name = "曾志伟";
  person.letters = "czw";
  person.allLetters = "曾志伟";
  person.prepareSearch();
  EXPECT_FALSE(person.searchKey.hasSurnameKeys());
  EXPECT_FALSE(ContactSearch::matches(person, ContactSearch::Query("zzw")));
  EXPECT_TRUE(ContactSearch::matches(person, ContactSearch::Query("czw")));

  person.allLetters = "ceng*zhi*wei";
  person.prepareSearch();
  ASSERT_TRUE(person.searchKey.hasSurnameKeys());
  EXPECT_EQ(person.searchKey.surnameLetters(), "zzw");
  EXPECT_EQ(person.searchKey.surnameAllLetters(), "zeng*zhi*wei");
}

}  // namespace
}  // namespace dialbridge
