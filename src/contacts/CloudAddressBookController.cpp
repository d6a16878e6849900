/*
 * Runs the contact picker, publishing its outlets and actions by name to the view layer. It fills
 * a ContactSections list from CloudContactsManager for the code and account lists, or from
 * PersonalAddressBook for the device list, and answers the table from that list. The selection is
 * kept three ways that must agree: selectPeoples_, selectCount_ and each entry's rowSelected flag.
 * didSelectRow, selectAll, clearSelection and deleteSelected change these together before
 * titleCommit rebuilds the commit title. A cloud list is reloaded and the selection cleared each
 * time the screen appears, and finishSelect hands the selection to the delegate and pops.
 */
#include "contacts/CloudAddressBookController.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/CloudOperController.h"
#include "contacts/JDPhonesController.h"
#include "contacts/PersonalAddressBook.h"
#include "platform/Analytics.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

namespace {

// Analytics page name: viewWillAppear begins and viewWillDisappear ends the page view under this
// same string.
constexpr char kPage[] = "通讯录选择联系人页面";
constexpr char kSelectedImage[] = "phoneSelectH.png";
constexpr char kUnselectedImage[] = "phoneSelectN.png";

}  // namespace

CloudAddressBookController::CloudAddressBookController() {
  publish("lbTitle", lbTitle);
  publish("tfSearch", tfSearch);
  publish("btTabLeft", btTabLeft);
  publish("btTabRight", btTabRight);
  publish("ivEmpty", ivEmpty);
  publish("btCommit", btCommit);
  publish("btTop", btTop);
  publish("lbSync", lbSync);
  publish("btMenu", btMenu);
  publish("vMenu", vMenu);
  publish("lbMenuContent", lbMenuContent);
  publish("btSync", btSync);
  publish("btSelectAll", btSelectAll);
  publish("lbSelectAll", lbSelectAll);
  publish("btDelete", btDelete);
  publish("lbDelete", lbDelete);
  publishTable("tbContacts", tbContacts, this);

  publishAction("back:", [this] { back(); });
  publishAction("finishSelect:", [this] { finishSelect(); });
  publishAction("selectAll:", [this] { selectAll(); });
  publishAction("searchFieldValueChange:", [this] { searchFieldValueChange(); });
  publishAction("textFieldShouldReturn:", [this] { endEditing(); });
  publishAction("showBottomMenuView:", [this] { showBottomMenuView(); });
  publishAction("hideBottomMenuView:", [this] { hideBottomMenuView(); });
  publishAction("openCloudView:", [this] { openCloudView(); });
  publishAction("updateContacts:", [this] { updateContacts(); });
  publishAction("deleteContacts:", [this] { deleteContacts(); });
  publishAction("changeAddressType:", [this](int tag) { changeAddressType(tag); });

  tfSearch.editingChangedAction = "searchFieldValueChange:";
  btTabLeft.tag = kTagTabLeft;
  btTabRight.tag = kTagTabRight;
  // The left tab starts highlighted, and the menu and the empty notice start hidden until a list
  // is loaded.
  changeAddressType(kTagTabLeft);
  vMenu.hidden = true;
  ivEmpty.hidden = true;
}

// Adds the search, menu and selection state to the base controller's properties.
Record CloudAddressBookController::properties() const {
  Record record = ViewController::properties();
  record["isSearchResult"] = list_.isSearchResult();
  record["isShowMenuView"] = isShowMenuView_;
  record["selectCount"] = selectCount_;
  return record;
}

// --- loading -------------------------------------------------------------------------------

