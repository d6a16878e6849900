#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// The JSON codec: nlohmann's ordered JSON (keys keep the order they were written in).
using Json = nlohmann::ordered_json;

// Strict parse; nothing on any syntax error.
std::optional<Json> parseJson(std::string_view text);

// Lenient parse for gateway replies: malformed UTF-8 and invalid escape sequences
// become U+FFFD instead of failing the parse.
std::optional<Json> parseJsonLenient(std::string_view text);

// The repair pass behind parseJsonLenient, exposed for tests.
std::string repairJsonText(std::string_view text);

// Serialises; invalid UTF-8 inside strings is written as U+FFFD rather than throwing.
std::string dumpJson(const Json& value, int indent = -1);

// Reads a member as text: strings as they are, numbers and booleans in their JSON form,
// anything else (absent, null, object, array) as nothing.
std::optional<std::string> jsonText(const Json& object, const char* key);

}  // namespace dialbridge
