#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/PinyinOutputFormat.h"
#include "contacts/PinyinReadingTable.h"

namespace dialbridge {

// Pinyin of characters and texts, from a reading table (the shared one unless given).
// Texts are UTF-8 and are processed by UTF-16 code unit.
class PinyinConverter {
 public:
  // The first reading of a code unit in the format, or nothing when it has no valid record.
  static std::optional<std::string> firstReadingOfChar(
      char16_t c, const PinyinOutputFormat& format,
      const PinyinReadingTable& table = PinyinReadingTable::sharedTable());

  // Every reading of a code unit, each formatted.
  static std::vector<std::string> formattedReadingsOfChar(
      char16_t c, const PinyinOutputFormat& format,
      const PinyinReadingTable& table = PinyinReadingTable::sharedTable());

  // The raw table readings of a code unit ("lu:4").
  static std::vector<std::string> rawReadingsOfChar(
      char16_t c, const PinyinReadingTable& table = PinyinReadingTable::sharedTable());

  // For every code unit: its first reading followed by the separator (none after the last
  // unit), or, without a reading, the unit itself and no separator. 张三 -> zhang*san,
  // 李A -> li*A, A李 -> Ali.
  static std::string pinyinOfText(std::string_view text, const PinyinOutputFormat& format, std::string_view separator,
                                  const PinyinReadingTable& table = PinyinReadingTable::sharedTable());

  // A name's `allLetters`: pinyinOfText in the contacts format with the separator "*".
  static std::string allLettersOfName(std::string_view name,
                                      const PinyinReadingTable& table = PinyinReadingTable::sharedTable());
};

}  // namespace dialbridge
