/*
 * Tests how LocalizationManager picks a language and table, and how PreferredLanguages reads
 * locale variables. The fixture clears the four locale variables through LocaleEnvironment and
 * restores them afterwards, and TearDown puts back the resource directory. Each test gets a
 * TempHome for its settings. reloadWith writes the choice to the settings before calling
 * reloadLanguage, so every reload sees the new choice.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/LocalizationManager.h"
#include "app/PreferredLanguages.h"
#include "app/SettingsKeys.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
 public:
  // The destructor restores by index into this array, so saved_ follows this order.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

  LocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // An unset variable is saved as nullopt, so it is unset again rather than set to an empty
      // value.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
  }
  void set(const char* name, const char* value) { ::setenv(name, value, 1); }

 private:
  std::vector<std::optional<std::string>> saved_;
};

class LocalizationManagerTest : public ::testing::Test {
 protected:
  LocalizationManager& manager() { return LocalizationManager::shareManager(); }

  // Chooses a language in the settings ("" leaves the setting absent) and reloads.
  void reloadWith(const std::string& choice) {
    if (choice.empty())
      SettingsStore::standard().remove(settings::kLocalLanguage);
    else
      SettingsStore::standard().set(settings::kLocalLanguage, choice);
    manager().reloadLanguage();
  }

  void TearDown() override { Paths::setResources(resources_); }

  test::TempHome home_;
  // Captured when the fixture is built, before any test changes it.
  std::filesystem::path resources_ = Paths::resources();
  // Declared last, so it clears the variables after home_ exists and restores them first when the
  // fixture is destroyed.
  LocaleEnvironment env_;
};

TEST_F(LocalizationManagerTest, AbsentChoiceIsStoredAsDefaultAndFollowsTheSystem) {
  env_.set("LANG", "en_US.UTF-8");
  reloadWith("");
  // An absent choice is written back as "default".
  EXPECT_EQ(SettingsStore::standard().get(settings::kLocalLanguage), "default");
  EXPECT_EQ(manager().language(), "en");
  EXPECT_EQ(localized("other_confirm"), "OK");
  // An unknown key yields an empty string, not the key itself.
  EXPECT_EQ(localized("no_such_key"), "");
}

TEST_F(LocalizationManagerTest, ChoosesLanguageAndTable) {
  struct Case {
    const char* choice;
    const char* lang;  // LANG, or nullptr for none
    const char* language;
    const char* confirm;  // text of "other_confirm"
  } cases[] = {
      {"default", "zh_CN.UTF-8", "zh-Hans", "确定"},
      {"default", "en_GB.UTF-8", "en", "OK"},
      {"default", "fr_FR.UTF-8", "fr", "OK"},  // no French table: English, language stays "fr"
      {"default", nullptr, "en", "OK"},
      {"default", "C.UTF-8", "en", "OK"},
      {"en", "zh_CN.UTF-8", "en", "OK"},
      {"zh-Hans", "en_US.UTF-8", "zh-Hans", "确定"},
      {"fr", "zh_CN.UTF-8", "fr", "OK"},
  };
  // The cases run in sequence on one shared manager, so each reload must fully replace the
  // previous language and table.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " / " + (c.lang ? c.lang : "no LANG"));
    if (c.lang)
      env_.set("LANG", c.lang);
    else
      ::unsetenv("LANG");
    reloadWith(c.choice);
    EXPECT_EQ(manager().language(), c.language);
    EXPECT_EQ(localized("other_confirm"), c.confirm);
    // The stored choice stays exactly as given, including "default" and "fr".
    EXPECT_EQ(SettingsStore::standard().get(settings::kLocalLanguage), c.choice);
  }
}

TEST_F(LocalizationManagerTest, ReloadSwitchesLaterLookups) {
  reloadWith("zh-Hans");
  EXPECT_EQ(localized("other_cancel"), "取消");
  reloadWith("en");
  EXPECT_EQ(localized("other_cancel"), "Cancel");
  EXPECT_EQ(manager().stringWithLocalizeKey("other_cancel"), "Cancel");
}

TEST_F(LocalizationManagerTest, BrokenOrMissingTablesFallBackToEnglishOrToNothing) {
  const auto resources = home_.path() / "resources";
  ASSERT_TRUE(Files::ensureDirectory(resources));
  Paths::setResources(resources);
  // A valid English table with one string entry and one integer entry.
  const std::string english =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>strings</key>"
      "<dict><key>greeting</key><string>Hello</string><key>count</key><integer>3</integer></dict>"
      "</dict></plist>";
  struct Case {
    const char* name;
    std::string content;
  } broken[] = {
      {"not a plist", "hello"},
      {"two root entries", "<plist version=\"1.0\"><dict><key>a</key><dict/><key>b</key><dict/></dict></plist>"},
      {"table not a dictionary", "<plist version=\"1.0\"><dict><key>a</key><string>x</string></dict></plist>"},
      {"root an array", "<plist version=\"1.0\"><array><dict/></array></plist>"},
      {"empty file", ""},
  };

  // Without any table every lookup yields nothing.
  reloadWith("xx");
  // A code with no table still becomes the language, and the table stays empty.
  EXPECT_EQ(manager().language(), "xx");
  EXPECT_TRUE(manager().dicCurrentLanguageStrings().empty());

  ASSERT_TRUE(Files::writeAtomically(resources / "LOCALLanguage_en.plist", english));
  // With the English table present, each unreadable xx table falls back to English's single string
  // entry.
  for (const auto& c : broken) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Files::writeAtomically(resources / "LOCALLanguage_xx.plist", c.content));
    reloadWith("xx");
    EXPECT_EQ(manager().language(), "xx");
    EXPECT_EQ(localized("greeting"), "Hello");
    EXPECT_EQ(manager().dicCurrentLanguageStrings().size(), 1u);  // the integer entry is skipped
  }

  // A choice is a code, never a path leading elsewhere.
  ASSERT_TRUE(Files::ensureDirectory(resources / "LOCALLanguage_x"));
  ASSERT_TRUE(Files::writeAtomically(resources / "other.plist",
                                     "<plist version=\"1.0\"><dict><key>s</key><dict><key>greeting</key>"
                                     "<string>Elsewhere</string></dict></dict></plist>"));
  reloadWith("x/../other");
  EXPECT_EQ(localized("greeting"), "Hello");
}

TEST_F(LocalizationManagerTest, AccessorsReplaceLanguageAndTable) {
  reloadWith("en");
  manager().setLanguage("zh-Hans");
  // The whole table is replaced, so other_confirm has no text until the next reload.
  manager().setDicCurrentLanguageStrings({{"k", "v"}});
  EXPECT_EQ(manager().language(), "zh-Hans");
  EXPECT_EQ(localized("k"), "v");
  EXPECT_EQ(localized("other_confirm"), "");
  reloadWith("en");
  EXPECT_EQ(localized("other_confirm"), "OK");
}

TEST(PreferredLanguagesTest, MapsLocaleNamesToTableCodes) {
  struct Case {
    const char* locale;
    const char* code;
  } cases[] = {
      {"zh_CN.UTF-8", "zh-Hans"},
      {"zh_SG", "zh-Hans"},
      {"zh", "zh-Hans"},
      {"zh-Hans", "zh-Hans"},
      {"zh_TW.UTF-8", "zh-Hant"},
      {"zh_HK.Big5", "zh-Hant"},
      {"zh-Hant-CN", "zh-Hant"},
      {"en_US.UTF-8", "en"},
      {"en", "en"},
      {"fr_FR@euro", "fr"},
      {"de_DE.ISO-8859-1", "de"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"../x", ""},
  };
  // Chinese maps by region or script: CN, SG and plain zh give zh-Hans, TW, HK and Hant give
  // zh-Hant. Other locales keep the language part and drop region, encoding and @modifier. C,
  // POSIX, an empty name and a non-code give "".
  for (const auto& c : cases) EXPECT_EQ(languageCodeForLocale(c.locale), c.code) << c.locale;
}

TEST(PreferredLanguagesTest, ReadsLanguageListThenTheFirstSetLocaleVariable) {
  LocaleEnvironment env;
  // With all four variables cleared there is no preference.
  EXPECT_TRUE(preferredLanguages().empty());

  env.set("LANG", "zh_CN.UTF-8");
  env.set("LC_MESSAGES", "de_DE.UTF-8");
  // LC_MESSAGES is read before LANG.
  EXPECT_EQ(preferredLanguages(), std::vector<std::string>({"de"}));

  env.set("LC_ALL", "C");
  // A set LC_ALL is taken even though C names no language, so LC_MESSAGES and LANG are not
  // consulted.
  EXPECT_TRUE(preferredLanguages().empty());  // LC_ALL wins and names no language

  env.set("LC_ALL", "en_US.UTF-8");
  // LANGUAGE is a colon-separated list read ahead of LC_ALL; the empty entry is skipped.
  env.set("LANGUAGE", "fr_FR:zh_TW::en");
  EXPECT_EQ(preferredLanguages(), std::vector<std::string>({"fr", "zh-Hant", "en"}));
}

}  // namespace
}  // namespace dialbridge
