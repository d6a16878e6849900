/*
 * Checks that CloudContactsManager keeps account and code contact lists in one file per name under
 * the documents folder. It turns each contact into one sectioned entry per number, plus a separate
 * e-mail list, and deletes or refreshes numbers by id and number. The helpers build PersonInfos
 * records and flatten sectioned or kept lists into strings, so the expectations compare plain
 * vectors. Each test gets a fresh temporary home, but the store is the shared instance, so every
 * test saves the list it reads back.
 */
#include <gtest/gtest.h>

#include "contacts/CloudContactsManager.h"
#include "gateway/OnlineUserInfo.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

namespace fs = std::filesystem;

// Only the telephone is set; in the code-list test an entry whose number equals it is left out.
OnlineUserInfo member(const char* telephone) {
  OnlineUserInfo info;
  info.strTelephone = telephone;
  return info;
}

// Unset numbers and the e-mail stay empty strings and count as absent: "Tom" with phone "" and
// phone1 "221" gives the single entry "Tom 221".
PersonInfosPtr contact(const char* userId, const char* name, const char* phone, const char* phone1 = "",
                       const char* phone2 = "", const char* email = "") {
  PersonInfosPtr p = PersonInfos::withName(name);
  p->userId = userId;
  p->phone = phone;
  p->phone1 = phone1;
  p->phone2 = phone2;
  p->email = email;
  return p;
}

std::vector<std::string> entries(const SectionedPersons& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) {
    for (const auto& p : s) out.push_back(p->name + " " + p->phone);
  }
  return out;
}

// Shows which slot a deletion cleared: "2:,221," is a contact whose only number sits in phone1.
std::vector<std::string> kept(const PersonList& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p->userId + ":" + p->phone + "," + p->phone1 + "," + p->phone2);
  return out;
}

// Stands for a row as the list displays it: the contact's id and the one number shown. Deletion
// matches on exactly these two fields.
PersonInfosPtr shown(const char* userId, const char* phone) {
  auto p = std::make_shared<PersonInfos>();
  p->userId = userId;
  p->phone = phone;
  return p;
}

// The store is a reference to the shared singleton, not a new object; only the files are fresh for
// each test.
class CloudContactsTest : public ::testing::Test {
 protected:
  test::TempHome home;
  CloudContactsManager& store = CloudContactsManager::shareStance();
};

// Three contacts give four number entries: 张三's three numbers and Tom's one. Ann has no number and
// appears only in the e-mail list.
TEST_F(CloudContactsTest, SavedContactsSplitIntoOneEntryPerNumber) {
  store.saveAccountContactsWith({contact("1", "张三", "111", "112", "113", "z@x.cn"), contact("2", "Tom", "", "221"),
                                 contact("3", "Ann", "", "", "", "a@x.cn")},
                                "host");
  EXPECT_EQ(store.strAccount(), "host");
  // The file name is "MCOF", then the account, then ".dat".
  EXPECT_TRUE(Files::exists(Paths::documents() / "MCOFhost.dat"));

  // Read back from the file, as another run would.
  EXPECT_EQ(entries(store.getContactsByAccount("host")),
            (std::vector<std::string>{"Tom 221", "张三 111", "张三 112", "张三 113"}));
  // The unsorted list keeps whole contacts in saved order, Ann included even though she has no
  // number.
  EXPECT_EQ(kept(store.maUnSortAccountCons()), (std::vector<std::string>{"1:111,112,113", "2:,221,", "3:,,"}));
  const PersonInfos& zhang = *store.maUnSortAccountCons()[0];
  // Letters are the initials; allLetters joins the syllables with "*".
  EXPECT_EQ(zhang.letters, "zs");
  EXPECT_EQ(zhang.allLetters, "zhang*san");
  EXPECT_EQ(zhang.email, "z@x.cn");

  // Only contacts with an address are listed: Ann under A before 张三 under Z. Tom has none.
  EXPECT_EQ(entries(store.getEmailByAccount("host")), (std::vector<std::string>{"Ann a@x.cn", "张三 z@x.cn"}));
  // Section 0 is A, so its first entry is Ann, whose id is 3.
  EXPECT_EQ(store.maEmailContacts()[0][0]->userId, "3");

  // An account and a code of the same name share the file; an unknown one is empty.
  EXPECT_EQ(entries(store.getContactsByCode("host")).size(), 4u);
  EXPECT_TRUE(entries(store.getContactsByAccount("other")).empty());
}

