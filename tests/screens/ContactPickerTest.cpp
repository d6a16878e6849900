// The contact picker: the three lists, selection with the duplicate-number check, select all,
// search, deleting kept numbers and the commit to the opener.
#include "ScreenTest.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudContactsManager.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {
namespace {

// phone1 adds a second number and email an address. In SetUp only Alice gets both, which gives her
// two number rows and the only e-mail row of the account list.
Json contact(const char* userId, const char* name, const char* telephone, const char* phone1 = "",
             const char* email = "") {
  return Json{{"userId", userId}, {"userName", name}, {"telephone", telephone},
              {"phone1", phone1}, {"phone2", ""},     {"email", email}};
}

// Records commits: calls counts finishSelecPhone invocations, and phones collects the selected
// numbers in the order they are passed.
class Opener : public CloudAddressBookControllerDelegate {
 public:
  void finishSelecPhone(CloudAddressBookController&, const PersonList& selectPeople) override {
    ++calls;
    for (const auto& person : selectPeople) phones.push_back(person->phone);
  }
  int calls = 0;
  std::vector<std::string> phones;
};

// An online conference member known only by telephone; open() hands these to the picker as
// onlinePeoples.
OnlineUserInfo member(const char* telephone) {
  OnlineUserInfo info;
  info.strTelephone = telephone;
  return info;
}

class ContactPickerTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Account list: Alice has two numbers, Bob shares Alice's first, and the third contact's name
    // is a single space, shown as "No Name". The code list has three contacts with distinct
    // numbers.
    CloudContactsManager& store = CloudContactsManager::shareStance();
    store.saveAccountContactsWith(CloudContactsManager::changeContactsModel(Json::array(
                                      {contact("1", "Alice", "13800000001", "13800000002", "alice@x.cn"),
                                       contact("2", "Bob", "13800000001"), contact("3", " ", "13800000003")})),
                                  "host");
    store.saveCodeContactsWith(CloudContactsManager::changeContactsModel(Json::array(
                                   {contact("1", "Alice", "13800000001"), contact("2", "Bob", "13800000002"),
                                    contact("3", "Carol", "13800000003")})),
                               "80001");
    // Device address book with one person, Dora, who has two numbers and two addresses.
    // resetSharedInstance makes the shared book read this source.
    PersonalAddressBook::setSource(std::make_shared<MemoryAddressBookSource>(
        std::vector<AddressBookPerson>{{"Dora", "", {"13800000001", "13900000009"}, {"dora@x.cn", "d2@x.cn"}}}));
    PersonalAddressBook::resetSharedInstance();
  }

  // Builds a new stack each call, so a reference returned by an earlier open() is not used after
  // the next one. selectType 0 is the code list, 1 the account list and 2 the device list.
  // controllerType 1 labels the commit other_confirm, and operType 1 lists e-mail addresses
  // instead of numbers.
  CloudAddressBookController& open(int selectType, int controllerType = 0, int operType = 0,
                                   std::vector<OnlineUserInfo> online = {}) {
    nav = std::make_unique<NavigationController>(std::make_shared<test::RootScreen>());
    auto picker = std::make_shared<CloudAddressBookController>();
    picker->selectType = selectType;
    picker->controllerType = controllerType;
    picker->operType = operType;
    picker->strCode = "80001";
    picker->strAccount = "host";
    picker->onlinePeoples = std::move(online);
    picker->mDelegate = opener;
    nav->push(picker);
    return *picker;
  }
  // The entries shown, as "name/phone" in table order.
  static std::vector<std::string> shown(CloudAddressBookController& picker) {
    std::vector<std::string> rows;
    TableView& table = picker.tbContacts;
    for (int s = 0; s < picker.numberOfSections(table); ++s)
      for (int r = 0; r < picker.numberOfRows(table, s); ++r) {
        Record row = picker.rowContent(table, s, r);
        rows.push_back(row["name"].get<std::string>() + "/" + row["phone"].get<std::string>());
      }
    return rows;
  }
  // Taps the row with key (userId or name, "/", the number), wherever it is now.
  static bool tap(CloudAddressBookController& picker, const std::string& key) {
    return picker.tableSelectRow("tbContacts", 0, 0, key);
  }
  static std::vector<std::string> selectedPhones(const CloudAddressBookController& picker) {
    std::vector<std::string> phones;
    for (const auto& person : picker.selectPeoples()) phones.push_back(person->phone);
    return phones;
  }
  // addressbk_btn_select filled with the localized base label and the count. With none selected
  // the tests expect the bare base label.
  static std::string commitTitle(const char* base, int count) {
    return formatText(localized("addressbk_btn_select"), {localized(base), std::to_string(count)});
  }

  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::unique_ptr<NavigationController> nav;
};

