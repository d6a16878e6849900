#include <gtest/gtest.h>

#include "contacts/ContactSearch.h"
#include "contacts/IndexedCollation.h"
#include "contacts/PersonalAddressBook.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

PersonInfosPtr entry(const char* name, const char* phone = "") {
  PersonInfosPtr person = PersonInfos::withName(name);
  person->phone = phone;
  return person;
}

std::vector<std::string> names(const PersonList& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p->name);
  return out;
}

class SectionSearchTest : public ::testing::Test {
 protected:
  test::TempHome home;
  const IndexedCollation& collation = IndexedCollation::currentCollation();
};

TEST_F(SectionSearchTest, TitlesAndPlacement) {
  ASSERT_EQ(collation.sectionTitles().size(), 27u);
  EXPECT_EQ(collation.sectionTitles().front(), "A");
  EXPECT_EQ(collation.sectionTitles()[25], "Z");
  EXPECT_EQ(collation.sectionTitles().back(), "#");

  struct Case {
    const char* letters;
    const char* title;
  } cases[] = {
      {"zs", "Z"},     {"Tom", "T"}, {"tom", "T"},    {"2x", "#"}, {"", "#"},
      {" a", "#"},     {"_", "#"},   {"\u00C9", "E"},  // an accented Latin letter counts as its base letter
      {"\u0416", "#"},                                 // Cyrillic
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collation.sectionTitles()[collation.sectionForString(c.letters)], c.title) << c.letters;
  }
}

TEST_F(SectionSearchTest, SortDatasSectionsAndOrdersByPinyin) {
  PersonList list = {entry("周五"), entry("Tom"), entry("张三"), entry("8号"), entry("赵四"), entry("张三", "2")};
  SectionedPersons sections = PersonalAddressBook::sortDatas(list);
  ASSERT_EQ(sections.size(), 27u);
  EXPECT_EQ(names(sections[25]), (std::vector<std::string>{"张三", "张三", "赵四", "周五"}));
  EXPECT_EQ(sections[25][1]->phone, "2");  // equal names keep their order
  EXPECT_EQ(names(sections[19]), std::vector<std::string>{"Tom"});
  EXPECT_EQ(names(sections[26]), std::vector<std::string>{"8号"});
  EXPECT_EQ(list[0]->sectionNumber, 25);
  EXPECT_EQ(list[3]->sectionNumber, 26);
  std::size_t total = 0;
  for (const auto& s : sections) total += s.size();
  EXPECT_EQ(total, list.size());

  SectionedPersons empty = PersonalAddressBook::sortDatas({});
  EXPECT_EQ(empty.size(), 27u);
  for (const auto& s : empty) EXPECT_TRUE(s.empty());
}

TEST_F(SectionSearchTest, SearchRule) {
  SectionedPersons lists =
      PersonalAddressBook::sortDatas({entry("张三", "13800001111"), entry("李四", "020-555"), entry("Tom", "13812"),
                                      entry("沙莎", "1"), entry("王小明", "2")});
  auto found = [&](const char* query) {
    std::vector<std::string> out;
    for (IndexPath path : ContactSearch::search(lists, query)) out.push_back(lists[path.section][path.row]->name);
    return out;
  };
  using Names = std::vector<std::string>;
  struct Case {
    const char* query;
    Names expected;
  } cases[] = {
      {"zs", {"张三"}},          // initials
      {"san", {"张三"}},         // second syllable
      {"zhangs", {"张三"}},      // joined pinyin
      {"ZS", {}},                // initials compare case-sensitively; upper-case joined pinyin is lowered
      {"ZHANGS", {"张三"}},      // ... and the query is lowered for the pinyin rules
      {"138", {"Tom", "张三"}},  // by number, in list order
      {"tom", {"Tom"}},          // lower-case name
      {"TOM", {}},
      {"张", {"张三"}},
      {"z张", {}},       // ends in a Chinese character: names only
      {"sh", {"沙莎"}},  // both syllables match, listed once
      {"xiaom", {}},     // a syllable prefix may not run into the next syllable
      {"xm", {"王小明"}},
      {"ming", {"王小明"}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.query), c.expected) << c.query;

  for (const char* blank : {"", " ", "   ", "\t\n", "\u3000"}) {
    EXPECT_TRUE(ContactSearch::endsSearch(blank));
    EXPECT_TRUE(ContactSearch::search(lists, blank).empty());
  }
  EXPECT_FALSE(ContactSearch::endsSearch(" s "));
  // Results are (row, section) pairs in list order.
  std::vector<IndexPath> paths = ContactSearch::search(lists, "1");
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], (IndexPath{0, 18}));  // 沙莎 under S
  EXPECT_EQ(paths[1], (IndexPath{0, 19}));  // Tom
  EXPECT_EQ(paths[2], (IndexPath{0, 25}));  // 张三
}

}  // namespace
}  // namespace dialbridge
