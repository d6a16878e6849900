#include "contacts/ContactSearch.h"

#include <cstring>

#include "conference/MAccountManager.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/Utf16.h"

namespace dialbridge {

bool ContactSearch::endsSearch(std::string_view text) { return PersonalAddressBook::isBlankString(text); }

ContactSearch::Query::Query(std::string_view q)
    : text(q), lower(utf16::toLower(q)), chinese(!q.empty() && MAccountManager::isChinese(std::string(q))) {}

bool ContactSearch::matches(PersonInfos& person, const Query& query) {
  if (!person.searchKey.ready) person.prepareSearch();
  const PersonInfos::SearchKey& key = person.searchKey;
  const std::string& q = query.text;
  if (person.name.find(q) != std::string::npos) return true;
  if (key.lowerName.find(q) != std::string::npos) return true;
  if (query.chinese) return false;
  if (person.letters.find(q) != std::string::npos) return true;
  if (person.phone.find(q) != std::string::npos) return true;
  const std::string& lower = query.lower;
  if (key.joinedLetters.compare(0, lower.size(), lower) == 0) return true;
  for (const auto& [offset, length] : key.syllables) {
    if (length >= lower.size() && std::memcmp(person.allLetters.data() + offset, lower.data(), lower.size()) == 0) {
      return true;
    }
  }
  return false;
}

std::vector<IndexPath> ContactSearch::search(const SectionedPersons& letterDatas, std::string_view text) {
  std::vector<IndexPath> results;
  if (endsSearch(text)) return results;
  const Query query(text);
  for (std::size_t section = 0; section < letterDatas.size(); ++section) {
    const PersonList& rows = letterDatas[section];
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row] && matches(*rows[row], query)) results.push_back({row, section});
    }
  }
  return results;
}

}  // namespace dialbridge