// With 13800000001 online, the code list still shows Alice, but only 2 of its 3 rows can be
// selected. The account list keeps all 4 rows selectable. The device list leaves Dora's matching
// number out altogether.
TEST_F(ContactPickerTest, MembersInTheConferenceAreMarkedInTheCodeListAndLeftOutOfTheDeviceList) {
  const struct {
    int selectType;
    const char* title;
    std::vector<std::string> rows;
    int selectable;
  } cases[] = {
      {0, "addressbk_label_title0", {"Alice/13800000001", "Bob/13800000002", "Carol/13800000003"}, 2},
      {1,
       "addressbk_label_title1",
       {"Alice/13800000001", "Alice/13800000002", "Bob/13800000001", "No Name/13800000003"},
       4},
      {2, "addressbk_label_title2", {"Dora/13900000009"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selectType);
    auto& picker = open(c.selectType, 0, 0, {member("13800000001")});
    EXPECT_EQ(picker.lbTitle.text, text(c.title));
    EXPECT_EQ(shown(picker), c.rows);
    EXPECT_EQ(picker.allDatasCount(), c.selectable);
    EXPECT_EQ(picker.btDelete.hidden, c.selectType == 2) << "kept numbers only can be deleted";
    EXPECT_EQ(picker.btMenu.hidden, c.selectType == 2);
    EXPECT_EQ(picker.btCommit.title, text("addressbk_btn_call"));
  }

  // In the code list the member's row says so and is not offered for calling.
  Presenter::shared().reset();
  auto& picker = open(0, 0, 0, {member("13800000001")});
  // Alice is row 0 of section 0. Row 0 of section 1 is a contact not in the call.
  Record alice = picker.rowContent(picker.tbContacts, 0, 0);
  EXPECT_TRUE(alice["inCall"].get<bool>());
  EXPECT_EQ(alice["note"], text("addressbk_in_call"));
  EXPECT_FALSE(picker.rowContent(picker.tbContacts, 1, 0)["inCall"].get<bool>());
  // The tap is taken but refused with a notice, so nothing is selected.
  EXPECT_TRUE(tap(picker, "1/13800000001"));
  expectNotice("addressbk_in_call");
  EXPECT_EQ(picker.selectCount(), 0);
  // selectAll skips the in-call row and selects the rest in table order. Select-all then counts as
  // on even though Alice is left out.
  picker.invoke("selectAll:");
  EXPECT_EQ(selectedPhones(picker), (std::vector<std::string>{"13800000002", "13800000003"}));
  EXPECT_TRUE(picker.btSelectAll.selected);
}

TEST_F(ContactPickerTest, ANumberIsSelectedOnceInTheOrderOfSelection) {
  auto& picker = open(1);
  // Alice's two numbers are two separate selections.
  EXPECT_TRUE(tap(picker, "1/13800000001"));
  EXPECT_TRUE(tap(picker, "1/13800000002")) << "two numbers of one contact";
  EXPECT_EQ(picker.btCommit.title, commitTitle("addressbk_btn_call", 2));

  // Bob's number equals one already selected, so the tap is refused with addressbk_note2 and the
  // count stays 2.
  tap(picker, "2/13800000001");
  expectNotice("addressbk_note2");
  EXPECT_EQ(picker.selectCount(), 2);

  // Unselecting and reselecting 13800000001 moves it to the end of the selection. The opener later
  // receives the numbers in that order.
  tap(picker, "1/13800000001");
  tap(picker, "1/13800000001");
  EXPECT_EQ(selectedPhones(picker), (std::vector<std::string>{"13800000002", "13800000001"}));
  // Two of the four selectable rows are selected, so select-all stays off.
  EXPECT_FALSE(picker.btSelectAll.selected);

  picker.invoke("finishSelect:");
  EXPECT_EQ(opener->calls, 1);
  EXPECT_EQ(opener->phones, (std::vector<std::string>{"13800000002", "13800000001"}));
  EXPECT_EQ(nav->count(), 1) << "the picker closes after the commit";
}

TEST_F(ContactPickerTest, SelectAllTwiceLeavesNothingToCommit) {
  // No members are online here, so all three code-list rows are selectable.
  auto& picker = open(0, 1);
  picker.invoke("selectAll:");
  EXPECT_EQ(picker.selectCount(), 3);
  EXPECT_TRUE(picker.btSelectAll.selected);
  EXPECT_EQ(picker.btCommit.title, commitTitle("other_confirm", 3));
  picker.invoke("selectAll:");
  EXPECT_EQ(picker.selectCount(), 0);
  EXPECT_EQ(picker.btCommit.title, text("other_confirm"));
  // Nothing is selected, so the commit shows addressbk_note4, the opener is not called and the
  // picker stays open.
  picker.invoke("finishSelect:");
  expectNotice("addressbk_note4");
  EXPECT_EQ(opener->calls, 0);
  EXPECT_EQ(nav->count(), 2);
}

TEST_F(ContactPickerTest, DeletingTwoSelectedNumbersEmptiesTheSelection) {
  // The cancel case runs first, because a confirmed deletion is saved in the shared store and
  // every later open() would show only Bob.
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer == 1 ? "confirmed" : "cancelled");
    Presenter::shared().reset();
    auto& picker = open(0);
    tap(picker, "1/13800000001");
    tap(picker, "3/13800000003");
    picker.invoke("deleteContacts:");
    ASSERT_EQ(alert().buttonTitles(), (std::vector<std::string>{text("other_cancel"), text("other_confirm")}));
    EXPECT_EQ(alert().message(), text("addressbk_note3"));
    // 0 answers other_cancel and 1 answers other_confirm, following the button order checked
    // above.
    alert().answer(answer);
    if (answer == 0) {
      EXPECT_EQ(picker.selectCount(), 2);
      EXPECT_EQ(shown(picker).size(), 3u);
      continue;
    }
    // Deleting Alice and Carol leaves Bob. The selection is emptied with them, and the title falls
    // back to the bare label.
    EXPECT_EQ(shown(picker), std::vector<std::string>{"Bob/13800000002"});
    EXPECT_EQ(picker.selectCount(), 0);
    EXPECT_TRUE(picker.selectPeoples().empty());
    EXPECT_EQ(picker.btCommit.title, text("addressbk_btn_call"));
    EXPECT_EQ(CloudContactsManager::shareStance().getContactsByCode("80001").at(1).size(), 1u) << "kept list saved";
    // Bob is now the only row, so selecting him turns select-all on.
    tap(picker, "2/13800000002");
    EXPECT_EQ(picker.btCommit.title, commitTitle("addressbk_btn_call", 1));
    EXPECT_TRUE(picker.btSelectAll.selected);
  }
  Presenter::shared().reset();
  // The account list with nothing selected.
  auto& picker = open(1);
  picker.invoke("deleteContacts:");
  EXPECT_EQ(alertCount(), 0u) << "nothing selected, nothing asked";
}

