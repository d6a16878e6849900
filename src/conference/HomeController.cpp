/*
 * Runs the home screen: two lists of stored meeting codes from the shared code manager, join on
 * page 0 and create on page 1, each with its own selected row, plus the menus that act on the
 * selection. Entering goes through entry_. A join code dials in; a create code is first checked as
 * a chairperson, then offers call-back, dial-in or live control. The entry's outcomes come back
 * through the delegate methods at the end of the file. Notifications for app activation, call
 * changes and language changes are registered in viewDidLoad and removed in the destructor, their
 * callbacks wrapped in whileAlive and dispatch.
 */
#include "conference/HomeController.h"

#include <charconv>
#include <cmath>

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "booking/CreateMCodeController.h"
#include "booking/SetViewController.h"
#include "conference/LoginController.h"
#include "conference/MeetingController.h"
#include "contacts/PersonalAddressBook.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/PhoneSetModel.h"
#include "platform/Analytics.h"
#include "platform/MainLoop.h"
#include "platform/SettingsStore.h"
#include "platform/Telephony.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "screens/verification/VenderViewController.h"
#include "unity/InputProtect.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

constexpr char kPageHome[] = "首页";
constexpr char kPageChairMenu[] = "会议召集页面";
constexpr char kMarkSelected[] = "phoneSelectH.png";
constexpr char kMarkNormal[] = "phoneSelectN.png";
constexpr double kRowHeight = 50;
// A verification sent longer ago than this many seconds is not resumed; resumePendingVerification
// marks it done instead.
constexpr double kVerifyLifetime = 299;  // seconds a sent verification code stays pending

// Whole seconds of a "VERIFY_TIME" text ("1700000000.123456"); 0 when it is not a number.
double wholeSeconds(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // A parse failure or a non-finite value gives 0 rather than an error; a valid number loses its
  // fraction.
  return error == std::errc() && std::isfinite(value) ? std::floor(value) : 0;
}

}  // namespace

// Outlets and actions are published by name for the layout to bind. The tabs carry kTabJoin and
// kTabCreate as tags, which changeCodeType maps back to pages 0 and 1.
HomeController::HomeController() {
  publish("lbTitle", lbTitle);
  publish("btnJoin", btnJoin);
  publish("btnCreate", btnCreate);
  publish("btnAdd", btnAdd);
  publish("btnLogin", btnLogin);
  publish("btnSet", btnSet);
  publish("btnEnter", btnEnter);
  publish("btnInCall", btnInCall);
  publish("vPages", vPages);
  publish("ivJoinEmpty", ivJoinEmpty);
  publish("ivCreateEmpty", ivCreateEmpty);
  publish("vIntroduce", vIntroduce);
  publish("ivIntroduce0", ivIntroduce0);
  publish("ivIntroduce1", ivIntroduce1);
  publishTable("tbJoin", tbJoin, this);
  publishTable("tbCreate", tbCreate, this);

  publishAction("changeCodeType:", [this](int tag) { changeCodeType(tag); });
  publishAction("scrollViewDidEndDecelerating:", [this](int page) {
    // Any page number other than 0 or 1 is ignored.
    if (page == 0 || page == 1) showPage(page);
  });
  publishAction("createMeeting:", [this] { createMeeting(); });
  publishAction("selectCode:", [this](int row) { selectCode(row); });
  publishAction("createMeetingCode:", [this] { createMeetingCode(); });
  publishAction("login:", [this] { login(); });
  publishAction("openSet:", [this] { openSet(); });
  publishAction("hideIntroduce:", [this] { hideIntroduce(); });
  publishAction("returnToCall:", [this] { returnToCall(); });

  btnJoin.tag = kTabJoin;
  btnCreate.tag = kTabCreate;
  ivJoinEmpty.imageName = "home_empty.png";
  ivCreateEmpty.imageName = "home_empty.png";
  // Both start hidden; showIntroduce and updateCallBar decide later whether they appear.
  vIntroduce.hidden = true;
  btnInCall.hidden = true;
}

