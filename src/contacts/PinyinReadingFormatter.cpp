/*
 * Rewrites one reading in three passes, each building a new string from the last: tone digits
 * dropped, "u:" pairs replaced, then the whole text upper-cased through ICU.
 */
#include "contacts/PinyinReadingFormatter.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace dialbridge {

std::string PinyinReadingFormatter::formatReading(std::string_view reading, const PinyinOutputFormat& format) {
  std::string text;
  text.reserve(reading.size() + 1);
  for (char c : reading) {
    if (format.toneType == PinyinOutputFormat::kToneWithoutTone && c >= '1' && c <= '5') continue;
    text.push_back(c);
  }

  if (format.vCharType == PinyinOutputFormat::kVCharWithV ||
      format.vCharType == PinyinOutputFormat::kVCharWithUUnicode) {
    const std::string_view with = format.vCharType == PinyinOutputFormat::kVCharWithV ? "v" : "\u00FC";
    std::string replaced;
    replaced.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Only a "u" directly followed by ":" is replaced, and i skips the colon; in the contacts
      // format "lu:3" loses its digit first and ends as "lv".
      if (text[i] == 'u' && i + 1 < text.size() && text[i + 1] == ':') {
        replaced += with;
        ++i;
      } else {
        replaced.push_back(text[i]);
      }
    }
    text = std::move(replaced);
  }

  // Upper-casing runs last and through ICU, so a "ü" written above becomes "Ü", which a byte-wise
  // ASCII mapping would leave alone.
  if (format.caseType == PinyinOutputFormat::kCaseUppercase) {
    std::string upper;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    return upper;
  }
  return text;
}

}  // namespace dialbridge