void CloudAddressBookController::viewDidLoad() {
  selectPeoples_.clear();
  selectCount_ = 0;
  // Clears any search filter, so the list loaded below is shown whole.
  list_.search("");
  if (!isCloudList()) {
    btDelete.hidden = lbDelete.hidden = true;
    btTop.hidden = lbSync.hidden = btMenu.hidden = btSync.hidden = true;
    btSelectAll.hidden = lbSelectAll.hidden = false;
    auto book = PersonalAddressBook::shareInstance();
    SectionedPersons shown;
    // Without a device book a notice is shown and the list stays empty.
    if (!book) {
      deviceDenied_ = true;
      showNoticeWithKey(localizationKey("addressbk_note1"));
    } else {
      for (const auto& section : operType == 1 ? book->emailDatas() : book->letterDatas()) {
        PersonList kept;
        for (const auto& person : section) {
          // A member whose telephone equals the entry's number is left out of the device list
          // entirely. The code list differs: there isInCall keeps such entries in sight but not
          // selectable.
          const bool online = std::any_of(onlinePeoples.begin(), onlinePeoples.end(),
                                          [&](const OnlineUserInfo& m) { return m.strTelephone == person->phone; });
          if (online) continue;
          // Each kept entry starts unselected, whatever mark it carried from the book.
          person->rowSelected = false;
          kept.push_back(person);
        }
        shown.push_back(std::move(kept));
      }
    }
    list_.setLetterDatas(std::move(shown));
    // Every entry shown here is selectable, so the full count is what didSelectRow compares
    // against for select-all.
    allDatasCount_ = static_cast<std::int32_t>(list_.count());
  } else {
    // The account e-mail list has no delete button, and the code list shows its own empty-list
    // image.
    if (selectType == 1 && operType == 1) btDelete.hidden = lbDelete.hidden = true;
    if (selectType == 0) ivEmpty.imageName = "cloudIcon.png";
    loadList();
  }
}

// Rereads the kept contacts through the store on every call, so changes saved by screens pushed
// from here show when this screen appears again.
void CloudAddressBookController::loadList() {
  CloudContactsManager& store = CloudContactsManager::shareStance();
  if (selectType == 1) {
    list_.setLetterDatas(operType == 1 ? store.getEmailByAccount(strAccount) : store.getContactsByAccount(strAccount));
  } else {
    // Kept contacts already in the conference stay in sight, marked and not selectable:
    // leaving them out would make a list of people in the call look empty.
    list_.setLetterDatas(store.getContactsByCode(strCode));
  }
  // Only selectable entries count. With 10 entries of which 3 are members in the call,
  // allDatasCount_ is 7, and selecting those 7 by hand turns select-all on.
  const PersonList entries = list_.all();
  allDatasCount_ = static_cast<std::int32_t>(
      std::count_if(entries.begin(), entries.end(), [&](const PersonInfosPtr& e) { return !isInCall(*e); }));
  showNoticeOrTable();
}

// Only the code list marks members. An empty member telephone never matches, so no entry is marked
// through a member without a number.
bool CloudAddressBookController::isInCall(const PersonInfos& entry) const {
  if (selectType != 0) return false;
  return std::any_of(onlinePeoples.begin(), onlinePeoples.end(),
                     [&](const OnlineUserInfo& m) { return !m.strTelephone.empty() && m.strTelephone == entry.phone; });
}

void CloudAddressBookController::showNoticeOrTable() {
  const bool empty = list_.count() == 0;
  ivEmpty.hidden = !empty;
  tbContacts.hidden = empty;
}

// Runs on each appearance: texts are localized afresh, a cloud list is reloaded and any selection
// is dropped.
void CloudAddressBookController::viewWillAppear() {
  tfSearch.placeholder = localized("addressbk_input");
  lbMenuContent.text = localized("addressbk_label_content");
  lbSync.text = localized("other_syn");
  lbSelectAll.text = localized("other_all");
  lbDelete.text = localized("other_del");
  btMenu.title = localized("addressbk_btn_syn");
  // Must be set before clearSelection below, whose titleCommit builds the commit title from it.
  strBtTitle_ = localized(controllerType == 0 ? "addressbk_btn_call" : "other_confirm");
  if (isCloudList()) {
    lbTitle.text = localized(selectType == 0 ? "addressbk_label_title0" : "addressbk_label_title1");
    loadList();
  } else {
    lbTitle.text = localized("addressbk_label_title2");
  }
  clearSelection();
  Analytics::shared().beginLogPageView(kPage);
}

void CloudAddressBookController::viewWillDisappear() {
  Analytics::shared().endLogPageView(kPage);
  if (isShowMenuView_ || !vMenu.hidden) hideBottomMenuView();
}

