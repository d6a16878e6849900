#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dialbridge {

// The user's preferred interface languages, most preferred first, as language-table codes
// ("en", "zh-Hans", "zh-Hant", "fr", ...). Taken from LANGUAGE (a colon-separated list),
// then the first set of LC_ALL, LC_MESSAGES and LANG. Empty when none names a language.
std::vector<std::string> preferredLanguages();

// Maps one locale name to a table code: "zh_CN.UTF-8" -> "zh-Hans", "zh_TW" -> "zh-Hant",
// "en_US" -> "en", "fr_FR@euro" -> "fr". "" for "C", "POSIX" and empty names.
std::string languageCodeForLocale(std::string_view locale);

}  // namespace dialbridge
