/*
 * Tests the shared store of meeting codes, which keeps a join list and a create list, each in its
 * own JSON file under the documents folder. Adding puts the new code first as the only selected
 * entry, keeps duplicates, and writes just that list. Loading with setTheMCodes selects the first
 * entry of each list, whatever selection was saved. Passwords are held enciphered and read through
 * getThePassword, and a change made in memory reaches disk only when that list is next written. An
 * unreadable file is moved to a ".corrupt" name and the other list still loads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "conference/MCodeManager.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// Code types as the store takes them: 0 names the join list, 1 the create list.
constexpr int kJoin = 0;
constexpr int kCreate = 1;

class MCodeManagerTest : public ::testing::Test {
 protected:
  // The store is shared; resetting it keeps lists from one test out of the next.
  void SetUp() override { MCodeManager::resetShared(); }
  MCodeManager& store() { return MCodeManager::shareStance(); }

  // "code*" for the selected entries, in list order.
  std::vector<std::string> shown(int codeType) {
    std::vector<std::string> out;
    for (const auto& c : store().codes(codeType)) out.push_back(c->mCode + (c->isSelected ? "*" : ""));
    return out;
  }
  // The codes as written in that list's file, in file order.
  std::vector<std::string> filed(int codeType) {
    std::vector<std::string> out;
    Json list = *parseJson(*Files::read(MCodeManager::filePath(codeType)));
    for (const auto& record : list) out.push_back(record["mCode"]);
    return out;
  }
  // Writes a list file directly, as one found on disk at start, with empty password and phone.
  void writeFile(int codeType, const std::vector<std::string>& codes) {
    Json list = Json::array();
    for (const auto& c : codes) list.push_back({{"mCode", c}, {"mPassword", ""}, {"mTelephone", ""}});
    ASSERT_TRUE(Files::writeAtomically(MCodeManager::filePath(codeType), dumpJson(list)));
  }

  test::TempHome home;
};

TEST_F(MCodeManagerTest, FirstStartHasTwoEmptyLists) {
  EXPECT_TRUE(store().MJoinCodes().empty());
  EXPECT_TRUE(store().MCreateCodes().empty());
  // Nothing has changed yet, so the updated flag starts false.
  EXPECT_FALSE(store().isUpdated());
}

TEST_F(MCodeManagerTest, LoadingSelectsOnlyTheFirstEntryWhateverWasSelectedBefore) {
  writeFile(kCreate, {"111", "222", "333"});
  store().setTheMCodes();
  EXPECT_EQ(shown(kCreate), (std::vector<std::string>{"111*", "222", "333"}));
  EXPECT_TRUE(shown(kJoin).empty());

  store().MCreateCodes()[0]->isSelected = false;
  store().MCreateCodes()[2]->isSelected = true;
  // The selection moved to 333 is saved, yet the reload below selects 111 again.
  store().modifyMeetingCodeWithCodeType(kCreate);
  store().setTheMCodes();
  EXPECT_EQ(shown(kCreate), (std::vector<std::string>{"111*", "222", "333"}));
}

TEST_F(MCodeManagerTest, AddPutsTheNewCodeFirstAsTheOnlySelectionAndKeepsDuplicates) {
  store().addMeetingCode("111", "", "", kJoin);
  store().addMeetingCode("222", "", "", kJoin);
  // Clearing the flag shows that the next add sets it again.
  store().setIsUpdated(false);
  store().addMeetingCode("111", "8866", "", kJoin);
  EXPECT_TRUE(store().isUpdated());
  // Trace: 111; then 222 in front; then 111 again in front, the earlier 111 kept, giving 111*,
  // 222, 111.
  EXPECT_EQ(shown(kJoin), (std::vector<std::string>{"111*", "222", "111"}));
  EXPECT_EQ(filed(kJoin), (std::vector<std::string>{"111", "222", "111"}));
  EXPECT_FALSE(Files::exists(MCodeManager::filePath(kCreate))) << "only the changed list is written";

  const MCodeModel& added = *store().MJoinCodes()[0];
  EXPECT_FALSE(added.mPassword.empty());
  // The stored value is not the plain password, and getThePassword gives the plain one back.
  EXPECT_NE(added.mPassword, "8866") << "stored enciphered";
  EXPECT_EQ(added.getThePassword(), "8866");
  // An entry added without a password reads back as empty.
  EXPECT_EQ(store().MJoinCodes()[1]->getThePassword(), "");

  store().setTheMCodes();  // a new run reads the same list back
  EXPECT_EQ(store().MJoinCodes()[0]->getThePassword(), "8866");
  EXPECT_EQ(shown(kJoin), (std::vector<std::string>{"111*", "222", "111"}));
}

TEST_F(MCodeManagerTest, DeleteLeavesTheSelectionToTheCallerAndAnEmptyListIsStillWritten) {
  store().addMeetingCode("111", "", "", kCreate);
  store().addMeetingCode("222", "", "", kCreate);
  // Deleting the selected first entry leaves 111 unselected; the store picks no replacement.
  store().deleteMeetingCode(0, kCreate);  // the selected one
  EXPECT_EQ(shown(kCreate), (std::vector<std::string>{"111"}));
  // Index 7 is past the end and changes nothing.
  store().deleteMeetingCode(7, kCreate);
  EXPECT_EQ(shown(kCreate).size(), 1u);
  store().deleteMeetingCode(0, kCreate);
  EXPECT_TRUE(store().MCreateCodes().empty());
  // The last delete still writes the file, leaving an empty JSON array.
  EXPECT_EQ(*parseJson(*Files::read(MCodeManager::filePath(kCreate))), Json::array());
}

TEST_F(MCodeManagerTest, APasswordSetInMemoryReachesTheFileWithTheNextSaveOfItsList) {
  store().addMeetingCode("111", "", "555", kJoin);
  store().MJoinCodes()[0]->setThePassword("1234");
  store().setTheMCodes();
  // The password set in memory was never written, so the reload brings back the empty one.
  EXPECT_EQ(store().MJoinCodes()[0]->getThePassword(), "");

  store().MJoinCodes()[0]->setThePassword("1234");
  // Adding 222 writes the whole join list, carrying 111's unsaved password with it. After the
  // reload, 111 sits at index 1 with password 1234 and phone 555.
  store().addMeetingCode("222", "", "", kJoin);
  store().setTheMCodes();
  EXPECT_EQ(store().MJoinCodes()[1]->getThePassword(), "1234");
  EXPECT_EQ(store().MJoinCodes()[1]->mTelephone, "555");
}

TEST_F(MCodeManagerTest, AnUnreadableListFileIsMovedAsideAndTheOtherListStillLoads) {
  writeFile(kJoin, {"111"});
  // Bytes that are not JSON.
  ASSERT_TRUE(Files::writeAtomically(MCodeManager::filePath(kCreate), "\x01garbage"));
  store().setTheMCodes();
  EXPECT_TRUE(store().MCreateCodes().empty());
  EXPECT_EQ(shown(kJoin), (std::vector<std::string>{"111*"}));
  // The unreadable bytes survive unchanged under the ".corrupt" name.
  EXPECT_EQ(Files::read(MCodeManager::filePath(kCreate).string() + ".corrupt"), "\x01garbage");
}

// Renaming a file would orphan every user's codes on upgrade: the names are pinned here.
TEST_F(MCodeManagerTest, EachListIsFiledUnderItsOwnName) {
  store().addMeetingCode("80001", "5678", "", kJoin);
  store().addMeetingCode("80002", "1234", "", kCreate);
  auto codes = [](const char* name) {
    auto text = Files::read(Paths::documents() / name);
    // Gives "absent" with no file and "" when nothing starting "8000" is found; otherwise the five
    // characters from that point. This checks that each code sits in its own list's file.
    return text ? text->find("8000") == std::string::npos ? "" : text->substr(text->find("8000"), 5) : "absent";
  };
  EXPECT_EQ(codes("MJoinCodes.dat"), "80001");
  EXPECT_EQ(codes("MCreateCodes.dat"), "80002");
}

}  // namespace
}  // namespace dialbridge