TEST_F(ContactPickerTest, SearchNarrowsTheRowsAndKeepsTapsOnTheirEntries) {
  auto& picker = open(2);
  // Matching ignores case here: "dora" finds Dora. While searching, the rows sit in one section
  // with no index.
  picker.setText("tfSearch", "dora");
  EXPECT_TRUE(picker.isSearchResult());
  EXPECT_TRUE(picker.btSelectAll.hidden);
  EXPECT_EQ(picker.numberOfSections(picker.tbContacts), 1);
  EXPECT_TRUE(picker.sectionIndexTitles(picker.tbContacts).empty());
  // Device rows carry no userId, so the key starts with the name.
  EXPECT_TRUE(tap(picker, "Dora/13900000009"));
  // A query of spaces ends the search. The index comes back with kIndexSearch first, "A" at index
  // 1 maps to section 0, and the selection made while searching is kept.
  picker.setText("tfSearch", "  ");
  EXPECT_FALSE(picker.isSearchResult());
  EXPECT_FALSE(picker.btSelectAll.hidden);
  EXPECT_EQ(picker.sectionIndexTitles(picker.tbContacts).front(), ContactSections::kIndexSearch);
  EXPECT_EQ(picker.sectionForSectionIndexTitle(picker.tbContacts, "A", 1), 0);
  EXPECT_EQ(picker.selectCount(), 1);

  // open() replaces the stack, so picker above is not used again.
  auto& cloud = open(1);
  cloud.setText("tfSearch", "bob");
  // In the account list, searching disables select-all rather than hiding it.
  EXPECT_FALSE(cloud.btSelectAll.enabled);
  EXPECT_EQ(shown(cloud), std::vector<std::string>{"Bob/13800000001"});
}

