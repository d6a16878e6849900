// Fetching and keeping cloud contacts (JDPhonesController) and refreshing the kept ones
// (CloudOperController).
#include "ScreenTest.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/CloudOperController.h"
#include "contacts/JDPhonesController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// Builds one gateway contact record with only userId, userName and telephone filled. phone1,
// phone2 and email are left as empty strings.
Json contact(const std::string& userId, const std::string& name, const std::string& telephone) {
  return Json{{"userId", userId}, {"userName", name}, {"telephone", telephone},
              {"phone1", ""},     {"phone2", ""},     {"email", ""}};
}
// Wraps the contacts in the reply shape the fetch screen reads. result defaults to "000", which
// these tests treat as the accepted reply; "999" is used as a refusal.
std::string reply(std::vector<Json> contacts, const std::string& result = "000") {
  return Json{{"result", result}, {"contactData", contacts}}.dump();
}
// The gateway's contacts 1..n, named "C<id>", numbers 1380000000<id>.
std::vector<Json> contacts(std::initializer_list<int> ids, const char* prefix = "C") {
  // Each id becomes userId "<id>", a name of prefix plus id, and a telephone of "139000000"
  // followed by id+10. So id 5 gives "C5" and "13900000015", and tap() rebuilds that same number
  // to reach the row.
  std::vector<Json> list;
  for (int id : ids)
    list.push_back(contact(std::to_string(id), prefix + std::to_string(id), "139000000" + std::to_string(10 + id)));
  return list;
}
// Keeps list order, so a comparison checks the order of the ids as well as which ids are present.
std::vector<std::string> userIds(const PersonList& list) {
  std::vector<std::string> ids;
  for (const auto& person : list) ids.push_back(person->userId);
  return ids;
}

class CloudContactScreensTest : public test::ScreenTest {
 protected:
  // The base URL is set before any screen is pushed, because pushing a JDPhonesController sends
  // its fetch at once. FetchAsksForTheAccountOrTheCode shows one request right after open().
  void SetUp() override {
    ScreenTest::SetUp();
    GatewayEndpoint::setBaseUrl("http://gateway.test");
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
  }
  // Saves the ids as the kept list of account "host", with names "Old<id>". A later refresh then
  // shows whether each name came from the gateway or stayed from the store.
  void keep(std::initializer_list<int> ids) {
    CloudContactsManager::shareStance().saveAccountContactsWith(
        CloudContactsManager::changeContactsModel(Json(contacts(ids, "Old"))), "host");
  }
  // selectType 1 queries by account and 0 by conference code, as FetchAsksForTheAccountOrTheCode
  // checks. Both strAccount and strCode are set, so either kind works, and the screen is pushed
  // onto the shared stack.
  template <class Screen>
  Screen& open(int selectType = 1) {
    auto screen = std::make_shared<Screen>();
    screen->selectType = selectType;
    screen->strAccount = "host";
    screen->strCode = "80001";
    nav->push(screen);
    return *screen;
  }
  static bool tap(JDPhonesController& screen, int id) {
    // The key is the userId, a slash and the telephone that contacts() gives that id; id 3 gives
    // "3/13900000013".
    const std::string key = std::to_string(id) + "/139000000" + std::to_string(10 + id);
    return screen.tableSelectRow("tbContacts", 0, 0, key);
  }
  // Title of the commit button once count contacts are selected. With none selected the tests
  // expect the bare "other_syn" text instead.
  static std::string syncTitle(int count) { return formatText(localized("addressbk_btn_commit"), count); }

  std::unique_ptr<NavigationController> nav;
};

