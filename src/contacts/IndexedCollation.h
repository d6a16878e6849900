#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/PersonInfos.h"

namespace dialbridge {

// The A-Z index of contact lists, on ICU: section titles "A" to "Z" and one catch-all "#";
// a string goes to the section of its first character when that is a Latin letter (either
// case; accented letters count as their base letter), else to "#". Names are ordered by
// ICU's Chinese collation, which orders Chinese names by their pinyin. Safe from any thread.
// ICU's collation and index are set up when first needed: by two names to order, or by a
// letter outside ASCII to place (an empty address book needs neither).
class IndexedCollation {
 public:
  static const IndexedCollation& currentCollation();
  IndexedCollation();
  ~IndexedCollation();

  const std::vector<std::string>& sectionTitles() const { return titles_; }
  const std::vector<std::string>& sectionIndexTitles() const { return titles_; }
  std::size_t sectionForSectionIndexTitleAtIndex(std::size_t index) const { return index; }
  std::size_t catchAllSection() const { return titles_.size() - 1; }

  // The section of a contact's `letters`.
  std::size_t sectionForString(std::string_view text) const;

  // Stable locale-aware sort by name (equal names keep their order).
  PersonList sortedByName(const PersonList& entries) const;

  // Sets every entry's sectionNumber from its letters, groups the entries by section in input
  // order and sorts each group by name. Returns one list per section title, empty ones included.
  SectionedPersons sortDatas(const PersonList& entries) const;

 private:
  struct Icu;
  const Icu& icuData() const;

  std::vector<std::string> titles_;
  mutable std::once_flag icuMade_;
  mutable std::unique_ptr<Icu> icu_;
};

}  // namespace dialbridge
