/*
 * Tests the shared store of login accounts, which keeps them newest first in one file under the
 * documents folder. Each test resets the shared instance and gets a fresh home. It then drives the
 * store through add, delete and reload (setTheMCodes) and checks both the list in memory and the
 * file's JSON array of strAccount/strPassword records. A file that will not decode is moved aside
 * under a ".corrupt" name and the list starts empty. Concurrent adds must leave memory and file in
 * the same order, and isChinese is checked on its own against the last character of a UTF-8
 * string.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "conference/MAccountManager.h"
#include "conference/MCodeArchive.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

class MAccountManagerTest : public ::testing::Test {
 protected:
  // The store is one shared instance; resetting it keeps one test's accounts out of the next.
  void SetUp() override { MAccountManager::resetShared(); }
  MAccountManager& store() { return MAccountManager::shareStance(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& a : store().mAccounts()) out.push_back(a.strAccount);
    return out;
  }
  // Dereferences both the read and the parse, so a missing or undecodable file ends the test
  // there.
  Json fileContent() { return *parseJson(*Files::read(MAccountManager::filePath())); }

  test::TempHome home;
};

TEST_F(MAccountManagerTest, NewestFirstAndARepeatedLoginMovesToTheTopWithItsNewPassword) {
  EXPECT_TRUE(store().mAccounts().empty());
  store().addAccountAccount("alice", "pw1");
  store().addAccountAccount("bob", "");
  store().addAccountAccount("Alice", "x");  // letter case matters: a different account
  store().addAccountAccount("alice", "");
  // Trace: alice; then bob on top; then Alice as a separate name; then alice again, moving from
  // last to first, giving alice, Alice, bob.
  EXPECT_EQ(names(), (std::vector<std::string>{"alice", "Alice", "bob"}));
  // The repeated login's empty password replaces pw1.
  EXPECT_EQ(store().mAccounts()[0].strPassword, "");

  EXPECT_EQ(fileContent(), Json::parse(R"([{"strAccount":"alice","strPassword":""},
    {"strAccount":"Alice","strPassword":"x"},{"strAccount":"bob","strPassword":""}])"));
  // Only owner read and write may be set on the file, since it holds passwords.
  EXPECT_EQ(std::filesystem::status(MAccountManager::filePath()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Reloading from the file gives the same order.
  store().setTheMCodes();
  EXPECT_EQ(names(), (std::vector<std::string>{"alice", "Alice", "bob"}));
}

TEST_F(MAccountManagerTest, DeletingTheLastAccountLeavesAnEmptyList) {
  store().addAccountAccount("alice", "pw");
  store().deleteAccount(5);  // outside the list: nothing
  EXPECT_EQ(store().count(), 1u);
  store().deleteAccount(0);
  EXPECT_TRUE(store().mAccounts().empty());
  // Removing the last account still writes the file, as an empty array.
  EXPECT_EQ(fileContent(), Json::array());
}

TEST_F(MAccountManagerTest, AnUndecodableFileIsKeptAsideAndAnEmptyListLoads) {
  // Four shapes fail: not JSON, an object instead of an array, a number as the account name, and
  // an array holding a non-record.
  for (const char* bad : {"not json", R"({"strAccount":"a"})", R"([{"strAccount":5}])", R"([1])"}) {
    ASSERT_TRUE(Files::writeAtomically(MAccountManager::filePath(), bad));
    store().setTheMCodes();
    EXPECT_TRUE(store().mAccounts().empty()) << bad;
    EXPECT_FALSE(Files::exists(MAccountManager::filePath())) << bad;
  }
  // Each one kept under its own name, none overwritten.
  auto first = MAccountManager::filePath().string() + ".corrupt";
  // The first moved file keeps the plain ".corrupt" name and the fourth ends in ".corrupt.4", so
  // no earlier copy is overwritten.
  EXPECT_EQ(Files::read(first), "not json");
  EXPECT_EQ(Files::read(first + ".4"), "[1]");
}

TEST_F(MAccountManagerTest, ConcurrentAddsKeepListAndFileConsistent) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      // Thread t adds user(t*100) to user(t*100+9), each two or three times in its 25 adds; thread
      // 2, for example, makes user200 to user209.
      for (int i = 0; i < 25; ++i) store().addAccountAccount("user" + std::to_string(t * 100 + i % 10), "p");
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(store().count(), 40u);  // ten distinct names per thread
  Json saved = fileContent();
  ASSERT_EQ(saved.size(), 40u);
  // After all threads finish, the file's order must match the list in memory entry by entry.
  for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i]["strAccount"], store().mAccounts()[i].strAccount);
}

TEST(MAccountManagerIsChinese, LastCharacterDecides) {
  struct Case {
    const char* text;
    bool chinese;
  };
  // A string counts as Chinese only when its last character decodes inside the tested range:
  // U+9FA5 is in, while U+9FA6 and U+4DFF are out. A letter or digit at the end, a character
  // beyond the basic plane, an empty string or a truncated sequence all give false.
  for (Case c : {Case{"张三", true}, Case{"abc一", true}, Case{"\xE9\xBE\xA5", true} /* U+9FA5 */,
                 Case{"\xE9\xBE\xA6", false} /* U+9FA6 */, Case{"\xE4\xB7\xBF", false} /* U+4DFF */, Case{"张a", false},
                 Case{"张3", false}, Case{"\xF0\xA0\x80\x80", false} /* U+20000 */, Case{"", false},
                 Case{"\xE4\xB8", false} /* cut short */}) {
    EXPECT_EQ(MAccountManager::isChinese(c.text), c.chinese) << c.text;
  }
}

// Renaming the file would orphan every user's accounts on upgrade: the name is pinned here.
TEST_F(MAccountManagerTest, AccountsAreFiledUnderTheirName) {
  MAccountManager::shareStance().addAccountAccount("pinned-host", "pw");
  // The file must be MAccounts.dat under the documents folder.
  auto text = Files::read(Paths::documents() / "MAccounts.dat");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("pinned-host"), std::string::npos);
}

}  // namespace
}  // namespace dialbridge