TEST_F(CloudContactScreensTest, FetchAsksForTheAccountOrTheCode) {
  const struct {
    int selectType;
    const char* command;
    const char* field;
    const char* value;
  } cases[] = {{1, "Command_TORVAN_QueryAccountContacts", "account", "host"},
               {0, "Command_TORVAN_QueryConfContacts", "conferenceId", "80001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Clears earlier requests so that count() and last() see only what this case's screen sent.
    http.clear();
    auto& screen = open<JDPhonesController>(c.selectType);
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(field(http.last(), "command"), c.command);
    EXPECT_EQ(field(http.last(), c.field), c.value);
    EXPECT_TRUE(screen.waitView()->isShown());
  }
}

TEST_F(CloudContactScreensTest, KeptContactsTheGatewayNoLongerHasAreDroppedNeighboursBoth) {
  // Kept 1–4 against gateway 1, 4 and 5. Before the reply the title counts the 4 stored contacts.
  // After it, 2 and 3 are gone from the selection, 1 and 4 stay marked, and 5 is listed unmarked.
  keep({1, 2, 3, 4});
  auto& screen = open<JDPhonesController>();
  EXPECT_EQ(screen.btCommit.title, syncTitle(4));
  http.respondToLast(reply(contacts({1, 4, 5})));
  EXPECT_FALSE(screen.waitView()->isShown());
  EXPECT_EQ(userIds(screen.allSelectPeoples()), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(screen.selectCount(), 2);
  EXPECT_EQ(screen.btCommit.title, syncTitle(2));
  const std::vector<bool> marks = {true, true, false};  // C1, C4, C5 in table order
  std::vector<bool> shown;
  for (int s = 0; s < screen.numberOfSections(screen.tbContacts); ++s)
    for (int r = 0; r < screen.numberOfRows(screen.tbContacts, s); ++r)
      shown.push_back(screen.rowContent(screen.tbContacts, s, r)["selected"].get<bool>());
  EXPECT_EQ(shown, marks);

  // Tapping 5 selects it and tapping 1 unselects it, so the commit saves exactly 4 and 5.
  EXPECT_TRUE(tap(screen, 5));
  EXPECT_TRUE(tap(screen, 1));
  screen.invoke("finishSelect:");
  expectNotice("addressbk_note5");
  EXPECT_EQ(screen.selectCount(), 0) << "the saved marks are cleared, and the count with them";
  EXPECT_EQ(screen.btCommit.title, text("other_syn"));
  CloudContactsManager& store = CloudContactsManager::shareStance();
  // getContactsByAccount reloads the kept list, so maUnSortAccountCons reflects what finishSelect
  // saved.
  store.getContactsByAccount("host");
  EXPECT_EQ(userIds(store.maUnSortAccountCons()), (std::vector<std::string>{"4", "5"}));
  alert().answer(0);
  EXPECT_EQ(nav->count(), 1) << "the notice's button closes the screen";
}

TEST_F(CloudContactScreensTest, SelectionCountsTitleAndSelectAll) {
  // An empty kept list, so no row starts selected and the title is the bare "other_syn".
  keep({});
  auto& screen = open<JDPhonesController>();
  http.respondToLast(reply(contacts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  EXPECT_EQ(screen.btCommit.title, text("other_syn"));

  // A second tap on the same row undoes the first.
  tap(screen, 2);
  tap(screen, 2);
  EXPECT_EQ(screen.selectCount(), 0);
  EXPECT_TRUE(screen.allSelectPeoples().empty()) << "select and unselect leave it as before";

  for (int id : {1, 2, 3}) tap(screen, id);
  EXPECT_EQ(screen.btCommit.title, syncTitle(3));
  EXPECT_FALSE(screen.btSelectAll.selected);
  for (int id : {4, 5, 6, 7, 8, 9, 10}) tap(screen, id);
  EXPECT_TRUE(screen.btSelectAll.selected);

  // With all 10 selected, selectAll clears them all. The next call selects all 10, and a third
  // clears them again.
  screen.invoke("selectAll:");
  EXPECT_EQ(screen.selectCount(), 0);
  screen.invoke("selectAll:");
  EXPECT_EQ(screen.selectCount(), 10);
  screen.invoke("selectAll:");
  EXPECT_EQ(screen.btCommit.title, text("other_syn"));
  // A commit with nothing selected shows addressbk_note4 and leaves the screen on the stack.
  screen.invoke("finishSelect:");
  expectNotice("addressbk_note4");
  EXPECT_EQ(nav->count(), 2);
}

TEST_F(CloudContactScreensTest, FetchFailuresLeaveTheListEmptyAndTheKeptListAlone) {
  // "999" is a refused reply and "fail" a transport failure. Both leave the table empty and the
  // stored list at {1}.
  for (const char* result : {"999", "fail"}) {
    SCOPED_TRACE(result);
    // Drops the previous case's notice so that expectNotice sees only this one.
    Presenter::shared().reset();
    keep({1});
    auto& screen = open<JDPhonesController>();
    if (std::string(result) == "fail") {
      http.failLast();
      expectNotice("home_note7");
    } else {
      http.respondToLast(reply(contacts({1}), result));
      expectNotice("cloud_note3");
    }
    EXPECT_FALSE(screen.waitView()->isShown());
    EXPECT_EQ(screen.numberOfRows(screen.tbContacts, 0), 0);
    screen.invoke("back:");
    CloudContactsManager::shareStance().getContactsByAccount("host");
    EXPECT_EQ(userIds(CloudContactsManager::shareStance().maUnSortAccountCons()), std::vector<std::string>{"1"});
  }
}

// A "000" refresh keeps only the kept ids the gateway still has and takes their names from the
// reply. Kept 1, 2, 3 against 1, 3, 4 gives C1 and C3, and 4 is not added. Refused or failed
// replies leave Old1–Old3 as they were.
TEST_F(CloudContactScreensTest, RefreshMergesWithoutChangingWhatIsKept) {
  const struct {
    const char* result;
    const char* notice;
    std::vector<std::string> names;
  } cases[] = {{"000", "cloud_note1", {"C1", "C3"}},
               {"999", "cloud_note2", {"Old1", "Old2", "Old3"}},
               {"fail", "home_note7", {"Old1", "Old2", "Old3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Presenter::shared().reset();
    keep({1, 2, 3});
    auto& menu = open<CloudOperController>();
    EXPECT_EQ(menu.btOper.imageName, "accountGet.png");
    menu.invoke("updateTheContacts:");
    EXPECT_TRUE(menu.waitView()->isShown());
    EXPECT_EQ(field(http.last(), "command"), "Command_TORVAN_QueryAccountContacts");
    if (std::string(c.result) == "fail") {
      http.failLast();
    } else {
      http.respondToLast(reply(contacts({1, 3, 4}), c.result));
    }
    expectNotice(c.notice);
    EXPECT_FALSE(menu.waitView()->isShown());
    CloudContactsManager& store = CloudContactsManager::shareStance();
    store.getContactsByAccount("host");
    std::vector<std::string> names;
    for (const auto& person : store.maUnSortAccountCons()) names.push_back(person->name);
    EXPECT_EQ(names, c.names);
    // Leaves the menu before the next case pushes a new one.
    menu.invoke("back:");
  }
}

TEST_F(CloudContactScreensTest, TheMenuOpensFetchForTheSameList) {
  auto& menu = open<CloudOperController>(0);
  // operContacts pushes a fetch screen carrying the menu's selectType and strCode.
  menu.invoke("operContacts:");
  auto* fetch = dynamic_cast<JDPhonesController*>(nav->top());
  ASSERT_NE(fetch, nullptr);
  EXPECT_EQ(fetch->selectType, 0);
  EXPECT_EQ(fetch->strCode, "80001");
}

}  // namespace
}  // namespace dialbridge
