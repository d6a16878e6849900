#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// The JSON codec: nlohmann's JSON with objects in a sorted map, so that parsing and looking
// up keys stay logarithmic however many keys a hostile text holds. Key order is not kept:
// replies and files are read by key, and requests are written from templates.
using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused before any tree is built: a real
// document is a few levels deep, and a deep tree costs stack wherever it is walked.
inline constexpr int kMaxJsonDepth = 256;

// What a text would build, counted in one pass without building it (strings are skipped;
// the text need not be valid JSON): the deepest nesting of arrays and objects, and an upper
// bound of the keys and values in it.
struct JsonShape {
  int depth = 0;
  std::size_t values = 0;
};
JsonShape measureJson(std::string_view text);

// Strict parse; nothing on any syntax error, or when the text is nested deeper than
// kMaxJsonDepth or holds more than maxValues keys and values (the work a parse may do).
std::optional<Json> parseJson(std::string_view text, std::size_t maxValues = std::numeric_limits<std::size_t>::max());

// Lenient parse for gateway replies: malformed UTF-8 and invalid escape sequences
// become U+FFFD instead of failing the parse. Refuses deep nesting as parseJson does.
std::optional<Json> parseJsonLenient(std::string_view text,
                                     std::size_t maxValues = std::numeric_limits<std::size_t>::max());

// The repair pass behind parseJsonLenient, exposed for tests.
std::string repairJsonText(std::string_view text);

// Serialises; invalid UTF-8 inside strings is written as U+FFFD rather than throwing.
std::string dumpJson(const Json& value, int indent = -1);

// Reads a member as text: strings as they are, numbers and booleans in their JSON form,
// anything else (absent, null, object, array) as nothing.
std::optional<std::string> jsonText(const Json& object, const char* key);

}  // namespace dialbridge
