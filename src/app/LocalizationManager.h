#pragma once

#include <map>
#include <string>

namespace dialbridge {

// Chooses the interface language and answers text lookups by key from that language's
// table ("LOCALLanguage_<code>.plist" in the resources folder). Main thread only.
class LocalizationManager {
 public:
  // The one instance, created on first use (creation runs reloadLanguage()).
  static LocalizationManager& shareManager();

  // Determines the language from the setting "LocalLanguage" ("default" follows the
  // system's preferred languages; written as "default" when absent) and loads its table,
  // falling back to the English table when the language has none. language() keeps the
  // chosen code either way.
  void reloadLanguage();

  // The key's text in the current table; "" when the key is absent.
  std::string stringWithLocalizeKey(const std::string& key) const;

  const std::string& language() const;
  void setLanguage(const std::string& language);

  const std::map<std::string, std::string>& dicCurrentLanguageStrings() const;
  void setDicCurrentLanguageStrings(std::map<std::string, std::string> table);

  // Shows a one-button alert with the given texts and the button "other_confirm".
  static void alertWithTitle(const std::string& title, const std::string& content);

 private:
  LocalizationManager();

  // Reads one language table file: the value of the root dictionary's single entry.
  // Returns false (table untouched) when the file is missing or not such a table.
  static bool loadTable(const std::string& language, std::map<std::string, std::string>& table);

  std::string language_;
  std::map<std::string, std::string> dicCurrentLanguageStrings_;
};

// Shorthand for LocalizationManager::shareManager().stringWithLocalizeKey(key).
std::string localized(const std::string& key);

// Marks a language key that is not looked up where it is written (a table of keys, a key
// handed to a helper or a view), e.g. {localizationKey("home_note9"), ...}. The language
// table test collects every string literal passed to localized(), stringWithLocalizeKey()
// or localizationKey() under src/, plus the keys listed on comment lines of the form
//   // language-keys: introduce_note1 introduce_note2
// (for keys built at run time), and fails when one is missing from a table.
constexpr const char* localizationKey(const char* key) { return key; }

}  // namespace dialbridge
