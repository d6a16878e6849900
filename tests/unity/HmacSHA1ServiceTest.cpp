/*
 * Checks the HMAC-SHA1 helper against fixed known-answer vectors and checks how it treats embedded
 * NULs. The helper returns 20 raw bytes, and the local hex function turns them into lowercase text
 * for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "unity/Base64.h"
#include "unity/HmacSHA1Service.h"

namespace dialbridge {
namespace {

// Each byte becomes two digits, from its high and low four bits. For example, 0xb6 gives "b6", so
// the output is twice the input length.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Reading bytes as unsigned char keeps values above 0x7f from shifting as negatives and indexing
  // outside digits.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

TEST(HmacSHA1Service, ReproducesRfc2202Vectors) {
  std::string key4;
  // key4 is the 25 bytes 1, 2, ..., 25.
  for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<char>(i));
  // The 80-byte keys are longer than SHA-1's 64-byte block, so HMAC has to hash the key before
  // using it.
  struct Case {
    std::string key, data, mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& c : cases) {
    std::string mac = HmacSHA1Service::hmacSHA1Ecode(c.key, c.data);
    EXPECT_EQ(mac.size(), 20u);
    EXPECT_EQ(hex(mac), c.mac) << c.data;
  }
}

TEST(HmacSHA1Service, InputsEndAtTheFirstNul) {
  using namespace std::string_literals;
  auto plain = HmacSHA1Service::hmacSHA1Ecode("key", "message");
  // Anything after a NUL in the key or the message changes nothing, while dropping one real
  // character does.
  EXPECT_EQ(HmacSHA1Service::hmacSHA1Ecode("key\0ignored"s, "message\0ignored"s), plain);
  EXPECT_NE(HmacSHA1Service::hmacSHA1Ecode("key", "messag"), plain);
  // The empty key and message are valid inputs.
  EXPECT_EQ(Base64::stringByEncodingData(HmacSHA1Service::hmacSHA1Ecode("", "")), "+9sdGxiqbAgyS31ktx+3Y3BpDh0=");
}

}  // namespace
}  // namespace dialbridge
