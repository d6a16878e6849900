#include "contacts/PersonInfos.h"

#include "contacts/HanziFirstLetter.h"
#include "contacts/PinyinConverter.h"
#include "contacts/Utf16.h"

namespace dialbridge {

void PersonInfos::prepareSearch() {
  searchKey.lowerName = utf16::toLower(name);
  searchKey.joinedLetters.clear();
  searchKey.joinedLetters.reserve(allLetters.size());
  searchKey.syllables.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t star = allLetters.find('*', start);
    std::size_t end = star == std::string::npos ? allLetters.size() : star;
    searchKey.syllables.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start));
    searchKey.joinedLetters.append(allLetters, start, end - start);
    if (star == std::string::npos) break;
    start = star + 1;
  }
  searchKey.ready = true;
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
  copy->searchKey = searchKey;
  copy->phone = std::string(newPhone);
  return copy;
}

}  // namespace dialbridge
