#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace dialbridge {

// Receives the object elements of a reply's streamed arrays member by member, as the parse
// reaches them (ReplyReader::parseReply with streamed arrays).
class ReplyElementReader {
 public:
  virtual ~ReplyElementReader() = default;
  // The reply names streamed array `array` (an index into the names given) once more:
  // what was handed over for it before no longer counts (the later key wins, as in a tree).
  virtual void restart(std::size_t array) = 0;
  virtual void beginElement(std::size_t array) = 0;
  // One member of the element: a string as `text` (which may be moved from), or any other
  // value as `value` (a number, boolean or null; an empty object stands for a nested object
  // or array). A repeated key comes again, later.
  virtual void field(std::string_view key, std::string* text, const Json* value) = 0;
  virtual void endElement() = 0;
};

// Reading gateway replies leniently.
class ReplyReader {
 public:
  // Replies larger than this are not parsed.
  static constexpr std::size_t kMaxReplyBytes = 8u << 20;
  // Replies with more keys and values than this are not parsed: a parse costs time per
  // value. Real replies spend about 9 bytes a value (a state reply of 10,000 members and
  // 2,500 who left: 2.3 MB, 258,000 values), so one value per 8 bytes of the size cap lets
  // every real reply under the cap through, while an 8 MiB reply of tiny values ("0,")
  // would hold four times more.
  static constexpr std::size_t kMaxReplyValues = kMaxReplyBytes / 8;

  // The reply's top-level object, parsed leniently as to Unicode. An empty object when the
  // text is too large or too deep, holds too many values, is not JSON, or is not an object,
  // so every key then reads as absent.
  static Json parseReply(std::string_view text);
  // The same for a reply with long top-level arrays of small objects: the object elements
  // of the arrays named in `streamed` are not built as trees but handed to `reader` as they
  // are parsed (their other elements are skipped), which spares a tree per element. Texts
  // are accepted and refused exactly as by parseReply; the rest of the reply comes back as
  // parseReply returns it, without the streamed arrays. When the reply is refused (an empty
  // object comes back), what was handed over counts for nothing.
  static Json parseReply(std::string_view text, const std::vector<std::string_view>& streamed,
                         ReplyElementReader& reader);

  // A member as text: strings as they are, numbers and booleans in their JSON form,
  // anything else (absent, null, object, array) as nothing.
  static std::optional<std::string> text(const Json& object, const char* key);
  static std::optional<std::string> text(const Json& value);

  // The leading decimal integer of a value: a number (truncated, clamped to 32 bits), or a
  // text whose first characters after optional spaces and sign are digits; 0 otherwise.
  static std::int32_t intValue(const Json& value);
  static std::int32_t intValue(std::string_view text);

  // True for a number other than 0, or a text that starts, after optional spaces, an
  // optional sign and leading zeros, with "Y", "y", "T", "t" or a digit 1 to 9.
  static bool boolValue(const Json& value);
  static bool boolValue(std::string_view text);

  // A member of an object, or nullptr.
  static const Json* member(const Json& object, const char* key);
};

}  // namespace dialbridge
