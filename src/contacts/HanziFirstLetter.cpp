/*
 * Builds a name's letters by passing every UTF-16 unit of UTF-8 text through hanziFirstLetter and
 * re-encoding the result as UTF-8.
 */
#include "contacts/HanziFirstLetter.h"

#include "contacts/Utf16.h"

namespace dialbridge {

std::string lettersOfText(std::string_view utf8) {
  std::string letters;
  letters.reserve(utf8.size());
  utf16::forEachUnit(
      utf8, [&](char16_t unit, bool) { utf16::append(letters, static_cast<unsigned char>(hanziFirstLetter(unit))); });
  return letters;
}

}  // namespace dialbridge
