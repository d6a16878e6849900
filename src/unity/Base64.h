#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// Base64 with the RFC 4648 standard alphabet and "=" padding. Byte strings are std::string.
//
// Decoding rules: whitespace is skipped; a NUL character ends the input; padding is
// required (a final group of two or three characters without its "=" fails); any other
// character outside the alphabet, or a non-ASCII byte, fails the whole decode.
class Base64 {
 public:
  // Padded Base64 text of data; empty data gives the empty text.
  static std::string stringByEncodingData(std::string_view data);
  // The bytes that text encodes, or nothing when it breaks the rules above. "" gives "".
  static std::optional<std::string> decodeString(std::string_view text);

  // The same from bytes to bytes.
  static std::string encodeData(std::string_view data) { return stringByEncodingData(data); }
  static std::optional<std::string> decodeData(std::string_view data) { return decodeString(data); }
};

}  // namespace dialbridge
