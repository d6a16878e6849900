/*
 * Guards and repairs JSON text around nlohmann's parser. parseJson first runs measureJson, one
 * pass counting nesting depth and separators while skipping string contents, and refuses the text
 * before parsing when either exceeds its limit; the parse itself runs without exceptions.
 * repairJsonText replaces ill-formed UTF-8 anywhere, and raw control characters and bad escapes
 * inside strings, and returns the text unchanged when nothing needed fixing.
 */
#include "platform/Json.h"

namespace dialbridge {

JsonShape measureJson(std::string_view text) {
  JsonShape shape;
  int depth = 0;
  bool inString = false;
  std::size_t separators = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // A backslash skips the next character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Each container counts as a value, and each comma or colon adds one more. Example:
      // {"a":1,"b":[2,3]} has 6 separators, so values is 7: the object, two keys, 1, the array, 2
      // and 3.
      ++separators;
      if (++depth > shape.depth) shape.depth = depth;
    } else if (c == ']' || c == '}') {
      // Unbalanced text may drive depth negative; only its highs are recorded.
      --depth;
    } else if (c == ',' || c == ':') {
      ++separators;
    }
  }
  shape.values = separators + 1;
  return shape;
}

std::optional<Json> parseJson(std::string_view text, std::size_t maxValues) {
  const JsonShape shape = measureJson(text);
  // Refused before Json::parse so a hostile text never gets to build a deep or huge tree.
  if (shape.depth > kMaxJsonDepth || shape.values > maxValues) return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value instead of throwing.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<Json> parseJsonLenient(std::string_view text, std::size_t maxValues) {
  return parseJson(repairJsonText(text), maxValues);
}

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of "\uXXXX" at text[at] (the backslash), or -1; digits counts the hex
// digits that follow "\u" (at most 4).
int escapedUnit(std::string_view text, std::size_t at, std::size_t& digits) {
  digits = 0;
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int value = 0;
  while (digits < 4 && at + 2 + digits < text.size()) {
    int h = hexValue(text[at + 2 + digits]);
    if (h < 0) break;
    value = value * 16 + h;
    ++digits;
  }
  return digits == 4 ? value : -1;
}

// Length of the UTF-8 sequence starting at text[i] (a byte >= 0x80). Returns true with
// its length when it is well formed; false with the length of its maximal ill-formed
// subpart (at least 1) otherwise.
bool utf8Sequence(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  std::size_t need;
  // The narrowed second-byte ranges reject overlong forms (E0, F0), encoded surrogates (ED) and
  // code points above U+10FFFF (F4); C0, C1, F5 to FF and stray continuation bytes fall to the
  // else branch with length 1.
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    length = 1;
    return false;
  }
  // length counts the bytes matched so far. Example: E2 82 followed by 'A' stops at 'A' with
  // length 2, so one U+FFFD replaces both bytes and 'A' is kept.
  length = 1;
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= text.size()) return false;
    unsigned char c = byte(i + k);
    unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
    if (c < min || c > max) return false;
    ++length;
  }
  return true;
}

}  // namespace

std::string repairJsonText(std::string_view text) {
  std::string out;
  std::size_t copied = 0;  // text before this index is in out (once anything changed)
  bool changed = false;
  // Copies the untouched run from copied to from, then the substitute; out stays empty until the
  // first change.
  auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
    if (!changed) {
      out.reserve(text.size() + 16);
      changed = true;
    }
    out.append(text.substr(copied, from - copied));
    out.append(with);
    copied = to;
  };

  bool inString = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(text[i]);
    // UTF-8 is checked inside and outside strings; a valid sequence is skipped whole.
    if (c >= 0x80) {
      std::size_t length;
      if (!utf8Sequence(text, i, length)) replace(i, i + length, kReplacement);
      i += length;
      continue;
    }
    if (!inString) {
      if (c == '"') inString = true;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = false;
      ++i;
      continue;
    }
    if (c < 0x20) {  // a raw control character: written as its escape
      static const char* hex = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15], '\0'};
      replace(i, i + 1, escaped);
      ++i;
      continue;
    }
    if (c != '\\') {
      ++i;
      continue;
    }
    // An escape sequence.
    if (i + 1 >= n) {
      replace(i, n, kReplacement);
      i = n;
      continue;
    }
    char e = text[i + 1];
    if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
      i += 2;
      continue;
    }
    if (e == 'u') {
      std::size_t digits;
      int unit = escapedUnit(text, i, digits);
      if (unit < 0) {
        replace(i, i + 2 + digits, kReplacement);
        i += 2 + digits;
      } else if (unit >= 0xD800 && unit <= 0xDBFF) {
        std::size_t lowDigits;
        int low = escapedUnit(text, i + 6, lowDigits);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          i += 12;
        } else {
          replace(i, i + 6, kReplacement);
          i += 6;
        }
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        replace(i, i + 6, kReplacement);
        i += 6;
      } else {
        i += 6;
      }
      continue;
    }
    // An unknown escape: the backslash and the character after it.
    std::size_t length = 1;
    // When the character after the backslash starts a multibyte sequence, its length is taken too,
    // so the replacement does not split a character. Example: "\q" becomes a single U+FFFD.
    if (static_cast<unsigned char>(e) >= 0x80) utf8Sequence(text, i + 1, length);
    replace(i, i + 1 + length, kReplacement);
    i += 1 + length;
  }
  // Nothing was replaced, so the input is returned as a copy.
  if (!changed) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::string dumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> jsonText(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Example: 42 becomes "42" and true becomes "true".
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

}  // namespace dialbridge
