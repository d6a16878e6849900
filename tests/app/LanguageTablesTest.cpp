// Checks the shipped language tables against each other and against the keys the code uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using Table = std::map<std::string, std::string>;

// Stores the choice and reloads the shared manager, then returns its strings by value, so loading
// the other language later leaves this copy unchanged.
Table loadTable(const std::string& language) {
  SettingsStore::standard().set(settings::kLocalLanguage, language);
  auto& manager = LocalizationManager::shareManager();
  manager.reloadLanguage();
  return manager.dicCurrentLanguageStrings();
}

// The printf-style placeholders of a text in order ("%%" is a literal percent sign).
std::vector<std::string> placeholders(const std::string& text) {
  // Matches "%%", "%@", or a C conversion with optional flags, width, precision and length
  // modifier; for example "%ld" matches with length l and conversion d.
  static const std::regex spec(R"(%(%|@|[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|q|z|t|j)?[diouxXeEfgGcsp]))");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), spec); it != std::sregex_iterator(); ++it)
    if (it->str() != "%%") found.push_back(it->str());
  return found;
}

// Keys named in source text: string literals passed to localized(), stringWithLocalizeKey() or
// localizationKey(), and the keys on "// language-keys:" comment lines.
std::set<std::string> keysInSource(const std::string& source) {
  // Takes only a first argument that is a plain string literal without escapes, so localized(key)
  // is not found; \b stops notlocalized( from matching.
  static const std::regex call(R"re(\b(localized|stringWithLocalizeKey|localizationKey)\s*\(\s*"([^"\\]+)")re");
  static const std::regex listed(R"(//\s*language-keys:([^\n]*))");
  static const std::regex word(R"([A-Za-z0-9_]+)");
  std::set<std::string> keys;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
    keys.insert((*it)[2]);
  for (auto it = std::sregex_iterator(source.begin(), source.end(), listed); it != std::sregex_iterator(); ++it) {
    // The rest of the comment line is split into runs of letters, digits and underscores, so
    // blanks and commas both separate keys.
    std::string list = (*it)[1];
    for (auto w = std::sregex_iterator(list.begin(), list.end(), word); w != std::sregex_iterator(); ++w)
      keys.insert(w->str());
  }
  return keys;
}

class LanguageTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    english_ = loadTable("en");
    chinese_ = loadTable("zh-Hans");
    ASSERT_FALSE(english_.empty());
    ASSERT_FALSE(chinese_.empty());
    // Guards against both loads returning the same table, which would make the comparisons below
    // vacuous.
    ASSERT_NE(english_.at("other_confirm"), chinese_.at("other_confirm"));  // really two tables
  }

  test::TempHome home_;
  Table english_, chinese_;
};

TEST_F(LanguageTablesTest, BothTablesHaveTheSameKeysAndNoEmptyText) {
  // Each table is checked against the other, so a key present in only one is reported from that
  // table's side.
  for (const auto& [tableName, table, other] :
       {std::tuple{"en", &english_, &chinese_}, std::tuple{"zh-Hans", &chinese_, &english_}}) {
    for (const auto& [key, text] : *table) {
      EXPECT_TRUE(other->count(key)) << key << " is only in the " << tableName << " table";
      EXPECT_FALSE(text.empty()) << key << " is empty in the " << tableName << " table";
    }
  }
  // A label the settings screen follows directly with a value keeps its trailing blank.
  EXPECT_EQ(english_.at("setting_cell0"), "Refresh interval: ");
}

TEST_F(LanguageTablesTest, FormatTextsHaveTheSamePlaceholdersInBothTables) {
  for (const auto& [key, text] : english_) {
    // Keys missing from the Chinese table are reported by the previous test, not here.
    if (chinese_.count(key)) {
      EXPECT_EQ(placeholders(text), placeholders(chinese_.at(key))) << key;
    }
  }

  // What the callers fill in.
  const std::map<std::string, std::vector<std::string>> formats = {
      {"home_note4", {"%@"}},
      {"home_note15", {"%d"}},
      {"home_note16", {"%d"}},
      {"setting_note3", {"%@"}},
      {"refresh_label1", {"%@"}},
      {"mlist_cell0", {"%@", "%@"}},
      {"addressbk_btn_select", {"%@", "%d"}},
      {"addressbk_btn_commit", {"%d"}},
      {"introduce_note0", {"%@"}},
      {"message_input_content", {"%@", "%@", "%@", "%@"}},
  };
  for (const auto& [key, expected] : formats) {
    // ASSERT stops this test at the first format key absent from the English table.
    ASSERT_TRUE(english_.count(key)) << key;
    EXPECT_EQ(placeholders(english_.at(key)), expected) << key;
  }
}

TEST_F(LanguageTablesTest, EveryKeyUsedInTheSourcesIsInBothTables) {
  namespace fs = std::filesystem;
  // DIALBRIDGE_SOURCE_DIR comes from the build as a macro; the scan reads the real source tree,
  // not copies.
  const fs::path src = fs::path(DIALBRIDGE_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::map<std::string, std::string> usedIn;  // key -> one file that uses it
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto extension = entry.path().extension();
    // Only .h, .cpp and .hpp regular files are scanned.
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".hpp")) continue;
    auto text = Files::read(entry.path());
    ASSERT_TRUE(text) << entry.path();
    // emplace keeps the first file seen for each key; that file is used only in failure messages.
    for (const auto& key : keysInSource(*text)) usedIn.emplace(key, fs::relative(entry.path(), src).string());
  }
  for (const auto& [key, file] : usedIn) {
    EXPECT_TRUE(english_.count(key)) << key << " (used in " << file << ") is missing from the English table";
    EXPECT_TRUE(chinese_.count(key)) << key << " (used in " << file << ") is missing from the Chinese table";
  }
}

TEST(LanguageKeyScanTest, FindsLiteralKeysAndListedKeysOnly) {
  const std::string source = R"src(
    auto a = localized("home_note7");
    label.text = LocalizationManager::shareManager().stringWithLocalizeKey(
        "other_notice");
    static const char* kMenu[] = {localizationKey("home_note9"), localizationKey( "home_note10" )};
    // language-keys: introduce_note1 introduce_note2, introduce_note3
    auto b = localized(key);
    auto c = notlocalized("ignored");
  )src";
  // The call split over two lines, the literal with spaces inside the parentheses and the
  // comma-separated list are all found; localized(key) and notlocalized are not.
  EXPECT_EQ(keysInSource(source), (std::set<std::string>{"home_note7", "other_notice", "home_note9", "home_note10",
                                                         "introduce_note1", "introduce_note2", "introduce_note3"}));
  // "%%" drops out and "%ld" keeps its length modifier.
  EXPECT_EQ(placeholders("%@ has %d of %ld, 100%% sure %i"), (std::vector<std::string>{"%@", "%d", "%ld", "%i"}));
}

}  // namespace
}  // namespace dialbridge