// Clears the marks before emptying the list that names the marked entries.
void CloudAddressBookController::clearSelection() {
  // The device list keeps its entries, so their marks go with the selection.
  for (const auto& person : selectPeoples_) person->rowSelected = false;
  selectPeoples_.clear();
  selectCount_ = 0;
  btSelectAll.selected = false;
  titleCommit();
}

void CloudAddressBookController::titleCommit() {
  // With three selected, the localized template is filled with the base title and "3". With none
  // selected, the base title is shown alone.
  btCommit.title = selectCount_ != 0
                       ? formatText(localized("addressbk_btn_select"), {strBtTitle_, std::to_string(selectCount_)})
                       : strBtTitle_;
}

// --- the table -----------------------------------------------------------------------------

int CloudAddressBookController::numberOfSections(const TableView&) const { return list_.numberOfSections(); }

int CloudAddressBookController::numberOfRows(const TableView&, int section) const {
  return list_.numberOfRows(section);
}

std::string CloudAddressBookController::rowKey(const TableView&, int section, int row) const {
  return list_.rowKey(section, row);
}

Record CloudAddressBookController::rowContent(const TableView&, int section, int row) const {
  PersonInfosPtr person = list_.entry(section, row);
  if (!person) return Record::object();
  const bool inCall = isInCall(*person);
  return Record{{"name", ContactSections::displayName(*person)},
                {"italic", ContactSections::isNoName(*person)},
                {"phone", person->phone},
                {"selected", person->rowSelected},
                {"imageName", person->rowSelected ? kSelectedImage : kUnselectedImage},
                {"inCall", inCall},
                {"note", inCall ? localized("addressbk_in_call") : std::string()}};
}

double CloudAddressBookController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

std::string CloudAddressBookController::titleForSection(const TableView&, int section) const {
  return list_.titleForSection(section);
}

std::vector<std::string> CloudAddressBookController::sectionIndexTitles(const TableView&) const {
  return list_.sectionIndexTitles();
}

int CloudAddressBookController::sectionForSectionIndexTitle(const TableView&, const std::string&, int index) const {
  return list_.sectionForSectionIndexTitle(index);
}

void CloudAddressBookController::didSelectRow(TableView&, int section, int row) {
  PersonInfosPtr person = list_.entry(section, row);
  if (!person) return;
  if (person->rowSelected) {
    person->rowSelected = false;
    --selectCount_;
    selectPeoples_.erase(std::remove(selectPeoples_.begin(), selectPeoples_.end(), person), selectPeoples_.end());
  } else {
    if (isInCall(*person)) {
      showNoticeWithKey(localizationKey("addressbk_in_call"));
      return;
    }
    // A number may be chosen only once. The same number kept under two contacts gives two entries,
    // and the second is refused with a notice.
    const bool taken = std::any_of(selectPeoples_.begin(), selectPeoples_.end(),
                                   [&](const PersonInfosPtr& chosen) { return chosen->phone == person->phone; });
    if (taken) {
      showNoticeWithKey(localizationKey("addressbk_note2"));
      return;
    }
    person->rowSelected = true;
    ++selectCount_;
    selectPeoples_.push_back(person);
  }
  titleCommit();
  // Select-all shows as on exactly when every selectable entry is chosen.
  btSelectAll.selected = allDatasCount_ == selectCount_;
}

// --- actions -------------------------------------------------------------------------------

void CloudAddressBookController::selectAll() {
  // The button is hidden (device) or disabled (cloud) while searching.
  if (list_.isSearchResult()) return;
  // Toggles from the button's state. The selection is rebuilt from the whole list, not added to,
  // so entries chosen earlier are not listed twice.
  const bool select = !btSelectAll.selected;
  selectPeoples_.clear();
  for (const auto& person : list_.all()) {
    if (isInCall(*person)) continue;
    person->rowSelected = select;
    if (select) selectPeoples_.push_back(person);
  }
  btSelectAll.selected = select;
  selectCount_ = static_cast<std::int64_t>(selectPeoples_.size());
  titleCommit();
}