// Online members 112 and 221 remove 张三's second number and 李四's only number; 999 matches nothing.
// The kept list still holds both contacts.
TEST_F(CloudContactsTest, CodeListLeavesOutOnlineMembersButKeepsThemInTheFile) {
  store.saveCodeContactsWith({contact("1", "张三", "111", "112"), contact("2", "李四", "221")}, "8001");
  std::vector<OnlineUserInfo> online = {member("112"), member("221"), member("999")};
  EXPECT_EQ(entries(store.getContactsByCode("8001", &online)), (std::vector<std::string>{"张三 111"}));
  EXPECT_EQ(store.maUnSortCodeCons().size(), 2u);

  // The filter also takes shared pointers. With 111 online, 李四 221 (under L) comes before 张三 112
  // (under Z).
  std::vector<std::shared_ptr<OnlineUserInfo>> pointers = {std::make_shared<OnlineUserInfo>(member("111"))};
  EXPECT_EQ(entries(store.getContactsByCode("8001", &pointers)), (std::vector<std::string>{"李四 221", "张三 112"}));
  // Without an online list, all three number entries are shown.
  EXPECT_EQ(entries(store.getContactsByCode("8001")).size(), 3u);
}

TEST_F(CloudContactsTest, DeletingNumbers) {
  store.saveAccountContactsWith({contact("1", "张三", "111", "112", "113"),
                                 contact("2", "李四", "221", "", "", "l@x.cn"), contact("3", "王五", "331")},
                                "host");
  // The second number of a contact: only phone1 goes.
  store.deleteAccountContacts({shown("1", "112")}, "host");
  // The entry (1, 112) finds contact 1 by id and empties only phone1; 111 and 113 stay in their
  // slots.
  EXPECT_EQ(kept(store.maUnSortAccountCons()), (std::vector<std::string>{"1:111,,113", "2:221,,", "3:331,,"}));

  // The last number goes with the contact and its e-mail address; unknown entries are ignored.
  store.deleteAccountContacts({shown("2", "221"), shown("9", "111"), shown("3", "999")}, "host");
  // Contact 2 loses its last number and goes whole. No contact has id 9, and contact 3 has no 999,
  // so those two entries change nothing.
  EXPECT_EQ(kept(store.maUnSortAccountCons()), (std::vector<std::string>{"1:111,,113", "3:331,,"}));
  // 李四 was the only contact with an address, so the e-mail list is now empty.
  EXPECT_TRUE(entries(store.getEmailByAccount("host")).empty());

  store.saveCodeContactsWith({contact("1", "张三", "111")}, "8001");
  store.deleteCodeContacts({shown("1", "111")}, "8001");
  EXPECT_TRUE(store.maUnSortCodeCons().empty());
  // Once the code list is empty, the file holds no contact object, so no '{' appears in it.
  EXPECT_EQ(Files::read(CloudContactsManager::filePathFor("8001")).value_or("?").find('{'), std::string::npos);
}

