#pragma once

#include <cstdint>

namespace dialbridge {

// How a pinyin reading is written out.
class PinyinOutputFormat {
 public:
  // vCharType: how u-umlaut ("u:" in the table) is written.
  static constexpr std::int32_t kVCharWithUAndColon = 0;
  static constexpr std::int32_t kVCharWithV = 1;
  static constexpr std::int32_t kVCharWithUUnicode = 2;
  // caseType
  static constexpr std::int32_t kCaseUppercase = 0;
  static constexpr std::int32_t kCaseLowercase = 1;
  // toneType
  static constexpr std::int32_t kToneWithNumber = 0;
  static constexpr std::int32_t kToneWithoutTone = 1;
  static constexpr std::int32_t kToneWithMark = 2;

  PinyinOutputFormat() { restoreDefault(); }

  // "u:", lower case, tone digit kept.
  void restoreDefault();

  // The format every contact list uses: no tone, "v" for u-umlaut, lower case.
  static PinyinOutputFormat contactsFormat();

  bool operator==(const PinyinOutputFormat&) const = default;

  std::int32_t vCharType = kVCharWithUAndColon;
  std::int32_t caseType = kCaseLowercase;
  std::int32_t toneType = kToneWithNumber;
};

}  // namespace dialbridge