TEST_F(ContactPickerTest, EmailListsHaveOneRowPerAddressAndNoDeletion) {
  const struct {
    int selectType;
    std::vector<std::string> rows;
  } cases[] = {{1, {"Alice/alice@x.cn"}}, {2, {"Dora/d2@x.cn", "Dora/dora@x.cn"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selectType);
    // operType 1 gives one row per address. Alice is the only account contact with one, and Dora
    // has two. Rows are sorted because their order is not checked.
    auto& picker = open(c.selectType, 1, 1);
    auto rows = shown(picker);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
    EXPECT_TRUE(picker.btDelete.hidden);
  }
}

TEST_F(ContactPickerTest, DeniedAddressBookShowsTheNoticeAndAnEmptyList) {
  // The false marks the source as denied.
  PersonalAddressBook::setSource(std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{}, false));
  PersonalAddressBook::resetSharedInstance();
  auto& picker = open(2);
  expectNotice("addressbk_note1");
  EXPECT_TRUE(shown(picker).empty());
}

TEST_F(ContactPickerTest, AnEmptyCloudListShowsTheNoticeInsteadOfTheTable) {
  // An empty kept code list replaces the one SetUp saved.
  CloudContactsManager::shareStance().saveCodeContactsWith({}, "80001");
  auto& picker = open(0);
  EXPECT_FALSE(picker.ivEmpty.hidden);
  EXPECT_EQ(picker.ivEmpty.imageName, "cloudIcon.png");
  EXPECT_TRUE(picker.tbContacts.hidden);
}

TEST_F(ContactPickerTest, BottomMenuSlidesAndOpensTheCloudScreens) {
  auto& picker = open(1);
  // Showing the menu hides the commit button at once, but isShowMenuView turns true only after
  // kMenuSlide of loop time.
  picker.invoke("showBottomMenuView:");
  EXPECT_FALSE(picker.vMenu.hidden);
  EXPECT_TRUE(picker.btCommit.hidden);
  EXPECT_FALSE(picker.isShowMenuView()) << "set when the slide ends";
  home.loop().advance(CloudAddressBookController::kMenuSlide);
  EXPECT_TRUE(picker.isShowMenuView());
  // Hiding clears isShowMenuView at once, while the commit button returns only when the slide
  // ends.
  picker.invoke("showBottomMenuView:");
  EXPECT_FALSE(picker.isShowMenuView());
  EXPECT_TRUE(picker.btCommit.hidden) << "the commit button comes back when the slide ends";
  home.loop().advance(CloudAddressBookController::kMenuSlide);
  EXPECT_FALSE(picker.btCommit.hidden);

  const struct {
    const char* action;
    const char* screen;
  } cases[] = {{"openCloudView:", "JDPhonesController"}, {"updateContacts:", "CloudOperController"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Each case reopens the menu. The action hides it and pushes the named screen, and popping
    // that screen returns to the picker.
    picker.invoke("showBottomMenuView:");
    picker.invoke(c.action);
    EXPECT_TRUE(picker.vMenu.hidden);
    ASSERT_EQ(nav->top()->className(), c.screen);
    nav->pop();
    ASSERT_EQ(nav->top(), &picker);
  }
}

}  // namespace
}  // namespace dialbridge