HomeController::~HomeController() {
  // An id of 0 means that observer was never registered, for instance when the view never loaded.
  if (activeObserver_ != 0) NotificationCenter::defaultCenter().remove(activeObserver_);
  if (callsObserver_ != 0) NotificationCenter::defaultCenter().remove(callsObserver_);
  if (languageObserver_ != 0) NotificationCenter::defaultCenter().remove(languageObserver_);
  if (waitView_) waitView_->hideWaitView();
}

void HomeController::setScreenHeight(double points) {
  screenHeight_ = points;
  // Table heights depend on the screen height, so they are rebuilt at once when the view exists;
  // otherwise viewDidLoad builds them.
  if (isViewLoaded()) setTheTableViewDatas();
  changed();
}

// --- lifecycle ---------------------------------------------------------------------------

void HomeController::viewDidLoad() {
  // The tables and data source methods read the lists through this pointer. Until it is set, they
  // report no rows and buildTable does nothing.
  mCManager_ = &MCodeManager::shareStance();
  codeType_ = 0;
  joinSelect_ = 0;
  createSelect_ = 0;
  showPage(0);
  setTheTableViewDatas();

  // Its title is localized again in updateViews when the language changes.
  waitView_ = UIWaitView::make(localized("other_vender"));

  // Later screens find the address book ready.
  PersonalAddressBook::loadInBackground();

  // May post, for a later turn of the main loop, a push of the verification screen.
  resumePendingVerification();

  activeObserver_ = NotificationCenter::defaultCenter().observe(
      service::kNotiAppBecomeActive, whileAlive([this] { dispatch([this] { appBecomeActive(); }); }));
  callsObserver_ = NotificationCenter::defaultCenter().observe(
      Telephony::kCallsChangedNotification, whileAlive([this] { dispatch([this] { updateCallBar(); }); }));
  // A call already running at load shows the bar without waiting for a change notification.
  updateCallBar();
  languageObserver_ = NotificationCenter::defaultCenter().observe(service::kNotiLanguageChanged, whileAlive([this] {
                                                                    dispatch([this] {
                                                                      updateViews();
                                                                      showIntroduceImages();
                                                                    });
                                                                  }));

  showIntroduce();
}

void HomeController::viewWillAppear() {
  Analytics::shared().beginLogPageView(kPageHome);
  // When the manager reports an update, only the shown list's selection goes back to row 0 and the
  // flag is cleared. The other list keeps its index, which buildTable and selectedRecord
  // bounds-check.
  if (mCManager_->isUpdated()) {
    auto& codes = shownCodes();
    int& select = selectIndex(codeType_);
    // A negative index is read as 0, so the first code loses its mark. An index past the end
    // clears nothing.
    std::size_t old = select < 0 ? 0 : static_cast<std::size_t>(select);
    if (old < codes.size()) codes[old]->isSelected = false;
    select = 0;
    mCManager_->setIsUpdated(false);
  }
  updateViews();
  setTheTableViewDatas();
  updateCallBar();
}

void HomeController::viewWillDisappear() { Analytics::shared().endLogPageView(kPageHome); }

void HomeController::updateViews() {
  lbTitle.text = localized("home_label");
  btnJoin.title = localized("home_btn_join");
  btnCreate.title = localized("home_btn_create");
  btnAdd.title = localized("home_btn_add");
  btnLogin.title = localized("home_btn_login");
  btnEnter.title = localized("home_note3");
  btnInCall.title = localized("home_btn_incall");
  if (waitView_) waitView_->setTitleText(localized("other_vender"));
}

void HomeController::showIntroduceImages() {
  bool english = LocalizationManager::shareManager().language() == "en";
  ivIntroduce0.imageName = english ? "introduce_home0_en.png" : "introduce_home0.png";
  ivIntroduce1.imageName = english ? "introduce_home2_en.png" : "introduce_home2.png";
}

