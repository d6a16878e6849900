/*
 * Turns Hanzi into pinyin through a PinyinReadingTable: single-unit lookups give the first, every
 * formatted or every raw reading, and pinyinOfText walks a UTF-8 text by code point, replacing
 * each character that has a reading. The contacts format asks the table for its contacts reading
 * directly; other formats format the first reading of each character as they go.
 */
#include "contacts/PinyinConverter.h"

#include "contacts/PinyinReadingFormatter.h"
#include "contacts/Utf16.h"

namespace dialbridge {

std::optional<std::string> PinyinConverter::firstReadingOfChar(char16_t c, const PinyinOutputFormat& format,
                                                               const PinyinReadingTable& table) {
  std::vector<std::string> readings = table.readingsOfChar(c);
  if (readings.empty()) return std::nullopt;
  return PinyinReadingFormatter::formatReading(readings.front(), format);
}

std::vector<std::string> PinyinConverter::formattedReadingsOfChar(char16_t c, const PinyinOutputFormat& format,
                                                                  const PinyinReadingTable& table) {
  std::vector<std::string> readings = table.readingsOfChar(c);
  for (std::string& reading : readings) reading = PinyinReadingFormatter::formatReading(reading, format);
  return readings;
}

std::vector<std::string> PinyinConverter::rawReadingsOfChar(char16_t c, const PinyinReadingTable& table) {
  return table.readingsOfChar(c);
}

namespace {

// Copies the code units without a reading; units of one code point stay together because
// surrogates never have a reading.
template <typename ReadingOf>
std::string convert(std::string_view text, std::string_view separator, ReadingOf readingOf) {
  std::string out;
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t from = i;
    char32_t cp = utf16::next(text, i);
    // Only code points below 0x10000 are looked up; the rest are copied byte for byte.
    if (cp < 0x10000) {
      if (std::optional<std::string_view> reading = readingOf(static_cast<char16_t>(cp))) {
        out += *reading;
        // No separator at the very end, so allLetters never ends in '*'.
        if (i < text.size()) out += separator;
        continue;
      }
    }
    // A lone byte at or above 0x80 that decoded to U+FFFD is written as U+FFFD's UTF-8 form; a
    // real U+FFFD in the text spans three bytes and is copied unchanged.
    if (cp == 0xFFFD && i - from == 1 && static_cast<unsigned char>(text[from]) >= 0x80) {
      utf16::append(out, cp);  // a malformed byte
    } else {
      out.append(text, from, i - from);
    }
  }
  return out;
}

}  // namespace

std::string PinyinConverter::pinyinOfText(std::string_view text, const PinyinOutputFormat& format,
                                          std::string_view separator, const PinyinReadingTable& table) {
  // Any format equal to contactsFormat takes this path; an empty view from the table means no
  // reading.
  if (format == PinyinOutputFormat::contactsFormat()) {
    return convert(text, separator, [&](char16_t c) -> std::optional<std::string_view> {
      std::string_view reading = table.contactsReadingOfChar(c);
      if (reading.empty()) return std::nullopt;
      return reading;
    });
  }
  // Holds the formatted reading so the returned view stays valid; convert appends it before the
  // next lookup overwrites it.
  std::string current;
  return convert(text, separator, [&](char16_t c) -> std::optional<std::string_view> {
    std::optional<std::string> reading = firstReadingOfChar(c, format, table);
    if (!reading) return std::nullopt;
    current = std::move(*reading);
    return std::string_view(current);
  });
}

std::string PinyinConverter::allLettersOfName(std::string_view name, const PinyinReadingTable& table) {
  // The '*' separator is what the search key code splits into syllables.
  return pinyinOfText(name, PinyinOutputFormat::contactsFormat(), "*", table);
}

}  // namespace dialbridge
