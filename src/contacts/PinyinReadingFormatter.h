#pragma once

#include <string>
#include <string_view>

#include "contacts/PinyinOutputFormat.h"

namespace dialbridge {

// Writes one table reading ("lu:3") in an output format.
class PinyinReadingFormatter {
 public:
  // In order: drop the tone digits 1-5 when toneType is "without tone"; write "u:" as "v"
  // or "ü" by vCharType; upper-case the whole reading when caseType is upper case.
  static std::string formatReading(std::string_view reading, const PinyinOutputFormat& format);
};

}  // namespace dialbridge