void HomeController::showIntroduce() {
  showIntroduceImages();
  SettingsStore& store = SettingsStore::standard();
  // A missing key shows the introduction and stores a value, so it appears only the first time.
  if (!store.get(settings::kIntroduceHome)) {
    vIntroduce.hidden = false;
    store.set(settings::kIntroduceHome, "YES");
  } else {
    vIntroduce.hidden = true;
  }
}

void HomeController::resumePendingVerification() {
  SettingsStore& store = SettingsStore::standard();
  if (store.get(settings::kVerifyIn) != "YES") return;
  double now = MainLoop::main().now();  // as it is: rounding it down kept a code up to a second longer
  double sent = wholeSeconds(store.get(settings::kVerifyTime).value_or(""));
  // The sent time is rounded down: a code sent at 1000.7 counts as sent at 1000, so at 1299.5 it
  // is 299.5 seconds old and is dropped.
  if (now - sent > kVerifyLifetime) {
    store.set(settings::kVerifyIn, "NO");
    return;
  }
  auto model = std::make_shared<PhoneSetModel>();
  model->telephone = store.get(settings::kVerifyPhone);
  model->respSerialId = store.get(settings::kVerifySerialId);
  // Pushed once this screen is on screen: it is still loading as the root here.
  MainLoop::main().post(whileAlive([this, model] {
    // With no navigation controller by then, nothing is pushed and kVerifyIn stays set.
    if (navigationController() == nullptr) return;
    dispatch([this, model] {
      auto vender = std::make_shared<VenderViewController>();
      vender->phoneModel = model;
      vender->viewType = 1;
      navigationController()->push(vender);
    });
  }));
}

// --- tables ------------------------------------------------------------------------------

void HomeController::setTheTableViewDatas() {
  // Both lists are built, not only the shown one, so switching tabs finds the other list ready.
  if (mCManager_ == nullptr) return;
  buildTable(0);
  buildTable(1);
}

void HomeController::buildTable(int codeType) {
  auto& codes = mCManager_->codes(codeType);
  TableView& table = codeType == 0 ? tbJoin : tbCreate;
  ImageView& placeholder = codeType == 0 ? ivJoinEmpty : ivCreateEmpty;
  if (codes.empty()) {
    table.hidden = true;
    placeholder.hidden = false;
    return;
  }
  placeholder.hidden = true;
  int select = selectIndex(codeType);
  // This only sets the mark; clearing the old mark is left to selectCode, viewWillAppear and
  // deleteConfirmed.
  if (select >= 0 && select < static_cast<int>(codes.size())) codes[select]->isSelected = true;
  // Screens taller than 481 points fit six whole rows, others five. Up to that many codes, the
  // table is exactly rows × 50 points high and does not scroll. Beyond that, the height is fixed:
  // seven codes on a tall screen give a 315-point scrolling table.
  const bool tall = screenHeight_ > 481;
  const int wholeRows = tall ? 6 : 5;
  const int rows = static_cast<int>(codes.size());
  if (rows <= wholeRows) {
    table.height = rows * kRowHeight;
    table.scrollEnabled = false;
  } else {
    table.height = tall ? 315 : 265;
    table.scrollEnabled = true;
  }
  table.hidden = false;
}

int HomeController::numberOfRows(const TableView& table, int) const {
  if (mCManager_ == nullptr) return 0;
  // The table is identified by address: tbJoin shows list 0 and any other table shows list 1.
  return static_cast<int>(mCManager_->codes(&table == &tbJoin ? 0 : 1).size());
}