// Contacts listed without "userId" all have the id "": an entry finds its contact by id
// and number, so it neither clears another contact nor leaves its own in place.
TEST_F(CloudContactsTest, DeletingFindsTheContactByIdAndNumber) {
  // Every contact except Dan has the id "".
  store.saveAccountContactsWith({contact("", "Mail Only", "", "", "", "m@x.cn"), contact("", "Bob", "555"),
                                 contact("", "Carol", "666", "667"), contact("7", "Dan", "555")},
                                "host");
  // ("", 555) removes Bob but not Dan, whose id is 7. ("", "") has no number to match, so Mail
  // Only stays. ("", 667) empties only Carol's phone1. (9, 666) finds no contact.
  store.deleteAccountContacts({shown("", "555"), shown("", ""), shown("", "667"), shown("9", "666")}, "host");
  // The three survivors are Mail Only, Carol and Dan.
  EXPECT_EQ(kept(store.maUnSortAccountCons()), (std::vector<std::string>{":,,", ":666,,", "7:555,,"}));
  EXPECT_EQ(entries(store.getEmailByAccount("host")), std::vector<std::string>{"Mail Only m@x.cn"});
}

// A non-object item is skipped. A numeric userId or telephone becomes a string. intLbCount counts
// the filled numbers and e-mail: 4 for 张三, 1 for Mail Only.
TEST_F(CloudContactsTest, GatewayRecordsToContacts) {
  Json records = Json::parse(R"([
    {"userId":"1","userName":"张三","telephone":"111","phone1":"112","phone2":"113","email":"z@x.cn"},
    {"userId":"2","userName":"Mail Only","email":"m@x.cn"},
    {"userId":3,"userName":"","telephone":13800000000},
    "not a record"
  ])");
  PersonList contacts = CloudContactsManager::changeContactsModel(records, 1);
  ASSERT_EQ(contacts.size(), 3u);
  EXPECT_EQ(contacts[0]->intLbCount, 4);
  EXPECT_EQ(contacts[0]->maValues, (std::vector<std::string>{"111", "112", "113", "z@x.cn"}));
  EXPECT_EQ(contacts[0]->letters, "zs");
  EXPECT_EQ(contacts[0]->allLetters, "zhang*san");
  EXPECT_EQ(contacts[1]->intLbCount, 1);
  // The present values move to the front, and the rest is padded with empty strings to four.
  EXPECT_EQ(contacts[1]->maValues, (std::vector<std::string>{"m@x.cn", "", "", ""}));
  EXPECT_EQ(contacts[2]->userId, "3");
  EXPECT_EQ(contacts[2]->phone, "13800000000");
  EXPECT_FALSE(contacts[2]->rowSelected);
}

// The refresh matches kept contacts to records by id. Contacts 2 and 3 have no record and are
// removed. Record 5 matches no kept contact and is not added. Contacts 1 and 4 take the record's
// name and numbers.
TEST_F(CloudContactsTest, RefreshUpdatesAndPrunesTheKeptContacts) {
  store.saveAccountContactsWith({contact("1", "张三", "111"), contact("2", "李四", "221"), contact("3", "王五", "331"),
                                 contact("4", "赵六", "441")},
                                "host");
  store.getContactsByAccount("host");
  PersonList records = CloudContactsManager::changeContactsModel(Json::parse(R"([
    {"userId":"4","userName":"赵六","telephone":"442"},
    {"userId":"1","userName":"陈一","telephone":"111","phone1":"119"},
    {"userId":"5","userName":"Not Kept","telephone":"551"}
  ])"));
  store.refreshAccountContacts(records, "host");
  // 2 and 3, next to each other, are gone; 5 is not added; renamed 1 is found by its new pinyin.
  EXPECT_EQ(kept(store.maUnSortAccountCons()), (std::vector<std::string>{"1:111,119,", "4:442,,"}));
  // Reading the file again recomputes the pinyin for the new name: "cy" and "chen*yi".
  store.getContactsByAccount("host");
  const PersonInfos& renamed = *store.maUnSortAccountCons()[0];
  EXPECT_EQ(renamed.name, "陈一");
  EXPECT_EQ(renamed.letters, "cy");
  EXPECT_EQ(renamed.allLetters, "chen*yi");
}

