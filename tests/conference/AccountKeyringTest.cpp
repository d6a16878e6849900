/*
 * Tests how MAccountManager divides remembered passwords between its JSON account file and the
 * shared SecretStore, using an in-memory keyring that can be made to fail. Each test picks the
 * shared secret store and then resets the shared manager, so the next shareStance() call builds a
 * fresh manager over the same file and keyring; a reset therefore plays the part of the program's
 * next start. TearDown clears both so no keyring or manager carries into another test. The checks
 * read the file on disk as well as mAccounts(), since what each one holds differs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "conference/MAccountManager.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/SecretStore.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// A keyring in memory that can be told to refuse.
class FakeKeyring : public SecretStore {
 public:
  // While refuse is set, every operation fails with "locked" and changes nothing, which lets a
  // test make the keyring unavailable and then available again.
  SecretOutcome store(const std::string& account, const std::string& password) override {
    if (refuse) return SecretOutcome::failed("locked");
    secrets[account] = password;
    return SecretOutcome::ok();
  }
  SecretOutcome lookup(const std::string& account) override {
    if (refuse) return SecretOutcome::failed("locked");
    auto it = secrets.find(account);
    // An unknown account is a success with no value, not a failure, so the store can tell a
    // missing secret from a keyring that refuses.
    return it == secrets.end() ? SecretOutcome::ok() : SecretOutcome::ok(it->second);
  }
  SecretOutcome clear(const std::string& account) override {
    if (refuse) return SecretOutcome::failed("locked");
    secrets.erase(account);
    return SecretOutcome::ok();
  }

  std::map<std::string, std::string> secrets;
  bool refuse = false;
};

class AccountKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override { useKeyring(true); }
  void TearDown() override {
    SecretStore::setShared(nullptr);
    MAccountManager::resetShared();
  }
  // The store is set before the manager is reset, so the manager that shareStance() builds next
  // comes after the store change; passing false leaves no shared keyring at all.
  void useKeyring(bool on) {
    SecretStore::setShared(on ? keyring : nullptr);
    MAccountManager::resetShared();
  }
  MAccountManager& store() { return MAccountManager::shareStance(); }
  Json file() { return *parseJson(*Files::read(MAccountManager::filePath())); }
  void writeFile(const char* json) { ASSERT_TRUE(Files::writeAtomically(MAccountManager::filePath(), json)); }

  test::TempHome home;
  std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
};

TEST_F(AccountKeyringTest, ARememberedPasswordGoesToTheKeyringAndTheFileKeepsItEmpty) {
  store().addAccountAccount("host", "host123");
  EXPECT_EQ(keyring->secrets, (std::map<std::string, std::string>{{"host", "host123"}}));
  // The file still lists the account but with an empty password, while the manager in memory keeps
  // the real one.
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host","strPassword":""}])"));
  EXPECT_EQ(store().mAccounts()[0].strPassword, "host123");

  // The next start reads the password back from the keyring.
  MAccountManager::resetShared();
  EXPECT_EQ(store().mAccounts()[0].strPassword, "host123");
}

TEST_F(AccountKeyringTest, WithoutAKeyringThePasswordStaysInTheFileAsBefore) {
  useKeyring(false);
  store().addAccountAccount("host", "host123");
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host","strPassword":"host123"}])"));
  EXPECT_TRUE(keyring->secrets.empty());
}

// Two accounts with their passwords in the file and an empty keyring stand for a file written
// without a keyring.
TEST_F(AccountKeyringTest, AnOldFileWithPasswordsKeepsWorkingAndMovesThemAtTheNextSave) {
  writeFile(R"([{"strAccount":"host","strPassword":"host123"},{"strAccount":"host2","strPassword":"host456"}])");
  MAccountManager::resetShared();
  EXPECT_EQ(store().mAccounts()[0].strPassword, "host123");
  EXPECT_EQ(store().mAccounts()[1].strPassword, "host456");
  EXPECT_TRUE(keyring->secrets.empty());  // reading alone moves nothing

  // Saving either account writes the whole list, so host's password moves as well; the re-added
  // host2 now comes first in the file.
  store().addAccountAccount("host2", "host456");
  EXPECT_EQ(keyring->secrets, (std::map<std::string, std::string>{{"host", "host123"}, {"host2", "host456"}}));
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host2","strPassword":""},{"strAccount":"host","strPassword":""}])"));
}

TEST_F(AccountKeyringTest, LoggingInWithoutRememberingOrDeletingTheAccountRemovesItsSecret) {
  store().addAccountAccount("host", "host123");
  store().addAccountAccount("host2", "host456");
  // An empty password on a repeat login clears that account's secret, so the keyring keeps only
  // host2.
  store().addAccountAccount("host", "");  // remember is off this time
  EXPECT_EQ(keyring->secrets, (std::map<std::string, std::string>{{"host2", "host456"}}));
  EXPECT_EQ(store().mAccounts()[0].strPassword, "");
  store().deleteAccount(1);  // host2
  EXPECT_TRUE(keyring->secrets.empty());
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host","strPassword":""}])"));
}

TEST_F(AccountKeyringTest, AKeyringThatRefusesLeavesThePasswordInTheFile) {
  keyring->refuse = true;
  store().addAccountAccount("host", "host123");
  // When the keyring refuses, the password stays in the file instead of being lost.
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host","strPassword":"host123"}])"));
  EXPECT_EQ(store().mAccounts()[0].strPassword, "host123");

  // Once the keyring answers again, the next save moves it.
  keyring->refuse = false;
  // This save is for a different account with no password, yet it moves host's password out of the
  // file too.
  store().addAccountAccount("host2", "");
  EXPECT_EQ(keyring->secrets, (std::map<std::string, std::string>{{"host", "host123"}}));
  EXPECT_EQ(file(), Json::parse(R"([{"strAccount":"host2","strPassword":""},{"strAccount":"host","strPassword":""}])"));
}

TEST_F(AccountKeyringTest, AnAccountWhoseSecretIsGoneLoadsWithAnEmptyPassword) {
  store().addAccountAccount("host", "host123");
  keyring->secrets.clear();  // removed in the keyring's own manager
  MAccountManager::resetShared();
  // A missing secret is not an error: the account still loads, only with an empty password.
  EXPECT_EQ(store().mAccounts()[0].strPassword, "");
}

}  // namespace
}  // namespace dialbridge
