/*
 * Converts between bytes and standard padded Base64. Encoding hands the whole buffer to OpenSSL's
 * EVP_EncodeBlock. Decoding is done by hand with a lookup table, so that whitespace, padding
 * position and trailing data can be checked strictly; any breach fails the whole call.
 */
#include "unity/Base64.h"

#include <openssl/evp.h>

#include <array>

namespace dialbridge {

namespace {

// Maps each byte to its six-bit value, or to -1 for bytes outside the alphabet, which the decoder
// rejects.
constexpr std::array<signed char, 256> makeDecodeTable() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string Base64::stringByEncodingData(std::string_view data) {
  if (data.empty()) return {};
  // Four characters per started three-byte group, plus one for the NUL that EVP_EncodeBlock
  // writes: 5 bytes give 8 + 1, and the resize below drops the NUL.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64::decodeString(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned group[4];
  int filled = 0;      // characters of the current group, padding included
  int padding = 0;     // "=" seen in the current group
  bool ended = false;  // a padded group closed the data
  for (unsigned char c : text) {
    if (c == '\0') break;
    if (c >= 0x80) return std::nullopt;
    if (isSpace(c)) continue;
    // Anything but whitespace after a padded group is trailing data and fails.
    if (ended) return std::nullopt;
    if (c == '=') {
      if (filled < 2) return std::nullopt;  // "=" may fill only the third and fourth place
      ++padding;
      ++filled;
    } else {
      int v = kDecode[c];
      if (v < 0 || padding > 0) return std::nullopt;
      group[filled++] = static_cast<unsigned>(v);
    }
    if (filled == 4) {
      // Padded places add no bits: "TWE=" gives 19, 22 and 4 with one pad, so bits yields 0x4D and
      // 0x61 ("Ma") and no third byte.
      unsigned bits =
          (group[0] << 18) | (group[1] << 12) | (padding < 2 ? group[2] << 6 : 0) | (padding < 1 ? group[3] : 0);
      out.push_back(static_cast<char>((bits >> 16) & 0xFF));
      if (padding < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
      if (padding < 1) out.push_back(static_cast<char>(bits & 0xFF));
      if (padding > 0) ended = true;
      filled = 0;
      padding = 0;
    }
  }
  // A group left short, such as three characters without "=", fails.
  if (filled != 0) return std::nullopt;
  return out;
}

}  // namespace dialbridge
