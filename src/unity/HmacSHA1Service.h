#pragma once

#include <string>
#include <string_view>

namespace dialbridge {

// Keyed hash behind request signing and the login password digest.
class HmacSHA1Service {
 public:
  // HMAC-SHA1 (RFC 2104) of plainText (its UTF-8 bytes) under key (its bytes); each input
  // is taken up to its first NUL character. Returns the 20 raw bytes of the MAC.
  static std::string hmacSHA1Ecode(std::string_view key, std::string_view plainText);
};

}  // namespace dialbridge