// Without ids, a refresh finds each kept contact by its number (or e-mail), not the first
// record that has no id either.
TEST_F(CloudContactsTest, RefreshWithoutIdsKeepsEachContactItsOwnRecord) {
  store.saveAccountContactsWith(
      {contact("", "Bob", "555"), contact("", "Mail Only", "", "", "", "m@x.cn"), contact("", "Gone", "777")}, "host");
  store.getContactsByAccount("host");
  PersonList records = CloudContactsManager::changeContactsModel(Json::parse(R"([
    {"userName":"Bob B","telephone":"555","phone1":"556"},
    {"userName":"Mail","email":"m@x.cn"}
  ])"));
  store.refreshAccountContacts(records, "host");
  store.getContactsByAccount("host");
  std::vector<std::string> names;
  for (const auto& p : store.maUnSortAccountCons()) names.push_back(p->name + " " + p->phone + " " + p->email);
  EXPECT_EQ(names, (std::vector<std::string>{"Bob B 555 ", "Mail  m@x.cn"}));
}

TEST_F(CloudContactsTest, EmptyListIsSavedAsAnEmptyList) {
  // Saving an empty list writes the JSON array "[]" to the file.
  store.saveAccountContactsWith({}, "host");
  std::optional<Json> saved = parseJson(Files::read(CloudContactsManager::filePathFor("host")).value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, Json::array());
  EXPECT_TRUE(entries(store.getContactsByAccount("host")).empty());
}

// A file that does not parse is renamed with ".corrupt" before the new list is written.
TEST_F(CloudContactsTest, UndecodableFileIsMovedAsideNotOverwritten) {
  fs::path file = CloudContactsManager::filePathFor("host");
  ASSERT_TRUE(Files::writeAtomically(file, "{broken"));
  store.saveAccountContactsWith({contact("1", "A", "1")}, "host");
  EXPECT_EQ(Files::read(file.string() + ".corrupt"), "{broken");
  EXPECT_EQ(entries(store.getContactsByAccount("host")).size(), 1u);

  // A file that parses but has the wrong shape, here a numeric name, also counts as undecodable.
  // Reading it gives an empty list, and the file moves to ".corrupt.2" because ".corrupt" is
  // already taken.
  ASSERT_TRUE(Files::writeAtomically(file, R"([{"name":5}])"));
  EXPECT_TRUE(entries(store.getContactsByAccount("host")).empty());
  EXPECT_EQ(Files::read(file.string() + ".corrupt.2"), R"([{"name":5}])");
}

// filePathFor percent-encodes '/', '\\', newline and '%' itself. Other characters, including dots
// and non-ASCII ones, are left as they are, so "../x" and ".." stay single names inside documents.
TEST_F(CloudContactsTest, FileNamesCannotLeaveTheDocumentsFolder) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"host", "MCOFhost.dat"},   {"8001", "MCOF8001.dat"},       {"张三", "MCOF张三.dat"},
      {"a.b@c", "MCOFa.b@c.dat"}, {"../x", "MCOF..%2Fx.dat"},     {"/etc/passwd", "MCOF%2Fetc%2Fpasswd.dat"},
      {"50%", "MCOF50%25.dat"},   {"a\\b\n", "MCOFa%5Cb%0A.dat"}, {"..", "MCOF...dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CloudContactsManager::filePathFor(c.name), Paths::documents() / c.file) << c.name;
  }
  // A name that tries to climb out of the folder is written inside documents, and reading by the
  // same name finds it.
  store.saveAccountContactsWith({contact("1", "A", "1")}, "../../escape");
  EXPECT_FALSE(Files::exists(home.path() / "escape.dat"));
  EXPECT_TRUE(Files::exists(Paths::documents() / "MCOF..%2F..%2Fescape.dat"));
  EXPECT_EQ(entries(store.getContactsByAccount("../../escape")).size(), 1u);
}

}  // namespace
}  // namespace dialbridge
