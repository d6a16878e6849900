#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/ContactSearch.h"
#include "contacts/PersonInfos.h"

namespace dialbridge {

// The sectioned contact list a picking screen shows, with its A-Z index and search: one
// section per collation title while not searching, one header-less section of matches while
// searching. Every row has a key that stays with its entry across reloads (userId or name,
// then the number; repeats numbered). Main thread only.
class ContactSections {
 public:
  static constexpr char kIndexSearch[] = "{search}";  // the index's leading search symbol

  // Replaces the list; a search under way is run again on it.
  void setLetterDatas(SectionedPersons letterDatas);
  const SectionedPersons& letterDatas() const { return letterDatas_; }

  // A blank text ends the search. True while searching afterwards.
  bool search(std::string_view text);
  bool isSearchResult() const { return isSearchResult_; }
  const std::vector<IndexPath>& searchResults() const { return searchResults_; }

  // Entries of the list, in section order.
  std::size_t count() const;
  PersonList all() const;

  int numberOfSections() const;
  int numberOfRows(int section) const;
  // The entry shown at section/row; null when there is none.
  PersonInfosPtr entry(int section, int row) const;
  std::string rowKey(int section, int row) const;
  std::string titleForSection(int section) const;
  std::vector<std::string> sectionIndexTitles() const;
  // -1 for the search symbol (scroll to the top), else the collation's section.
  int sectionForSectionIndexTitle(int index) const;

  // The name shown for an entry: "No Name" (italic) when blank after trimming.
  static std::string displayName(const PersonInfos& entry);
  static bool isNoName(const PersonInfos& entry);

 private:
  void rebuildKeys();

  SectionedPersons letterDatas_;
  std::vector<IndexPath> searchResults_;
  std::string searchText_;
  bool isSearchResult_ = false;
  std::map<const PersonInfos*, std::string> keys_;
};

}  // namespace dialbridge
