#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dialbridge::utf16 {

// Decodes one code point of UTF-8 at text[i] and advances i; malformed input yields U+FFFD
// and skips one byte.
char32_t next(std::string_view text, std::size_t& i);

// Appends one code point as UTF-8.
void append(std::string& out, char32_t cp);

// Calls fn(unit, isLast) for every UTF-16 code unit of a UTF-8 text.
template <typename Fn>
void forEachUnit(std::string_view text, Fn&& fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = next(text, i);
    bool last = i >= text.size();
    if (cp >= 0x10000) {
      cp -= 0x10000;
      fn(static_cast<char16_t>(0xD800 + (cp >> 10)), false);
      fn(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)), last);
    } else {
      fn(static_cast<char16_t>(cp), last);
    }
  }
}

// The last UTF-16 code unit of a UTF-8 text (0 for an empty text).
char16_t lastUnit(std::string_view text);

// Full Unicode lower case (root locale).
std::string toLower(std::string_view text);

}  // namespace dialbridge::utf16
