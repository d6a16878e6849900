#include "contacts/PersonInfos.h"

#include "contacts/HanziFirstLetter.h"
#include "contacts/PinyinConverter.h"
#include "contacts/Utf16.h"

namespace dialbridge {

namespace {

void buildKey(PersonInfos::SearchKey& key, std::string_view name, std::string_view lowerName, std::string_view letters,
              std::string_view allLetters) {
  std::string text;
  text.reserve(name.size() + lowerName.size() + letters.size() + allLetters.size() + 3);
  text += name;
  text += '\0';
  text += lowerName;
  key.lowerNameEnd = static_cast<std::uint32_t>(text.size());
  text += '\0';
  text += letters;
  key.lettersEnd = static_cast<std::uint32_t>(text.size());
  text += '\0';
  key.textBytes = 0;
  for (std::size_t i = 0; i < key.lettersEnd; ++i) key.textBytes |= PersonInfos::SearchKey::bit(text[i]);
  key.syllableInitials = 0;
  for (std::size_t i = 0; i < allLetters.size(); ++i) {
    if (allLetters[i] != '*' && (i == 0 || allLetters[i - 1] == '*')) {
      key.syllableInitials |= PersonInfos::SearchKey::bit(allLetters[i]);
    }
  }
  text += allLetters;
  key.text = std::move(text);
  key.ready = true;
}

}  // namespace

void PersonInfos::prepareSearch() { buildKey(searchKey, name, utf16::toLower(name), letters, allLetters); }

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
