#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

class PersonInfos;
using PersonInfosPtr = std::shared_ptr<PersonInfos>;
// A flat list of entries, and a list of section lists (section k belongs to title k).
using PersonList = std::vector<PersonInfosPtr>;
using SectionedPersons = std::vector<PersonList>;

// One contact entry of every contact list: a device phone number or e-mail address, or a
// cloud contact with up to three numbers and an e-mail address. Entries are shared: a list
// and its sectioned form hold the same objects, so a selection mark shows in both.
class PersonInfos {
 public:
  std::int64_t sectionNumber = 0;
  bool rowSelected = false;
  std::string name;
  std::string phone;  // one number, or the e-mail address in an e-mail list
  std::string email;
  std::string letters;  // initials of name
  std::int32_t intLbCount = 0;
  std::string phone1;
  std::string phone2;
  std::string userId;
  std::vector<std::string> maValues;
  std::string allLetters;  // toneless pinyin of name, syllables joined by "*"

  // Forms of name and allLetters that the contact search reads on every keystroke, computed
  // once. Call prepareSearch() again after changing name or allLetters.
  struct SearchKey {
    bool ready = false;
    std::string lowerName;
    std::string joinedLetters;                                       // allLetters without "*"
    std::vector<std::pair<std::uint32_t, std::uint32_t>> syllables;  // (offset, length) in allLetters
  };
  SearchKey searchKey;
  void prepareSearch();

  // A new entry for a display name, with letters, allLetters and the search key computed.
  static PersonInfosPtr withName(std::string_view name);

  // A new entry with name, sectionNumber, rowSelected, email, letters, userId and allLetters
  // of this one and phone set to the argument.
  PersonInfosPtr copyInfoWithPhone(std::string_view newPhone) const;
};

}  // namespace dialbridge
