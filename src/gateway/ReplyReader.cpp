/*
 * Turns gateway reply text into a JSON tree within size, depth and value caps, and reads members
 * leniently as text, 32-bit integers or flags. Both parseReply forms first log the reply through
 * logLine when logging is verbose, then answer oversized or malformed text with an empty object.
 * The streamed form drives nlohmann's SAX parser with StreamingBuilder. StreamingBuilder builds
 * the tree as usual at its outer level but hands the members of each object element of a chosen
 * top-level array to a ReplyElementReader, through restart, beginElement, field and endElement.
 * The text, intValue and boolValue readers accept strings, numbers and booleans alike.
 */
#include "gateway/ReplyReader.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace dialbridge {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Comparing as long double keeps the limits exact; for example 3000000000 clamps to 2147483647 and
// -1e12 to -2147483648.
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
    // A newline, byte 0x0a, is shown as \x0a; bytes from 0x80 up pass through unchanged.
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

// Builds the reply as nlohmann's tree builder does, except for the elements of the streamed
// top-level arrays, which go to the reader member by member.
class StreamingBuilder : public nlohmann::json_sax<Json> {
 public:
  StreamingBuilder(const std::vector<std::string_view>& streamed, ReplyElementReader& reader)
      : streamed_(streamed), reader_(reader) {}

  Json root;

  bool null() override { return scalar(Json(nullptr)); }
  bool boolean(bool value) override { return scalar(Json(value)); }
  bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return scalar(Json(value)); }
  bool string(string_t& value) override {
    if (depth_ == 0) {
      *place() = std::move(value);
    } else if (depth_ == 2 && inElement_) {
      reader_.field(key_, &value, nullptr);
    }
    return true;
  }
  bool binary(binary_t&) override { return false; }  // not in JSON text

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override {
    // Only an array that is the direct value of a top-level key named in streamed is streamed; the
    // same name deeper in the tree reaches key with a deeper stack and leaves streaming_ at kNone.
    if (depth_ == 0 && stack_.size() == 1 && streaming_ != kNone) {
      depth_ = 1;  // a streamed array: its elements go to the reader
      return true;
    }
    return open(Json::array());
  }
  bool key(string_t& key) override {
    if (depth_ == 2 && inElement_) {
      key_ = key;
    } else if (depth_ == 0) {
      // Every key at the tree level resets streaming_, so it only ever refers to the key that
      // introduced the value about to start.
      streaming_ = kNone;
      if (stack_.size() == 1) {
        for (std::size_t i = 0; i < streamed_.size(); ++i)
          if (key == streamed_[i]) streaming_ = i;
        if (streaming_ != kNone) reader_.restart(streaming_);
      }
      // A repeated key reuses the same slot, so the later value replaces the earlier one.
      member_ = &(*stack_.back())[key];
    }
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Where the next value of the tree goes.
  Json* place() {
    if (stack_.empty()) return &root;
    if (stack_.back()->is_array()) return &stack_.back()->emplace_back();
    return member_;
  }
  bool scalar(Json value) {
    if (depth_ == 0) {
      *place() = std::move(value);
    } else if (depth_ == 2 && inElement_) {
      reader_.field(key_, nullptr, &value);
    }
    return true;
  }
  bool open(Json container) {
    if (depth_ == 0) {
      Json* at = place();
      *at = std::move(container);
      stack_.push_back(at);
      return true;
    }
    // At depth 1 a container is a streamed element; a non-object element still raises depth_, so
    // all of its contents are ignored.
    if (depth_ == 1) {
      inElement_ = container.is_object();  // other elements are skipped
      if (inElement_) reader_.beginElement(streaming_);
    } else if (depth_ == 2 && inElement_) {
      // A nested object or array member is announced once as an empty object; depth 3 and below
      // then ignore its contents, and its keys do not replace key_.
      static const Json nested = Json::object();
      reader_.field(key_, nullptr, &nested);
    }
    ++depth_;
    return true;
  }
  bool close() {
    if (depth_ == 0) {
      stack_.pop_back();
      return true;
    }
    // Only the closing of the element object itself, at depth 2, ends the element; closing a
    // nested value at depth 3 just steps back out.
    if (depth_ == 2 && inElement_) reader_.endElement();
    --depth_;
    return true;
  }

  const std::vector<std::string_view>& streamed_;
  ReplyElementReader& reader_;
  std::vector<Json*> stack_;
  Json* member_ = nullptr;
  std::size_t streaming_ = kNone;  // the streamed array whose key came last at the top
  // 0: building the tree; 1: inside a streamed array; 2: inside one of its elements;
  // deeper: inside a value nested in an element (skipped).
  int depth_ = 0;
  bool inElement_ = false;  // the element at depth 2 is an object
  std::string key_;
};

Json ReplyReader::parseReply(std::string_view text) {
  if (Log::verbose()) Log::debug(logLine(text));
  // The check comes after logging, so an oversized reply still appears in the debug log, cut at
  // 4096 bytes.
  if (text.size() > kMaxReplyBytes) return Json::object();
  auto parsed = parseJsonLenient(text, kMaxReplyValues);
  if (!parsed || !parsed->is_object()) return Json::object();
  return std::move(*parsed);
}

Json ReplyReader::parseReply(std::string_view text, const std::vector<std::string_view>& streamed,
                             ReplyElementReader& reader) {
  // As parseReply: the log line, the size cap, the repair and the shape check first.
  if (Log::verbose()) Log::debug(logLine(text));
  if (text.size() > kMaxReplyBytes) return Json::object();
  const std::string repaired = repairJsonText(text);
  const JsonShape shape = measureJson(repaired);
  // The shape is measured before any SAX callback, so a refused text never reaches the reader.
  if (shape.depth > kMaxJsonDepth || shape.values > kMaxReplyValues) return Json::object();
  StreamingBuilder builder(streamed, reader);
  // A SAX parse error or a binary value makes the callbacks return false and stops the parse, and
  // the reply is then refused like a bad text.
  if (!Json::sax_parse(repaired.begin(), repaired.end(), &builder)) return Json::object();
  if (!builder.root.is_object()) return Json::object();
  return std::move(builder.root);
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
  // " +5" gives 5, "-42abc" gives -42, and a sign with no digits after it gives 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Stopping once past 2^32 keeps the int64 far from overflow while still beyond the 32-bit
    // range; "99999999999" stops at 9999999999 and clamps to 2147483647.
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
      // Truncation is toward zero: 3.9 gives 3 and -3.9 gives -3.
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
  // Only zeros after the sign, as in "000" or "-0", read false; "-007" reads true, and "0.5" stops
  // at the point and reads false.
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
