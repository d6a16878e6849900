/*
 * Picks the interface language and holds its key-to-text table, read from a property-list file in
 * the resources. reloadLanguage resolves the stored choice, using preferredLanguages for
 * "default", then calls loadTable, which guards the file name, parses the file with libplist and
 * hands the tree to readTable. The result is kept in the singleton that localized() queries.
 */
#include "app/LocalizationManager.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "app/PreferredLanguages.h"
#include "app/SettingsKeys.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AlertView.h"

namespace dialbridge {

namespace {

constexpr char kDefaultLanguage[] = "default";
constexpr char kEnglish[] = "en";

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The single entry's value of the root dictionary, as key -> text. Entries whose value
// is not a string are skipped.
bool readTable(plist_t root, std::map<std::string, std::string>& out) {
  // The root must be a dictionary with exactly one entry. Its key is ignored, and the table is
  // that entry's value.
  if (plist_get_node_type(root) != PLIST_DICT || plist_dict_get_size(root) != 1) return false;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(root, &iter);
  char* rootKey = nullptr;
  plist_t table = nullptr;
  plist_dict_next_item(root, iter, &rootKey, &table);
  std::free(rootKey);
  std::free(iter);
  if (!table || plist_get_node_type(table) != PLIST_DICT) return false;

  std::map<std::string, std::string> result;
  iter = nullptr;
  plist_dict_new_iter(table, &iter);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(table, iter, &key, &value);
    // A null key marks the end of iteration.
    if (!key) break;
    if (value && plist_get_node_type(value) == PLIST_STRING) {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(value, &length);
      // Uses the reported length, so embedded NUL characters are kept; a null pointer yields "".
      result.emplace(key, std::string(text ? text : "", text ? length : 0));
    }
    std::free(key);
  }
  std::free(iter);
  // out is assigned only on success, so every failing path leaves the caller's table untouched.
  out = std::move(result);
  return true;
}

}  // namespace

LocalizationManager& LocalizationManager::shareManager() {
  static LocalizationManager instance;
  return instance;
}

LocalizationManager::LocalizationManager() { reloadLanguage(); }

bool LocalizationManager::loadTable(const std::string& language, std::map<std::string, std::string>& table) {
  // A code is one path component; anything else cannot name a table.
  if (language.empty() || language.find('/') != std::string::npos || language == "." || language == "..") return false;
  auto data = Files::read(Paths::resources() / ("LOCALLanguage_" + language + ".plist"));
  // The size cap is there because plist_from_memory takes a 32-bit length.
  if (!data || data->empty() || data->size() > std::numeric_limits<uint32_t>::max()) return false;
  plist_t raw = nullptr;
  plist_from_memory(data->data(), static_cast<uint32_t>(data->size()), &raw);
  if (!raw) return false;
  PlistPtr root(raw);
  return readTable(root.get(), table);
}

void LocalizationManager::reloadLanguage() {
  SettingsStore& store = SettingsStore::standard();
  std::string choice;
  if (auto stored = store.get(settings::kLocalLanguage)) {
    choice = *stored;
  } else {
    choice = kDefaultLanguage;
    store.set(settings::kLocalLanguage, choice);
  }
  // The setting keeps "default" rather than the resolved code. The resolved code is the first
  // preferred language, or "en" when there is none.
  if (choice == kDefaultLanguage) {
    auto preferred = preferredLanguages();
    choice = preferred.empty() ? std::string(kEnglish) : preferred.front();
  }
  language_ = choice;

  std::map<std::string, std::string> table;
  if (!loadTable(language_, table)) {
    Log::debug("Can not find the default language string resource, will use the default language - english");
    // If English is missing too, the table is empty and every lookup returns "".
    if (!loadTable(kEnglish, table)) table.clear();
  }
  dicCurrentLanguageStrings_ = std::move(table);
}

std::string LocalizationManager::stringWithLocalizeKey(const std::string& key) const {
  auto it = dicCurrentLanguageStrings_.find(key);
  return it == dicCurrentLanguageStrings_.end() ? std::string() : it->second;
}

const std::string& LocalizationManager::language() const { return language_; }

// Changes only the code and does not reload the table. The same goes for
// setDicCurrentLanguageStrings, so the two can disagree until reloadLanguage runs.
void LocalizationManager::setLanguage(const std::string& language) { language_ = language; }

const std::map<std::string, std::string>& LocalizationManager::dicCurrentLanguageStrings() const {
  return dicCurrentLanguageStrings_;
}

void LocalizationManager::setDicCurrentLanguageStrings(std::map<std::string, std::string> table) {
  dicCurrentLanguageStrings_ = std::move(table);
}

void LocalizationManager::alertWithTitle(const std::string& title, const std::string& content) {
  AlertView::showNotice(title, content, localized("other_confirm"));
}

std::string localized(const std::string& key) { return LocalizationManager::shareManager().stringWithLocalizeKey(key); }

}  // namespace dialbridge
