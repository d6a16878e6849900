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
  // What the contact search reads on every keystroke besides phone, in one buffer:
  // name \0 lower-case name \0 letters \0 allLetters, and for a name that begins with a
  // surname of SurnameReadingTable, \0 letters \0 allLetters under the surname's reading
  // (曾志伟: zzw, zeng*zhi*wei), searched beside the others. Built once by prepareSearch();
  // call it again after changing name, letters or allLetters by hand.
  struct SearchKey {
    static constexpr std::uint64_t bit(char c) { return std::uint64_t{1} << (static_cast<unsigned char>(c) & 63); }
    std::string text;
    std::uint32_t lowerNameEnd = 0;       // end of name \0 lower-case name
    std::uint32_t lettersEnd = 0;         // allLetters begins one past it
    std::uint32_t allLettersEnd = 0;      // the end of text when there are no surname keys
    std::uint32_t surnameLettersEnd = 0;  // the surname's allLetters begins one past it
    // Filters that let most entries be rejected without a scan: bit (byte & 63) is set for
    // every byte of name, lower-case name and letters (both), and for the first byte of every
    // syllable of allLetters (both).
    std::uint64_t textBytes = 0;
    std::uint64_t syllableInitials = 0;
    bool ready = false;
    bool hasSurnameKeys() const { return allLettersEnd < text.size(); }
    std::string_view surnameLetters() const {
      return std::string_view(text).substr(allLettersEnd + 1, surnameLettersEnd - allLettersEnd - 1);
    }
    std::string_view surnameAllLetters() const { return std::string_view(text).substr(surnameLettersEnd + 1); }
  };
  SearchKey searchKey;  // first, near phone, so that the search touches few cache lines
  std::string phone;    // one number, or the e-mail address in an e-mail list
  void prepareSearch();

  std::int64_t sectionNumber = 0;
  bool rowSelected = false;
  std::string name;
  std::string email;
  std::string letters;  // initials of name
  std::int32_t intLbCount = 0;
  std::string phone1;
  std::string phone2;
  std::string userId;
  std::vector<std::string> maValues;
  std::string allLetters;  // toneless pinyin of name, syllables joined by "*"

  // A new entry for a display name, with letters, allLetters and the search key computed.
  static PersonInfosPtr withName(std::string_view name);

  // A new entry with name, sectionNumber, rowSelected, email, letters, userId and allLetters
  // of this one and phone set to the argument.
  PersonInfosPtr copyInfoWithPhone(std::string_view newPhone) const;
};

}  // namespace dialbridge
