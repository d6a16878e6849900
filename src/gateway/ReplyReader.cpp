#include "gateway/ReplyReader.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace dialbridge {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::int32_t clamp32(long double v) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return static_cast<std::int32_t>(v);
}

// "rp==" and the reply as the debug log shows it: cut after a few kilobytes, and control
// characters escaped so that a reply cannot write to the terminal.
std::string logLine(std::string_view text) {
  constexpr std::size_t kShown = 4096;
  std::string line = "rp==";
  for (char c : text.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static const char* hex = "0123456789abcdef";
      line += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    } else {
      line += c;
    }
  }
  if (text.size() > kShown) line += "... (" + std::to_string(text.size()) + " bytes)";
  return line;
}

}  // namespace

Json ReplyReader::parseReply(std::string_view text) {
  if (Log::verbose()) Log::debug(logLine(text));
  if (text.size() > kMaxReplyBytes) return Json::object();
  auto parsed = parseJsonLenient(text, kMaxReplyValues);
  if (!parsed || !parsed->is_object()) return Json::object();
  return std::move(*parsed);
}

const Json* ReplyReader::member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> ReplyReader::text(const Json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;
}

std::optional<std::string> ReplyReader::text(const Json& object, const char* key) {
  const Json* value = member(object, key);
  return value ? text(*value) : std::nullopt;
}

std::int32_t ReplyReader::intValue(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > (std::int64_t{1} << 32)) break;  // clamped below
  }
  return clamp32(static_cast<long double>(negative ? -value : value));
}

std::int32_t ReplyReader::intValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return clamp32(static_cast<long double>(value.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
      return clamp32(static_cast<long double>(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
      return clamp32(std::trunc(static_cast<long double>(value.get<double>())));
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return intValue(std::string_view(value.get_ref<const std::string&>()));
    default:
      return 0;
  }
}

bool ReplyReader::boolValue(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i >= s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool ReplyReader::boolValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return value.get<double>() != 0.0;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::string:
      return boolValue(std::string_view(value.get_ref<const std::string&>()));
    default:
      return false;
  }
}

}  // namespace dialbridge
