#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// The JSON codec: nlohmann's ordered JSON (keys keep the order they were written in).
using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused before any tree is built: a real
// document is a few levels deep, and a deep tree costs stack wherever it is walked.
inline constexpr int kMaxJsonDepth = 256;

// Strict parse; nothing on any syntax error or when nested deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);

// Whether the text opens more than limit arrays and objects inside one another (strings are
// skipped; the text need not be valid JSON).
bool nestedDeeperThan(std::string_view text, int limit);

// Lenient parse for gateway replies: malformed UTF-8 and invalid escape sequences
// become U+FFFD instead of failing the parse. Refuses deep nesting as parseJson does.
std::optional<Json> parseJsonLenient(std::string_view text);

// The repair pass behind parseJsonLenient, exposed for tests.
std::string repairJsonText(std::string_view text);

// Serialises; invalid UTF-8 inside strings is written as U+FFFD rather than throwing.
std::string dumpJson(const Json& value, int indent = -1);

// Reads a member as text: strings as they are, numbers and booleans in their JSON form,
// anything else (absent, null, object, array) as nothing.
std::optional<std::string> jsonText(const Json& object, const char* key);

}  // namespace dialbridge
