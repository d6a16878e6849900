#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/PersonInfos.h"

namespace dialbridge {

// A row of a sectioned list.
struct IndexPath {
  std::size_t row = 0;
  std::size_t section = 0;
  bool operator==(const IndexPath&) const = default;
};

// The contact search every contact screen applies to its sectioned list on each change of
// the search text. An entry matches when its name contains the text, or its lower-case name
// does; and, unless the text ends in a Chinese character, when its letters or its phone
// contain the text, or its pinyin without "*", or one of its syllables, begins with the
// lower-case text. A name that begins with a surname whose reading is not the common one
// (曾, 单, 尉迟: SurnameReadingTable) matches the letters and pinyin rules under either
// reading: 曾志伟 by czw and zzw, cengzhiwei and zengzhiwei. Entries are listed once each, in
// list order.
class ContactSearch {
 public:
  // True for a text that is empty or only white space: it ends the search instead.
  static bool endsSearch(std::string_view text);

  // The matches of text in letterDatas; empty for a text that ends the search.
  static std::vector<IndexPath> search(const SectionedPersons& letterDatas, std::string_view text);

  // The query as the rule reads it, for matching single entries.
  struct Query {
    explicit Query(std::string_view text);
    std::string text;
    std::string lower;
    bool chinese = false;
    bool hasNul = false;
    bool lowerHasStar = false;
  };
  static bool matches(PersonInfos& person, const Query& query);
};

}  // namespace dialbridge
