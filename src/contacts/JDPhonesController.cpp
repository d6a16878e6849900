/*
 * Drives a contact-selection screen backed by the gateway. viewDidLoad reads the contacts already
 * kept for an account or conference code from CloudContactsManager, then asks the gateway for the
 * full list. When the answer arrives, requestFinished converts it and puts it into sections for
 * display, and setTheDatas marks the rows that match kept contacts. The user toggles rows or
 * selects all, which keeps allSelectPeoples_, selectCount_ and the select-all button in step;
 * finishSelect saves the kept list once and leaves after the notice.
 */
#include "contacts/JDPhonesController.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "contacts/CloudContactsManager.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "云通讯录页面";
constexpr char kSelectedImage[] = "phoneSelectH.png";
constexpr char kUnselectedImage[] = "phoneSelectN.png";

}  // namespace

// Outlets and actions are registered by name so the screen description can bind to them. Typing in
// the search field fires searchFieldValueChange.
JDPhonesController::JDPhonesController() {
  publish("lbTitle", lbTitle);
  publish("lbSelectTitle", lbSelectTitle);
  publish("tfSearch", tfSearch);
  publish("btCommit", btCommit);
  publish("btSelectAll", btSelectAll);
  publishTable("tbContacts", tbContacts, this);

  publishAction("back:", [this] { back(); });
  publishAction("finishSelect:", [this] { finishSelect(); });
  publishAction("selectAll:", [this] { selectAll(); });
  publishAction("searchFieldValueChange:", [this] { searchFieldValueChange(); });
  publishAction("textFieldShouldReturn:", [this] { endEditing(); });
  tfSearch.editingChangedAction = "searchFieldValueChange:";
}

JDPhonesController::~JDPhonesController() {
  if (waitView_) waitView_->hideWaitView();
}

// Adds the search state and the selection count to the base controller's properties.
Record JDPhonesController::properties() const {
  Record record = ViewController::properties();
  record["isSearchResult"] = list_.isSearchResult();
  record["selectCount"] = selectCount_;
  return record;
}

void JDPhonesController::viewDidLoad() {
  // Starts from an empty, unfiltered list, so no stale rows show while the gateway request is
  // pending.
  selectPeoples_.clear();
  list_.search("");
  list_.setLetterDatas({});
  lbSelectTitle.text = selectTitle;
  CloudContactsManager& store = CloudContactsManager::shareStance();
  // selectType 1 uses strAccount; any other value uses strCode. The same choice applies to the
  // kept contacts, the query type and the query's conference id.
  if (selectType == 1) {
    store.getContactsByAccount(strAccount);
    allSelectPeoples_ = store.maUnSortAccountCons();
  } else {
    store.getContactsByCode(strCode);
    allSelectPeoples_ = store.maUnSortCodeCons();
  }
  queryModel_.queryType = selectType == 1 ? 1 : 0;
  queryModel_.conferenceId = selectType == 1 ? strAccount : strCode;
  waitView_ = UIWaitView::make(localized("other_wait"));
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), queryModel_.modelToJson(), this, 0));
  waitView_->showWaitView();
  // Until the gateway answers, the count is the number of contacts already kept.
  selectCount_ = static_cast<std::int64_t>(allSelectPeoples_.size());
  titleCommit();
}

void JDPhonesController::viewWillAppear() {
  tfSearch.placeholder = localized("addressbk_input");
  lbTitle.text = localized("addressbk_label_title3");
  titleCommit();
  Analytics::shared().beginLogPageView(kPage);
}

void JDPhonesController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void JDPhonesController::requestFinished(HttpServiceRequest& request) {
  // An answer for any request other than the current one is ignored.
  if (!request_.is(request)) return;
  dispatch([&] {
    request_.detach();
    waitView_->hideWaitView();
    queryModel_.jsonToModel(request.responseString());
    // On a failed answer the list stays empty and only a notice is shown.
    if (!queryModel_.succeeded()) {
      showNoticeWithKey(localizationKey("cloud_note3"));
      return;
    }
    selectPeoples_ = CloudContactsManager::changeContactsModel(queryModel_.rpContactDatas, selectType);
    list_.setLetterDatas(CloudContactsManager::sortDatas(selectPeoples_));
    allDatasCount_ = static_cast<std::int32_t>(selectPeoples_.size());
    setTheDatas();
  });
}

void JDPhonesController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    request_.detach();
    waitView_->hideWaitView();
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

// Marks the gateway's contacts that are kept, and drops kept contacts it no longer has.
void JDPhonesController::setTheDatas() {
  // Example: kept contacts A and B against gateway rows A and C. A's row is marked and kept A
  // takes the gateway's phone; B is dropped. selectCount_ becomes 1, and select-all stays off
  // because 1 differs from 2.
  PersonList stillKept;
  for (const auto& kept : allSelectPeoples_) {
    bool found = false;
    for (const auto& person : selectPeoples_) {
      if (person->userId != kept->userId) continue;
      person->rowSelected = true;
      kept->phone = person->phone;
      found = true;
    }
    if (found) stillKept.push_back(kept);
  }
  allSelectPeoples_ = std::move(stillKept);
  // The count follows the marks, so the commit title and select-all agree with the rows.
  selectCount_ = std::count_if(selectPeoples_.begin(), selectPeoples_.end(),
                               [](const PersonInfosPtr& person) { return person->rowSelected; });
  // The select-all button shows as on only when every fetched row is marked.
  btSelectAll.selected = allDatasCount_ == selectCount_;
  titleCommit();
}

