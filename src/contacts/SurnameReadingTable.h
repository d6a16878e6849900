#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace dialbridge {

// The readings of the Chinese surnames whose surname reading is not the common reading of
// their characters (曾 zeng, not ceng; 尉迟 yu chi, not wei chi), for the extra search keys
// of a contact whose name begins with one (PersonInfos::SearchKey).
//
// Source: the resource "pinyin_surnames.txt" (written by tools/gen_surname_readings.py), UTF-8,
// "#" comment lines, then "曾\tzeng1": the surname, white space, one reading per character.
class SurnameReadingTable {
 public:
  // The process-wide table, read from the resources on first use (safe from any thread); a
  // missing or unreadable file gives an empty table, and names get no extra keys.
  static const SurnameReadingTable& sharedTable();

  static constexpr const char* kResourceName = "pinyin_surnames.txt";
  static SurnameReadingTable load(const std::filesystem::path& resourceFile);
  // Lines whose reading count differs from the surname's character count are skipped.
  static SurnameReadingTable parse(std::string_view text);

  // A surname's readings in the contacts format (no tone, "v" for u-umlaut, lower case).
  struct Surname {
    std::size_t units = 0;   // UTF-16 code units (characters) of the surname
    std::string letters;     // one initial per character: "z", "yc"
    std::string allLetters;  // the syllables joined by "*": "zeng", "yu*chi"
  };

  // The surname that name begins with, the longest where several do (单于 before 单); nullptr
  // when none does.
  const Surname* surnameOf(std::string_view name) const;

  std::size_t size() const { return surnames_.size(); }

 private:
  std::map<std::string, Surname, std::less<>> surnames_;  // by the surname's UTF-8 text
  std::size_t longestUnits_ = 0;
};

}  // namespace dialbridge