void CloudAddressBookController::searchFieldValueChange() {
  // A cloud list disables select-all while a filter is active, and the device list hides it and
  // its label instead.
  const bool searching = list_.search(tfSearch.text);
  if (isCloudList()) {
    btSelectAll.enabled = !searching;
  } else {
    btSelectAll.hidden = lbSelectAll.hidden = searching;
  }
}

void CloudAddressBookController::finishSelect() {
  if (selectPeoples_.empty()) {
    showNoticeWithKey(localizationKey("addressbk_note4"));
    return;
  }
  // The delegate gets a copy of the list, so what it receives does not change if this screen's
  // selection does.
  const PersonList picked = selectPeoples_;
  if (auto delegate = mDelegate.lock()) delegate->finishSelecPhone(*this, picked);
  if (navigationController() != nullptr) navigationController()->pop(Transition::reveal(0.5));
}

void CloudAddressBookController::back() {
  if (navigationController() != nullptr) navigationController()->pop(Transition::reveal(0.5));
}

void CloudAddressBookController::showBottomMenuView() {
  if (!isCloudList()) return;
  endEditing();
  if (!vMenu.hidden) {
    hideBottomMenuView();
    return;
  }
  btCommit.hidden = true;
  vMenu.hidden = false;
  // The flag is set only after the slide, and only if no hide came in between.
  after(kMenuSlide, [this] {
    if (!vMenu.hidden) isShowMenuView_ = true;
  });
}

void CloudAddressBookController::hideBottomMenuView() {
  isShowMenuView_ = false;
  vMenu.hidden = true;
  after(kMenuSlide, [this] {
    // Likewise, the commit button returns only if the menu was not shown again during the slide.
    if (vMenu.hidden) btCommit.hidden = false;
  });
}

void CloudAddressBookController::openCloudView() {
  if (!isCloudList() || navigationController() == nullptr) return;
  hideBottomMenuView();
  // The fetch screen gets the same account, code and list type, and viewWillAppear reloads the
  // list when this screen shows again.
  auto fetch = std::make_shared<JDPhonesController>();
  fetch->strAccount = strAccount;
  fetch->strCode = strCode;
  fetch->selectType = selectType;
  navigationController()->push(fetch);
}

void CloudAddressBookController::updateContacts() {
  if (!isCloudList() || navigationController() == nullptr) return;
  hideBottomMenuView();
  auto menu = std::make_shared<CloudOperController>();
  menu->selectType = selectType;
  menu->strAccount = strAccount;
  menu->strCode = strCode;
  navigationController()->push(menu);
}

void CloudAddressBookController::deleteContacts() {
  // Needs a cloud list with a visible delete button and at least one selected entry.
  if (!isCloudList() || btDelete.hidden || selectPeoples_.empty()) return;
  hideBottomMenuView();
  auto ask = AlertView::make(localized("other_notice"), localized("addressbk_note3"), localized("other_cancel"),
                             {localized("other_confirm")}, whileAlive([this](AlertView&, int index) {
                               // Index 1 is the confirm button, the only one after cancel. The
                               // deletion is dispatched rather than run inside the alert callback.
                               if (index == 1) dispatch([this] { deleteSelected(); });
                             }));
  ask->show();
}

void CloudAddressBookController::deleteSelected() {
  CloudContactsManager& store = CloudContactsManager::shareStance();
  if (selectType != 0) {
    store.deleteAccountContacts(selectPeoples_, strAccount);
  } else {
    store.deleteCodeContacts(selectPeoples_, strCode);
  }
  // The list is reloaded before the selection is dropped, since the deleted entries no longer
  // exist in it.
  loadList();
  selectPeoples_.clear();
  selectCount_ = 0;
  btSelectAll.selected = false;
  titleCommit();
}

void CloudAddressBookController::changeAddressType(int tag) {
  if (tag != kTagTabLeft && tag != kTagTabRight) return;
  btTabLeft.imageName = tag == kTagTabLeft ? "tab_leftH.png" : "tab_leftN.png";
  btTabRight.imageName = tag == kTagTabRight ? "tab_rightH.png" : "tab_rightN.png";
}

}  // namespace dialbridge