Record HomeController::rowContent(const TableView& table, int, int row) const {
  if (mCManager_ == nullptr) return Record::object();
  const auto& codes = mCManager_->codes(&table == &tbJoin ? 0 : 1);
  // A row out of range gets an empty object rather than an out-of-bounds read, as does any call
  // before viewDidLoad.
  if (row < 0 || row >= static_cast<int>(codes.size())) return Record::object();
  const MCodeModel& code = *codes[static_cast<std::size_t>(row)];
  return Record{{"text", code.mCode},
                {"selected", code.isSelected},
                {"imageName", code.isSelected ? kMarkSelected : kMarkNormal},
                {"row", row}};
}

std::string HomeController::rowKey(const TableView& table, int, int row) const {
  if (mCManager_ == nullptr) return {};
  const auto& codes = mCManager_->codes(&table == &tbJoin ? 0 : 1);
  // The key is the code text itself; a row out of range gets an empty key.
  return row >= 0 && row < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(row)]->mCode : std::string();
}

double HomeController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void HomeController::didSelectRow(TableView& table, int, int row) {
  // Only the list on the page shown takes taps.
  if ((&table == &tbJoin ? 0 : 1) != codeType_) return;
  if (row < 0 || row >= static_cast<int>(shownCodes().size())) return;
  // Selecting first means that choosing enter from the menu acts on the tapped code.
  selectCode(row);
  showCodeMenu(row);
}

// --- actions -----------------------------------------------------------------------------

void HomeController::changeCodeType(int tag) {
  if (tag == kTabJoin) showPage(0);
  if (tag == kTabCreate) showPage(1);
}

void HomeController::showPage(int page) {
  vPages.tag = page;
  btnJoin.selected = page == 0;
  btnCreate.selected = page == 1;
  // The tables are rebuilt only on a real page change; a repeated tab tap only updates the button
  // states.
  if (page != codeType_) {
    codeType_ = page;
    setTheTableViewDatas();
  }
}

std::shared_ptr<MCodeModel> HomeController::selectedRecord(int codeType) {
  auto& codes = mCManager_->codes(codeType);
  if (codes.empty()) return nullptr;
  int select = selectIndex(codeType);
  // A selection index outside the list falls back to the first code.
  if (select < 0 || select >= static_cast<int>(codes.size())) select = 0;
  return codes[static_cast<std::size_t>(select)];
}

void HomeController::createMeeting() {
  auto record = selectedRecord(codeType_);
  if (!record) {
    showNoticeWithKey(localizationKey("home_note0"));
    return;
  }
  // A code without a password asks for one. The prompt looks up the selected record again when it
  // is answered, rather than keeping this one.
  if (record->getThePassword().empty()) {
    showPasswordPrompt();
    return;
  }
  continueEntry(record);
}

void HomeController::continueEntry(const std::shared_ptr<MCodeModel>& record) {
  if (codeType_ == 0) {
    // A join code dials in at once with the stored mPassword. A create code goes through the
    // chairperson check, and its confirmation brings up showChairpersonMenu.
    entry_.dialIn(record->mCode, record->mPassword, false);
  } else {
    entry_.checkChairperson(record->mCode, record->getThePassword());
  }
}

void HomeController::showPasswordPrompt() {
  auto alert = AlertView::make(localized("other_notice"), localized("home_note2"), localized("other_cancel"),
                               {localized("other_confirm")}, whileAlive([this](AlertView& prompt, int index) {
                                 // Index 1 is the confirm button; cancel does nothing.
                                 if (index != 1) return;
                                 auto record = selectedRecord(codeType_);
                                 if (!record) {
                                   showNoticeWithKey(localizationKey("home_note0"));
                                   return;
                                 }
                                 // In memory only; the next save of this list writes it.
                                 record->setThePassword(prompt.textField().text);
                                 continueEntry(record);
                                 changed();
                               }));
  alert->setTag(kAlertPassword);
  alert->setStyle(AlertView::Style::SecureTextInput);
  alert->textField().tag = kPasswordField;
  alert->textField().placeholder = localized("login_input_pw");
  alert->show();
}

