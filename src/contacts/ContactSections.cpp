/*
 * Holds one sectioned list and an optional search over it for a table screen. setLetterDatas and
 * search are the only ways to change state, and each keeps searchResults_ in step with
 * letterDatas_. The table queries read the sections directly, or, while searching, one section of
 * IndexPaths pointing into them. Row keys are computed once per list in rebuildKeys and looked up
 * by entry pointer.
 */
#include "contacts/ContactSections.h"

#include "contacts/IndexedCollation.h"
#include "contacts/PersonalAddressBook.h"

namespace dialbridge {

void ContactSections::setLetterDatas(SectionedPersons letterDatas) {
  letterDatas_ = std::move(letterDatas);
  // Keys and results are both tied to the old list, so both are rebuilt before any lookup.
  rebuildKeys();
  if (isSearchResult_) searchResults_ = ContactSearch::search(letterDatas_, searchText_);
}

bool ContactSections::search(std::string_view text) {
  searchResults_.clear();
  isSearchResult_ = !ContactSearch::endsSearch(text);
  // The text is kept so setLetterDatas can run the same search again on a new list.
  searchText_ = isSearchResult_ ? std::string(text) : std::string();
  if (isSearchResult_) searchResults_ = ContactSearch::search(letterDatas_, searchText_);
  return isSearchResult_;
}

std::size_t ContactSections::count() const {
  std::size_t n = 0;
  for (const auto& section : letterDatas_) n += section.size();
  return n;
}

PersonList ContactSections::all() const {
  PersonList entries;
  for (const auto& section : letterDatas_) entries.insert(entries.end(), section.begin(), section.end());
  return entries;
}

// While searching there is one section even when nothing matched.
int ContactSections::numberOfSections() const { return isSearchResult_ ? 1 : static_cast<int>(letterDatas_.size()); }

int ContactSections::numberOfRows(int section) const {
  // While searching, any section but 0 has no rows.
  if (isSearchResult_) return section == 0 ? static_cast<int>(searchResults_.size()) : 0;
  if (section < 0 || section >= static_cast<int>(letterDatas_.size())) return 0;
  return static_cast<int>(letterDatas_[section].size());
}

PersonInfosPtr ContactSections::entry(int section, int row) const {
  if (row < 0 || section < 0) return nullptr;
  if (isSearchResult_) {
    if (section != 0 || row >= static_cast<int>(searchResults_.size())) return nullptr;
    const IndexPath& at = searchResults_[row];
    // An IndexPath outside the current list gives null instead of reading out of range.
    if (at.section >= letterDatas_.size() || at.row >= letterDatas_[at.section].size()) return nullptr;
    return letterDatas_[at.section][at.row];
  }
  if (section >= static_cast<int>(letterDatas_.size()) || row >= static_cast<int>(letterDatas_[section].size()))
    return nullptr;
  return letterDatas_[section][row];
}

std::string ContactSections::rowKey(int section, int row) const {
  PersonInfosPtr person = entry(section, row);
  if (!person) return {};
  // keys_ is keyed by pointer; an entry object placed twice in the list holds the key of its last
  // place.
  auto it = keys_.find(person.get());
  return it == keys_.end() ? std::string() : it->second;
}

std::string ContactSections::titleForSection(int section) const {
  // Neither the search list nor an empty section gets a header.
  if (isSearchResult_ || numberOfRows(section) == 0) return {};
  const auto& titles = IndexedCollation::currentCollation().sectionTitles();
  return section < static_cast<int>(titles.size()) ? titles[section] : std::string();
}

std::vector<std::string> ContactSections::sectionIndexTitles() const {
  if (isSearchResult_) return {};
  // The search symbol takes index 0, so collation titles move up by one.
  std::vector<std::string> titles{kIndexSearch};
  const auto& collation = IndexedCollation::currentCollation().sectionIndexTitles();
  titles.insert(titles.end(), collation.begin(), collation.end());
  return titles;
}

int ContactSections::sectionForSectionIndexTitle(int index) const {
  // Index 0 (the search symbol) and negative indices give -1; index 3 asks the collation for its
  // index 2.
  if (index <= 0) return -1;
  return static_cast<int>(
      IndexedCollation::currentCollation().sectionForSectionIndexTitleAtIndex(static_cast<std::size_t>(index - 1)));
}

bool ContactSections::isNoName(const PersonInfos& entry) { return PersonalAddressBook::isBlankString(entry.name); }

std::string ContactSections::displayName(const PersonInfos& entry) {
  return isNoName(entry) ? std::string("No Name") : entry.name;
}

void ContactSections::rebuildKeys() {
  keys_.clear();
  std::map<std::string, int> seen;
  for (const auto& section : letterDatas_) {
    for (const auto& person : section) {
      // For example userId "u7" with phone "138" gives "u7/138"; an entry with no userId uses its
      // name instead.
      std::string key = (person->userId.empty() ? person->name : person->userId) + "/" + person->phone;
      // The count runs over all sections in order, so the second "u7/138" becomes "u7/138#1" and
      // the third "u7/138#2".
      const int repeat = seen[key]++;
      if (repeat > 0) key += "#" + std::to_string(repeat);
      keys_[person.get()] = key;
    }
  }
}

}  // namespace dialbridge
