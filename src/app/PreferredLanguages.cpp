/*
 * Turns locale environment variables into language-table codes. preferredLanguages gathers
 * candidate locale names in priority order, maps each through languageCodeForLocale and drops
 * duplicates and names that give no code.
 */
#include "app/PreferredLanguages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace dialbridge {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string envValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string languageCodeForLocale(std::string_view locale) {
  // Drop the encoding and modifier: "zh_CN.UTF-8@stroke" -> "zh_CN".
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // "C" and "POSIX" name no language, so they yield "".
  if (name.empty() || name == "C" || name == "POSIX") return {};

  size_t split = name.find_first_of("_-");
  std::string language = lower(name.substr(0, split));
  std::string rest = split == std::string_view::npos ? std::string() : lower(name.substr(split + 1));
  if (language.empty() ||
      !std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c) != 0; }))
    return {};

  // Chinese is split by script. "zh_HK" or "zh-Hant-CN" give "zh-Hant"; "zh", "zh_CN" or "zh_SG"
  // give "zh-Hans".
  if (language == "zh") {
    // Script first when given ("zh-Hant-HK"), else by region.
    if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo") return "zh-Hant";
    return "zh-Hans";
  }
  return language;
}

std::vector<std::string> preferredLanguages() {
  std::vector<std::string> locales;
  std::string list = envValue("LANGUAGE");
  // Using <= lets the last segment be read after the final colon. Empty segments, as in "fr::en",
  // are skipped.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) locales.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  // Only the first non-empty one of these is used, and it comes after every LANGUAGE entry.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = envValue(name);
    if (!value.empty()) {
      locales.push_back(value);
      break;
    }
  }

  std::vector<std::string> codes;
  for (const auto& locale : locales) {
    std::string code = languageCodeForLocale(locale);
    // Keeps the first occurrence of each code, so "en_US:en_GB" gives just "en".
    if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

}  // namespace dialbridge
