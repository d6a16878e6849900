// The keyring through libsecret against a real Secret Service on a private session bus.
// tests/platform/secret_service_test.sh starts the bus (and GNOME Keyring for the tests that
// need it) and says which through DIALBRIDGE_TEST_SECRET_SERVICE ("none" or "gnome-keyring");
// run any other way, these tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "conference/MAccountManager.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "platform/SecretServiceStore.h"
#include "platform/SessionBus.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

std::string secretService() {
  // Unset reads as empty, which SetUp takes to mean the tests were not started by the script.
  const char* given = std::getenv("DIALBRIDGE_TEST_SECRET_SERVICE");
  return given != nullptr ? given : "";
}

class SecretServiceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (secretService().empty()) GTEST_SKIP() << "needs the private bus of secret_service_test.sh";
    // Every test needs the session bus to answer before it talks to the keyring.
    ASSERT_TRUE(sessionBusMayAnswer());
  }
  void TearDown() override {
    // Clears the shared store and the shared account manager so the next test does not reuse a
    // store or accounts loaded from this test's home.
    SecretStore::setShared(nullptr);
    MAccountManager::resetShared();
  }
  // Dereferences both the read and the parse, so the accounts file must exist and hold valid JSON.
  Json accountsFile() { return *parseJson(*Files::read(MAccountManager::filePath())); }

  // home is declared before keyring, so the temporary home exists when the store is constructed.
  test::TempHome home;
  SecretServiceStore keyring;
};

TEST_F(SecretServiceStoreTest, GnomeKeyringKeepsReplacesAndForgetsAPassword) {
  if (secretService() != "gnome-keyring") GTEST_SKIP() << "no keyring on this bus";
  EXPECT_FALSE(keyring.lookup("host").secret.has_value());
  ASSERT_TRUE(keyring.store("host", "host123").done);
  EXPECT_EQ(keyring.lookup("host").secret, "host123");
  ASSERT_TRUE(keyring.store("host", "changed").done);
  EXPECT_EQ(keyring.lookup("host").secret, "changed");
  EXPECT_FALSE(keyring.lookup("host2").secret.has_value());
  ASSERT_TRUE(keyring.clear("host").done);
  EXPECT_FALSE(keyring.lookup("host").secret.has_value());
  // Clearing an entry that is already gone still reports done.
  EXPECT_TRUE(keyring.clear("host").done);  // nothing left to clear
}

TEST_F(SecretServiceStoreTest, GnomeKeyringKeepsTheSecretsOfTwoHomesApart) {
  if (secretService() != "gnome-keyring") GTEST_SKIP() << "no keyring on this bus";
  ASSERT_TRUE(keyring.store("host", "first home").done);
  // While a second TempHome exists, the same lookup on the same store finds nothing stored from
  // the first home.
  test::TempHome other;
  EXPECT_FALSE(keyring.lookup("host").secret.has_value());
}

TEST_F(SecretServiceStoreTest, GnomeKeyringHoldsTheRememberedPasswordInsteadOfTheFile) {
  if (secretService() != "gnome-keyring") GTEST_SKIP() << "no keyring on this bus";
  ASSERT_TRUE(
      Files::writeAtomically(MAccountManager::filePath(), R"([{"strAccount":"host","strPassword":"host123"}])"));
  SecretStore::setShared(std::make_shared<SecretServiceStore>());
  MAccountManager::resetShared();
  // Adding an account rewrites the file: the new entry comes first, and both passwords are written
  // as empty strings while the earlier one moves into the keyring.
  MAccountManager::shareStance().addAccountAccount("host2", "host456");
  EXPECT_EQ(accountsFile(), Json::parse(R"([{"strAccount":"host2","strPassword":""},
                                            {"strAccount":"host","strPassword":""}])"));
  EXPECT_EQ(keyring.lookup("host").secret, "host123");
  MAccountManager::resetShared();
  // After a reload the second entry's password is read back from the keyring rather than the file.
  EXPECT_EQ(MAccountManager::shareStance().mAccounts()[1].strPassword, "host123");
}

TEST_F(SecretServiceStoreTest, ABusWithoutASecretServiceSaysSoAndThePasswordStaysInTheFile) {
  if (secretService() != "none") GTEST_SKIP() << "a keyring answers on this bus";
  // Without a Secret Service the store is not done and gives a non-empty reason.
  SecretOutcome stored = keyring.store("host", "host123");
  EXPECT_FALSE(stored.done);
  EXPECT_NE(stored.reason, "");
  // Lookup also reports not done, which is distinct from a lookup that is done but finds no
  // secret.
  EXPECT_FALSE(keyring.lookup("host").done);

  SecretStore::setShared(std::make_shared<SecretServiceStore>());
  MAccountManager::resetShared();
  MAccountManager::shareStance().addAccountAccount("host", "host123");
  // With no keyring to take it, the password is written to the file as given.
  EXPECT_EQ(accountsFile(), Json::parse(R"([{"strAccount":"host","strPassword":"host123"}])"));
}

}  // namespace
}  // namespace dialbridge
