#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/LocalizationManager.h"
#include "conference/MAccountManager.h"
#include "conference/MCodeManager.h"
#include "contacts/MemoryAddressBookSource.h"
#include "contacts/PersonalAddressBook.h"
#include "platform/Json.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Presenter.h"
#include "support/FakeHttpClient.h"
#include "support/FakeTelephony.h"
#include "support/TempHome.h"
#include "support/Zone.h"

namespace dialbridge::test {

// A plain screen to put under the screen a test opens.
class RootScreen : public ViewController {
 public:
  std::string className() const override { return "RootScreen"; }
};

// A fresh app home in English, empty stores and address book, a scripted gateway and a
// fake telephone; helpers to read what the user sees.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Presenter::shared().reset();
    settings().set("LocalLanguage", "en");
    LocalizationManager::shareManager().reloadLanguage();
    MCodeManager::resetShared();
    MAccountManager::resetShared();
    PersonalAddressBook::setSource(std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{}));
    PersonalAddressBook::resetSharedInstance();
  }
  void TearDown() override {
    PersonalAddressBook::waitForBackgroundLoad();
    Presenter::shared().reset();
  }

  static SettingsStore& settings() { return SettingsStore::standard(); }
  static std::string text(const char* key) { return localized(key); }

  // The alert on top; fails the test when none shows.
  static AlertView& alert() {
    AlertView* top = Presenter::shared().topAlert();
    if (top == nullptr) throw std::runtime_error("no alert is showing");
    return *top;
  }
  static ActionSheet& sheet() {
    ActionSheet* top = Presenter::shared().topActionSheet();
    if (top == nullptr) throw std::runtime_error("no action sheet is showing");
    return *top;
  }
  // Checks that the alert on top is the one-button notice with the message of key.
  static void expectNotice(const char* key) {
    ASSERT_NE(Presenter::shared().topAlert(), nullptr) << "expected the notice " << key;
    EXPECT_EQ(alert().title(), text("other_notice"));
    EXPECT_EQ(alert().message(), text(key)) << "expected " << key;
    EXPECT_EQ(alert().buttonTitles(), std::vector<std::string>{text("other_confirm")});
  }
  static std::size_t alertCount() { return Presenter::shared().alerts().size(); }

  // The request text of an exchange as JSON.
  static Json body(const HttpExchange& exchange) {
    auto parsed = parseJson(exchange.request().body);
    return parsed ? *parsed : Json();
  }
  static std::string field(const HttpExchange& exchange, const char* key) {
    Json json = body(exchange);
    return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string("<absent>");
  }

  TempHome home;
  FakeHttpClient http;
  FakeTelephony phone;
};

}  // namespace dialbridge::test
