/*
 * Computes an HMAC-SHA1 with OpenSSL after cutting the key and the message at their first NUL. An
 * OpenSSL failure gives the empty string.
 */
#include "unity/HmacSHA1Service.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace dialbridge {

namespace {
// Returns the whole view when it holds no NUL; "ab\0cd" becomes "ab".
std::string_view upToNul(std::string_view s) {
  auto nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}
}  // namespace

std::string HmacSHA1Service::hmacSHA1Ecode(std::string_view key, std::string_view plainText) {
  key = upToNul(key);
  plainText = upToNul(plainText);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // An empty key still needs a valid pointer.
  static const unsigned char kEmpty = 0;
  const void* keyData = key.empty() ? &kEmpty : static_cast<const void*>(key.data());
  const auto* msgData = plainText.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(plainText.data());
  // For SHA-1, length comes back as 20.
  if (!HMAC(EVP_sha1(), keyData, static_cast<int>(key.size()), msgData, plainText.size(), mac, &length)) return {};
  return std::string(reinterpret_cast<const char*>(mac), length);
}

}  // namespace dialbridge