void HomeController::selectCode(int row) {
  auto& codes = shownCodes();
  if (row < 0 || row >= static_cast<int>(codes.size())) return;
  int& select = selectIndex(codeType_);
  // The old mark is cleared only while the old index still lies inside the list; a stale index
  // after the list shrank is skipped.
  if (select >= 0 && select < static_cast<int>(codes.size())) codes[select]->isSelected = false;
  select = row;
  codes[row]->isSelected = true;
}

void HomeController::createMeetingCode() {
  Analytics::shared().event(events::kAddMeetingNum);
  if (navigationController() == nullptr) return;
  auto create = std::make_shared<CreateMCodeController>();
  // The add screen receives the list type of the page shown now.
  create->codeType = codeType_;
  create->operType = 0;
  navigationController()->push(create);
}

void HomeController::login() {
  if (navigationController() == nullptr) return;
  navigationController()->push(std::make_shared<LoginController>());
}

void HomeController::openSet() {
  if (navigationController() == nullptr) return;
  navigationController()->push(std::make_shared<SetViewController>());
}

void HomeController::hideIntroduce() { vIntroduce.hidden = true; }

void HomeController::returnToCall() { Telephony::shared().showCurrentCall(); }

void HomeController::updateCallBar() {
  // Back in the app with the call going on: the way back to it, and a reminder that the phone
  // is busy (a call-back cannot reach it now).
  const auto calls = Telephony::shared().currentCalls();
  // Only the first current call is looked at, and the bar shows only while that call is connected.
  btnInCall.hidden = calls.empty() || calls.front().callState != CallState::Connected;
}

// --- entering a conference -----------------------------------------------------------------

void HomeController::showChairpersonMenu() {
  Analytics::shared().beginLogPageView(kPageChairMenu);
  // The choice is wrapped in whileAlive before the sheet captures it. Answering after this screen
  // is gone then does nothing beyond ending the page-view log.
  auto chose = whileAlive([this](int index) { chairpersonChose(index); });
  auto sheet = ActionSheet::make(localized("home_note8"),
                                 {localized("home_note9"), localized("home_note10"), localized("home_note11")},
                                 localized("other_cancel"), [chose](ActionSheet&, int index) {
                                   Analytics::shared().endLogPageView(kPageChairMenu);
                                   chose(index);
                                 });
  sheet->setTag(kMenuChairperson);
  sheet->show();
}

void HomeController::chairpersonChose(int index) {
  // Chairperson actions always use the create list's selection, type 1, whichever page is shown
  // now.
  auto record = selectedRecord(1);
  if (!record) return;
  switch (index) {
    case 0:  // call-back
      entry_.callBack(record->mCode);
      break;
    case 1:  // dial-in
      // true marks a chairperson dial-in, so a successful announce arms the live-control offer for
      // the return to the app.
      entry_.dialIn(record->mCode, record->mPassword, true);
      break;
    case 2:  // live control
      openTheMeetingControl(record->mCode);
      break;
    default:  // cancel
      break;
  }
}

void HomeController::openTheMeetingControl(const std::string& code) {
  if (navigationController() == nullptr) return;
  auto control = std::make_shared<MeetingController>();
  control->strCode = code;
  navigationController()->push(control);
}

// --- per-code menu and delete ----------------------------------------------------------------

void HomeController::showCodeMenu(int row) {
  // The only caller, didSelectRow, has already checked row against the shown list.
  const std::string code = shownCodes()[static_cast<std::size_t>(row)]->mCode;
  auto sheet = ActionSheet::make(formatText(localized("home_note4"), {code}),
                                 {localized("home_note3"), localized("other_edit"), localized("other_del")},
                                 localized("other_cancel"),
                                 whileAlive([this, row](ActionSheet&, int index) { codeMenuChose(row, index); }));
  // The sheet is tagged with the row, and the callback captures the same row.
  sheet->setTag(row);
  sheet->show();
}

