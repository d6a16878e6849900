#include "contacts/ContactSearch.h"

#include "conference/MAccountManager.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/Utf16.h"

namespace dialbridge {

namespace {

// Plain loops: the texts are a few dozen bytes, where library calls cost more than the scan.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (text[at + k] != prefix[k]) return false;
  }
  return true;
}

bool contains(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  const char first = part.front();
  const std::size_t last = text.size() - part.size();
  for (std::size_t i = 0; i <= last; ++i) {
    if (text[i] == first && startsWith(text, i, part)) return true;
  }
  return false;
}

constexpr std::size_t kEntryAhead = 16;
constexpr std::size_t kTextAhead = 8;

}  // namespace

bool ContactSearch::endsSearch(std::string_view text) { return PersonalAddressBook::isBlankString(text); }

ContactSearch::Query::Query(std::string_view q)
    : text(q),
      lower(utf16::toLower(q)),
      chinese(!q.empty() && MAccountManager::isChinese(std::string(q))),
      hasNul(q.find('\0') != std::string_view::npos),
      lowerHasStar(lower.find('*') != std::string::npos) {}

namespace {

// Rules 5 and 6 over one allLetters: its syllables joined, or one syllable, begins with the
// lower-case query. Inlined: a call per entry costs a tenth of the keystroke.
[[gnu::always_inline]] inline bool matchesPinyin(std::string_view all, const ContactSearch::Query& query,
                                                 std::uint64_t syllableInitials) {
  using Key = PersonInfos::SearchKey;
  const std::string_view lower = query.lower;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < all.size() && matched < lower.size(); ++i) {
    if (all[i] == '*') continue;
    if (all[i] != lower[matched]) break;
    ++matched;
  }
  if (matched == lower.size()) return true;
  // A syllable holds no "*", and must begin with the query's first byte.
  if (query.lowerHasStar || (syllableInitials & Key::bit(lower.front())) == 0) return false;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if ((i == 0 || all[i - 1] == '*') && startsWith(all, i, lower)) return true;
  }
  return false;
}

// Rules 3, 5 and 6 again under the reading of the name's surname. Out of line, so that the
// entries without surname keys do not pay for it.
[[gnu::noinline]] bool matchesUnderSurnameReading(const PersonInfos::SearchKey& key,
                                                  const ContactSearch::Query& query) {
  return contains(key.surnameLetters(), query.text) ||
         matchesPinyin(key.surnameAllLetters(), query, key.syllableInitials);
}

}  // namespace

bool ContactSearch::matches(PersonInfos& person, const Query& query) {
  if (!person.searchKey.ready) person.prepareSearch();
  const PersonInfos::SearchKey& key = person.searchKey;
  const std::string_view text = key.text;
  const std::string_view q = query.text;

  // Rules 1 to 3 (name, lower-case name, letters) as one scan: the parts are separated by
  // NUL, which a query without NUL cannot match across.
  using Key = PersonInfos::SearchKey;
  if (!query.hasNul) {
    if ((key.textBytes & Key::bit(q.front())) != 0 &&
        contains(text.substr(0, query.chinese ? key.lowerNameEnd : key.lettersEnd), q)) {
      return true;
    }
  } else {
    std::string_view nameAndLower = text.substr(0, key.lowerNameEnd);
    std::size_t nameEnd = person.name.size();
    if (person.name.find(q) != std::string::npos ||
        nameAndLower.substr(nameEnd + 1).find(q) != std::string_view::npos ||
        (!query.chinese && person.letters.find(q) != std::string::npos)) {
      return true;
    }
  }
  if (query.chinese) return false;
  if (contains(person.phone, q)) return true;
  if (matchesPinyin(text.substr(key.lettersEnd + 1, key.allLettersEnd - key.lettersEnd - 1), query,
                    key.syllableInitials)) {
    return true;
  }
  return key.hasSurnameKeys() && matchesUnderSurnameReading(key, query);
}

std::vector<IndexPath> ContactSearch::search(const SectionedPersons& letterDatas, std::string_view text) {
  std::vector<IndexPath> results;
  if (endsSearch(text)) return results;
  const Query query(text);
  for (std::size_t section = 0; section < letterDatas.size(); ++section) {
    const PersonList& rows = letterDatas[section];
    const std::size_t count = rows.size();
    for (std::size_t row = 0; row < count; ++row) {
      // Entries lie scattered in memory: fetch the entry a few rows ahead, and the key
      // text of one whose entry should have arrived by now.
      if (row + kEntryAhead < count && rows[row + kEntryAhead]) {
        const char* ahead = reinterpret_cast<const char*>(rows[row + kEntryAhead].get());
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
      }
      if (row + kTextAhead < count && rows[row + kTextAhead]) {
        __builtin_prefetch(rows[row + kTextAhead]->searchKey.text.data());
      }
      if (rows[row] && matches(*rows[row], query)) results.push_back({row, section});
    }
  }
  return results;
}

}  // namespace dialbridge