// With 3 selected, the commit title is the commit text formatted with 3. With none, it falls back
// to the other_syn text.
void JDPhonesController::titleCommit() {
  btCommit.title =
      selectCount_ != 0 ? formatText(localized("addressbk_btn_commit"), selectCount_) : localized("other_syn");
}

int JDPhonesController::numberOfSections(const TableView&) const { return list_.numberOfSections(); }

int JDPhonesController::numberOfRows(const TableView&, int section) const { return list_.numberOfRows(section); }

std::string JDPhonesController::rowKey(const TableView&, int section, int row) const {
  return list_.rowKey(section, row);
}

Record JDPhonesController::rowContent(const TableView&, int section, int row) const {
  PersonInfosPtr person = list_.entry(section, row);
  if (!person) return Record::object();
  // maValues may hold fewer than four values; each missing one shows as an empty string.
  auto value = [&](std::size_t i) { return i < person->maValues.size() ? person->maValues[i] : std::string(); };
  return Record{{"name", ContactSections::displayName(*person)},
                {"italic", ContactSections::isNoName(*person)},
                {"phone", value(0)},
                {"lbText1", value(1)},
                {"lbText2", value(2)},
                {"lbText3", value(3)},
                {"selected", person->rowSelected},
                {"imageName", person->rowSelected ? kSelectedImage : kUnselectedImage}};
}

double JDPhonesController::rowHeight(const TableView&, int section, int row) const {
  PersonInfosPtr person = list_.entry(section, row);
  // The height grows with intLbCount clamped to 0..4. A count of 2 gives 29 + 42 = 71, a count of
  // 7 gives 29 + 84 = 113, and a missing row gives 29.
  return kRowBase + kRowPerValue * (person ? std::clamp(person->intLbCount, 0, 4) : 0);
}

std::string JDPhonesController::titleForSection(const TableView&, int section) const {
  return list_.titleForSection(section);
}

std::vector<std::string> JDPhonesController::sectionIndexTitles(const TableView&) const {
  return list_.sectionIndexTitles();
}

int JDPhonesController::sectionForSectionIndexTitle(const TableView&, const std::string&, int index) const {
  return list_.sectionForSectionIndexTitle(index);
}

void JDPhonesController::didSelectRow(TableView&, int section, int row) {
  PersonInfosPtr person = list_.entry(section, row);
  if (!person) return;
  // Unmarking removes only the first kept entry with the same userId. Marking appends the row's
  // own person object.
  if (person->rowSelected) {
    person->rowSelected = false;
    --selectCount_;
    auto same = std::find_if(allSelectPeoples_.begin(), allSelectPeoples_.end(),
                             [&](const PersonInfosPtr& kept) { return kept->userId == person->userId; });
    if (same != allSelectPeoples_.end()) allSelectPeoples_.erase(same);
  } else {
    person->rowSelected = true;
    ++selectCount_;
    allSelectPeoples_.push_back(person);
  }
  titleCommit();
  btSelectAll.selected = allDatasCount_ == selectCount_;
}

void JDPhonesController::selectAll() {
  // Select-all is ignored while search results are shown, so it never acts on a filtered subset.
  if (list_.isSearchResult()) return;
  allSelectPeoples_.clear();
  // The button's current state sets the direction: off selects every row, on clears them all. The
  // kept list is rebuilt from scratch either way.
  const bool select = !btSelectAll.selected;
  for (const auto& person : list_.all()) {
    person->rowSelected = select;
    if (select) allSelectPeoples_.push_back(person);
  }
  btSelectAll.selected = select;
  selectCount_ = static_cast<std::int64_t>(allSelectPeoples_.size());
  titleCommit();
}

// The select-all button is hidden whenever list_.search returns true.
void JDPhonesController::searchFieldValueChange() { btSelectAll.hidden = list_.search(tfSearch.text); }

void JDPhonesController::finishSelect() {
  // saved_ lets the commit run once; any later tap does nothing.
  if (saved_) return;
  if (allSelectPeoples_.empty()) {
    showNoticeWithKey(localizationKey("addressbk_note4"));
    return;
  }
  // The row marks are cleared before the kept people are handed to the store.
  for (const auto& person : allSelectPeoples_) person->rowSelected = false;
  CloudContactsManager& store = CloudContactsManager::shareStance();
  if (selectType == 1) {
    store.saveAccountContactsWith(allSelectPeoples_, strAccount);
  } else {
    store.saveCodeContactsWith(allSelectPeoples_, strCode);
  }
  saved_ = true;
  // The marks are gone with the save, so the count goes too.
  selectCount_ = 0;
  btSelectAll.selected = false;
  titleCommit();
  // The screen pops only after the notice is dismissed, in a dispatched step.
  showNoticeWithKey(localizationKey("addressbk_note5"),
                    whileAlive([this](AlertView&, int) { dispatch([this] { back(); }); }));
}

void JDPhonesController::back() {
  // The pending request is detached and the wait view hidden before the pop. waitView_ stays null
  // until viewDidLoad has run.
  request_.detach();
  if (waitView_) waitView_->hideWaitView();
  if (navigationController() != nullptr) navigationController()->pop(Transition::reveal(0.5));
}

}  // namespace dialbridge