void HomeController::codeMenuChose(int row, int index) {
  switch (index) {
    case 0:
      // Enter acts on the selection, which didSelectRow has already moved to this row.
      createMeeting();
      break;
    case 1: {
      if (navigationController() == nullptr) return;
      auto edit = std::make_shared<CreateMCodeController>();
      edit->codeType = codeType_;
      edit->operType = 1;
      // operType 1 with the row index, against the list type shown now.
      edit->index = row;
      navigationController()->push(edit);
      break;
    }
    case 2: {
      auto& codes = shownCodes();
      if (row < 0 || row >= static_cast<int>(codes.size())) return;
      // The record is held weakly next to its row and type. The confirmation can then find it by
      // identity even if the list changed meanwhile, and skip it if it was removed.
      currentDeleteTag_ = row;
      currentDelete_ = codes[static_cast<std::size_t>(row)];
      currentDeleteType_ = codeType_;
      auto alert = AlertView::make(localized("other_notice"), localized("home_note5"), localized("other_cancel"),
                                   {localized("other_confirm")}, whileAlive([this](AlertView&, int answer) {
                                     if (answer == 1) deleteConfirmed();
                                   }));
      alert->setTag(kAlertDelete);
      alert->show();
      break;
    }
    default:
      break;
  }
}

void HomeController::deleteConfirmed() {
  // Deletes the code the menu was opened for, wherever it stands now; nothing when it is gone.
  auto record = currentDelete_.lock();
  currentDelete_.reset();
  if (!record) return;
  // The list type recorded when the menu opened is used, not the page shown now.
  auto& codes = mCManager_->codes(currentDeleteType_);
  int index = -1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Pointers are compared, not code texts, so another entry with the same code is never deleted
    // in its place.
    if (codes[i] == record) index = static_cast<int>(i);
  }
  if (index < 0) return;
  mCManager_->deleteMeetingCode(index, currentDeleteType_);

  // The selection is recovered from the marks rather than the old index. If the deleted code was
  // the selected one, the first remaining code becomes selected; an empty list leaves -1.
  int select = -1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i]->isSelected) select = static_cast<int>(i);
  }
  if (select < 0 && !codes.empty()) {
    codes[0]->isSelected = true;
    select = 0;
  }
  selectIndex(currentDeleteType_) = select;
  setTheTableViewDatas();
}

// --- back from the call -------------------------------------------------------------------

void HomeController::appBecomeActive() {
  // The call bar is refreshed first; the entry may then probe and later offer live control.
  updateCallBar();
  entry_.appBecameActive();
}

// --- the entry's outcomes ------------------------------------------------------------------

void HomeController::entryWaitChanged(bool waiting) {
  // Every outcome below reaches views and alerts only through dispatch.
  dispatch([&] { waiting ? waitView_->showWaitView() : waitView_->hideWaitView(); });
}

void HomeController::entryFailed(const char* messageKey) {
  dispatch([&] { showNoticeWithKey(messageKey); });
}

void HomeController::entryConfirmedChairperson() {
  dispatch([&] { showChairpersonMenu(); });
}

void HomeController::entryCallBackPlaced() {
  dispatch([&] { showNoticeWithKey(localizationKey("home_note13"))->setTag(kAlertCallBack); });
}

void HomeController::entryOffersControl() {
  dispatch([&] {
    auto alert = AlertView::make(localized("other_notice"), localized("home_note14"), localized("other_cancel"),
                                 {localized("other_enter")}, whileAlive([this](AlertView&, int index) {
                                   if (index != 1) return;
                                   // Accepting disarms the entry and opens control for the create
                                   // list's selected code. With that list empty, nothing opens.
                                   entry_.setRequestControl(false);
                                   if (auto record = selectedRecord(1)) openTheMeetingControl(record->mCode);
                                 }));
    alert->setTag(kAlertOpenControl);
    alert->show();
  });
}

}  // namespace dialbridge
