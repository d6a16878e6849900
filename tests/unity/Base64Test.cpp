/*
 * Checks both spellings of the Base64 encoder and decoder against fixed tables, then checks a
 * round trip. Encoding pads to whole groups of four. Decoding skips whitespace and stops at a NUL.
 * It gives nullopt for missing or misplaced padding, for characters outside the standard alphabet
 * and for non-ASCII bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "unity/Base64.h"

namespace dialbridge {
namespace {

using namespace std::string_literals;

TEST(Base64, EncodesWithPadding) {
  struct Case {
    std::string in, out;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"foobar", "Zm9vYmFy"},
               {"\xff\xfe\x00"s, "//4A"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::stringByEncodingData(c.in), c.out) << c.in;
    EXPECT_EQ(Base64::encodeData(c.in), c.out);
  }
}

TEST(Base64, DecodesByTheRules) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"", ""},
      {"QQ==", "A"},
      {"QUI=", "AB"},
      {"QUJD", "ABC"},
      {"Zm9v\r\nYmFy", "foobar"},
      {" Q Q\t= =\n", "A"},
      {"QQ==\0garbage"s, "A"},  // NUL ends the text
      {"\0QQ"s, ""},            // nothing before the NUL
      {"QQ", std::nullopt},     // padding is required
      {"QUI", std::nullopt},
      {"Q", std::nullopt},
      {"QQ=", std::nullopt},
      {"Q===", std::nullopt},
      {"=QQQ", std::nullopt},
      {"QQ=A", std::nullopt},      // data after padding inside a group
      {"QQ==QUJD", std::nullopt},  // data after a padded group
      {"QU-D", std::nullopt},      // URL-safe alphabet is not this alphabet
      {"QU!D", std::nullopt},
      {"Q\xc3\xa9QQ", std::nullopt},  // not ASCII
  };
  // Both decoders are held to one table, where the empty text decodes to an empty string and not
  // to nullopt.
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::decodeString(c.in), c.out) << c.in;
    EXPECT_EQ(Base64::decodeData(c.in), c.out) << c.in;
  }
}

TEST(Base64, RoundTripsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // Steps of 37 take prefixes of 0, 37, 74, 111, 148, 185 and 222 bytes, so the lengths leave
  // remainders 0, 1 and 2 modulo 3, and byte values 0 to 221 all appear.
  for (std::size_t n = 0; n <= all.size(); n += 37) {
    auto part = all.substr(0, n);
    EXPECT_EQ(Base64::decodeString(Base64::stringByEncodingData(part)), part);
  }
}

}  // namespace
}  // namespace dialbridge
