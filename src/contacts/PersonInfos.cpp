/*
 * Builds each contact's search key: one buffer with the name, its lower-case form, its initials
 * and its syllables, plus a second initials and syllables pair under the reading of a leading
 * surname, together with two 64-bit byte filters. withName derives letters and allLetters from a
 * display name and then calls prepareSearch. copyInfoWithPhone duplicates an entry together with
 * its finished key, so the per-number copies of one person share that work instead of rebuilding
 * it.
 */
#include "contacts/PersonInfos.h"

#include <optional>
#include <utility>

#include "contacts/HanziFirstLetter.h"
#include "contacts/PinyinConverter.h"
#include "contacts/SurnameReadingTable.h"
#include "contacts/Utf16.h"

namespace dialbridge {

namespace {

// letters and allLetters with the reading of the surname the name begins with in place of the
// common reading of its characters; nothing when allLetters does not begin with one syllable
// per surname character (a missing reading table leaves the name itself there).
std::optional<std::pair<std::string, std::string>> underSurnameReading(const SurnameReadingTable::Surname& surname,
                                                                       std::string_view letters,
                                                                       std::string_view allLetters) {
  // letters is indexed by surname.units below, so a shorter string cannot begin with the surname.
  if (letters.size() < surname.units) return std::nullopt;
  std::size_t i = 0;
  // Consumes one lower-case syllable and the '*' after it per surname unit; for ceng*zhi*wei and a
  // one-unit surname, i stops on the '*' at index 4 and moves to 5.
  for (std::size_t k = 0; k < surname.units; ++k) {
    const std::size_t start = i;
    while (i < allLetters.size() && allLetters[i] >= 'a' && allLetters[i] <= 'z') ++i;
    if (i == start) return std::nullopt;
    if (i < allLetters.size()) {
      // A syllable followed by anything but '*', such as the unconverted A in li*A, means the
      // reading does not line up with the surname.
      if (allLetters[i] != '*') return std::nullopt;
      ++i;
    } else if (k + 1 < surname.units) {
      // The text ended before every surname unit had its syllable.
      return std::nullopt;
    }
  }
  std::string surnameLetters = surname.letters;
  surnameLetters += letters.substr(surname.units);
  std::string surnameAll = surname.allLetters;
  // The walk skipped the '*' after the surname, so it is put back; a name that is only the surname
  // ends without '*' and gets none.
  if (i > 0 && allLetters[i - 1] == '*') surnameAll += '*';
  surnameAll += allLetters.substr(i);
  return std::pair{std::move(surnameLetters), std::move(surnameAll)};
}

// Sets the bit of the first byte of each '*'-separated syllable: zeng*zhi*wei adds z and w.
void addSyllableInitials(std::uint64_t& initials, std::string_view allLetters) {
  for (std::size_t i = 0; i < allLetters.size(); ++i) {
    if (allLetters[i] != '*' && (i == 0 || allLetters[i - 1] == '*'))
      initials |= PersonInfos::SearchKey::bit(allLetters[i]);
  }
}

void buildKey(PersonInfos::SearchKey& key, std::string_view name, std::string_view lowerName, std::string_view letters,
              std::string_view allLetters, const SurnameReadingTable::Surname* surname) {
  std::optional<std::pair<std::string, std::string>> bySurname;
  if (surname) bySurname = underSurnameReading(*surname, letters, allLetters);
  std::string text;
  // Three '\0' separators, plus two more when there are surname keys.
  text.reserve(name.size() + lowerName.size() + letters.size() + allLetters.size() + 3 +
               (bySurname ? bySurname->first.size() + bySurname->second.size() + 2 : 0));
  text += name;
  text += '\0';
  text += lowerName;
  key.lowerNameEnd = static_cast<std::uint32_t>(text.size());
  text += '\0';
  text += letters;
  key.lettersEnd = static_cast<std::uint32_t>(text.size());
  text += '\0';
  key.textBytes = 0;
  // Covers name, lower-case name and letters with the two '\0' between them, so bit 0 is always
  // set and a query byte mapping to bit 0 never rejects an entry.
  for (std::size_t i = 0; i < key.lettersEnd; ++i) key.textBytes |= PersonInfos::SearchKey::bit(text[i]);
  key.syllableInitials = 0;
  addSyllableInitials(key.syllableInitials, allLetters);
  text += allLetters;
  key.allLettersEnd = static_cast<std::uint32_t>(text.size());
  // Equal ends mean no surname keys: hasSurnameKeys is false because text ends here.
  key.surnameLettersEnd = key.allLettersEnd;
  if (bySurname) {
    text += '\0';
    text += bySurname->first;
    key.surnameLettersEnd = static_cast<std::uint32_t>(text.size());
    text += '\0';
    text += bySurname->second;
    // Only the surname letters join textBytes; the surname syllables feed syllableInitials just as
    // the plain ones do.
    for (char c : bySurname->first) key.textBytes |= PersonInfos::SearchKey::bit(c);
    addSyllableInitials(key.syllableInitials, bySurname->second);
  }
  key.text = std::move(text);
  key.ready = true;
}

}  // namespace

void PersonInfos::prepareSearch() {
  // Lower-cases through utf16::toLower and looks the surname of name up in the shared table.
  buildKey(searchKey, name, utf16::toLower(name), letters, allLetters,
           SurnameReadingTable::sharedTable().surnameOf(name));
}

PersonInfosPtr PersonInfos::withName(std::string_view name) {
  auto person = std::make_shared<PersonInfos>();
  person->name = std::string(name);
  person->letters = lettersOfText(name);
  person->allLetters = PinyinConverter::allLettersOfName(name);
  person->prepareSearch();
  return person;
}

PersonInfosPtr PersonInfos::copyInfoWithPhone(std::string_view newPhone) const {
  auto copy = std::make_shared<PersonInfos>();
  copy->name = name;
  copy->sectionNumber = sectionNumber;
  copy->rowSelected = rowSelected;
  copy->email = email;
  copy->letters = letters;
  copy->userId = userId;
  copy->allLetters = allLetters;
  // The key holds nothing of phone, so it is copied rather than rebuilt; intLbCount, phone1,
  // phone2 and maValues keep their defaults in the copy.
  copy->searchKey = searchKey;
  copy->phone = std::string(newPhone);
  return copy;
}

}  // namespace dialbridge
