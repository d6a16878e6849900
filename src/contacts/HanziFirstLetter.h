#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dialbridge {

// One lower-case initial letter per ideograph of U+4E00..U+9FA5 (generated table).
inline constexpr std::size_t kHanziFirstLetterCount = 0x9FA5 - 0x4E00 + 1;
extern const char kHanziFirstLetterTable[kHanziFirstLetterCount + 1];

// The initial of a common ideograph (U+4E00..U+9FA5); for any other UTF-16 code unit the
// character whose code is the unit's low 8 bits (ASCII letters and digits map to themselves).
inline char hanziFirstLetter(char16_t c) {
  if (c >= 0x4E00 && c <= 0x9FA5) return kHanziFirstLetterTable[c - 0x4E00];
  return static_cast<char>(c & 0xFF);
}

// A name's `letters`: hanziFirstLetter of every UTF-16 code unit of the UTF-8 text, in
// order. A low byte above 0x7F is kept as the Latin-1 character of that code, so the
// result stays valid UTF-8.
std::string lettersOfText(std::string_view utf8);

}  // namespace dialbridge
