/*
 * Runs the host login screen: an account and password form, a drop-down list of the accounts
 * MAccountManager remembers, and one login exchange with the gateway whose success opens the
 * meeting list. viewDidLoad must run before viewWillAppear, because it sets the account manager
 * and wait view that the later calls use. The table callbacks check for a missing manager, since
 * they may be asked for rows earlier. The drop-down's open state changes only after a delay, so
 * isShowView_ lags behind the table's height.
 */
#include "conference/LoginController.h"

#include <algorithm>

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "conference/MAccountManager.h"
#include "conference/MeetListController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// The page name under which Analytics logs this screen's view time.
constexpr char kPageLogin[] = "登录页面";
// The rpLoginType value that marks an account login. Any other successful type is refused.
constexpr char kAccountLogin[] = "account";
constexpr char kMarkOn[] = "phoneSelectH.png";
constexpr char kMarkOff[] = "phoneSelectN.png";
constexpr char kArrowOpen[] = "row_top.png";
constexpr char kArrowClosed[] = "row_bottom.png";

}  // namespace

LoginController::LoginController() {
  publish("lbTitle", lbTitle);
  publish("lbNotice", lbNotice);
  publish("tfUser", tfUser);
  publish("tfPassword", tfPassword);
  publish("btClear", btClear);
  publish("btShow", btShow);
  publish("btRemember", btRemember);
  publish("btLogin", btLogin);
  publishTable("tbAccountView", tbAccountView, this);

  publishAction("login:", [this] { login(); });
  publishAction("back:", [this] { back(); });
  publishAction("showAccountView:", [this] { showAccountView(); });
  publishAction("hideAccountView:", [this] { hideAccountView(); });
  publishAction("clearInput:", [this] { clearInput(); });
  publishAction("valueChange:", [this] { valueChange(); });
  publishAction("savePassword:", [this] { savePassword(); });

  // Ties every edit of the account field to valueChange, so the clear button follows the text.
  tfUser.editingChangedAction = "valueChange:";
  tfPassword.secure = true;
  btClear.hidden = true;
  btShow.imageName = kArrowClosed;
  btRemember.tag = kRememberMarkTag;
  btRemember.imageName = kMarkOff;
  tbAccountView.hidden = true;
  // The list starts closed: hidden, and with no height.
  tbAccountView.height = 0;
}

LoginController::~LoginController() {
  // The screen may go away while a login is in flight, so the spinner is hidden here as well.
  if (waitView_) waitView_->hideWaitView();
}

void LoginController::viewDidLoad() {
  accountManager_ = &MAccountManager::shareStance();
  waitView_ = UIWaitView::make(localized("login_note0"));
}

void LoginController::viewWillAppear() {
  Analytics::shared().beginLogPageView(kPageLogin);
  auto accounts = accountManager_->mAccounts();
  // Only the first remembered account fills the form, and the remember mark is set only when it
  // has a stored password.
  if (!accounts.empty()) {
    tfUser.text = accounts.front().strAccount;
    tfPassword.text = accounts.front().strPassword;
    if (!accounts.front().strPassword.empty()) {
      isSavePassword_ = true;
      showRememberMark();
    }
  }
  btClear.hidden = tfUser.text.empty();

  lbNotice.text = localized("login_label_notice");
  lbTitle.text = localized("home_btn_login");
  btLogin.title = localized("home_btn_login");
  btRemember.title = localized("login_btn_remember");
  tfPassword.placeholder = localized("login_input_pw");
  tfUser.placeholder = localized("login_input_account");
}

void LoginController::viewWillDisappear() { Analytics::shared().endLogPageView(kPageLogin); }

// --- remembered accounts ------------------------------------------------------------------------

int LoginController::numberOfRows(const TableView&, int) const {
  return accountManager_ ? static_cast<int>(accountManager_->count()) : 0;
}

Record LoginController::rowContent(const TableView&, int, int row) const {
  if (accountManager_ == nullptr) return Record{{"text", ""}};
  auto accounts = accountManager_->mAccounts();
  // Out-of-range rows give an empty text rather than reading past the copy.
  if (row < 0 || row >= static_cast<int>(accounts.size())) return Record{{"text", ""}};
  return Record{{"text", accounts[static_cast<std::size_t>(row)].strAccount}};
}

double LoginController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void LoginController::didSelectRow(TableView&, int, int row) {
  if (accountManager_ == nullptr) return;
  auto accounts = accountManager_->mAccounts();
  if (row < 0 || row >= static_cast<int>(accounts.size())) return;
  hideAccountView();
  tfUser.text = accounts[static_cast<std::size_t>(row)].strAccount;
  tfPassword.text = accounts[static_cast<std::size_t>(row)].strPassword;
  btClear.hidden = tfUser.text.empty();
}

bool LoginController::canDeleteRow(const TableView&, int, int) const { return true; }

void LoginController::deleteRow(TableView&, int, int row) {
  if (accountManager_ == nullptr) return;
  accountManager_->deleteAccount(row);
  // A height of 0 also covers a list that is still closing, so a delete during that delay does not
  // resize it open again.
  if (tbAccountView.height <= 0) return;  // closed, or closing
  if (accountManager_->count() == 0) {
    hideAccountView();
  } else {
    sizeAccountView();
  }
}

void LoginController::sizeAccountView() {
  // As tall as its rows, so it covers no more of the form than it needs.
  const int rows = accountManager_ ? static_cast<int>(accountManager_->count()) : 0;
  tbAccountView.height = std::min(rows, kDropDownRows) * kRowHeight;
  // Scrolling is needed only when there are more rows than kDropDownRows, which the height is
  // capped at.
  tbAccountView.scrollEnabled = rows > kDropDownRows;
}

void LoginController::showAccountView() {
  // Ends editing so the keyboard does not cover the list.
  endEditing();
  // The show button toggles. isShowView_ turns true only after the delay, so a second tap during
  // opening sizes the list again instead of closing it.
  if (isShowView_) {
    hideAccountView();
    return;
  }
  tbAccountView.hidden = false;
  sizeAccountView();
  after(kDropDownSeconds, [this] {
    isShowView_ = true;
    btShow.imageName = kArrowOpen;
  });
}

void LoginController::hideAccountView() {
  // The height drops at once. Hiding the table and switching the arrow wait for the same delay as
  // opening.
  tbAccountView.height = 0;
  after(kDropDownSeconds, [this] {
    isShowView_ = false;
    tbAccountView.hidden = true;
    btShow.imageName = kArrowClosed;
  });
}

// --- the form -----------------------------------------------------------------------------

void LoginController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

void LoginController::clearInput() {
  tfUser.text.clear();
  tfPassword.text.clear();
  btClear.hidden = true;
}

void LoginController::valueChange() { btClear.hidden = tfUser.text.empty(); }

void LoginController::savePassword() {
  isSavePassword_ = !isSavePassword_;
  showRememberMark();
}

void LoginController::showRememberMark() {
  btRemember.imageName = isSavePassword_ ? kMarkOn : kMarkOff;
  btRemember.selected = isSavePassword_;
}

void LoginController::login() {
  // A second tap while a login is pending is ignored.
  if (request_.busy()) return;
  if (tfUser.text.empty()) {
    showNoticeWithKey(localizationKey("login_note1"));
    return;
  }
  if (tfPassword.text.empty()) {
    showNoticeWithKey(localizationKey("login_note2"));
    return;
  }
  Analytics::shared().event(events::kLogin);
  // The values sent are kept apart from the fields, so edits made while waiting do not change what
  // is passed on to the meeting list.
  sentAccount_ = tfUser.text;
  sentPassword_ = tfPassword.text;
  // The language sent is always "zh_CN", whatever the app's current language.
  loginModel_.language = "zh_CN";
  loginModel_.loginId = sentAccount_;
  loginModel_.password = sentPassword_;
  // No tag: the screen has one exchange. The handle lets it detach when it goes away.
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), loginModel_.modelToJson(), this, 0));
  waitView_->showWaitView();
}

void LoginController::requestFinished(HttpServiceRequest& request) {
  // Responses to anything but the current request handle are ignored.
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    loginModel_.jsonToModel(request.responseString());
    // Three outcomes: a failed reply, an account login that opens the list, and a successful login
    // of another type that is refused with its own notice.
    if (!loginModel_.succeeded()) {
      showNoticeWithKey(localizationKey("login_note4"));
    } else if (loginModel_.rpLoginType == kAccountLogin) {
      openMeetList(sentAccount_, isSavePassword_, sentPassword_);
    } else {
      showNoticeWithKey(localizationKey("login_note3"));
    }
  });
}

void LoginController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    // Any transport failure gets the same generic notice, and the form keeps its text for another
    // try.
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

void LoginController::openMeetList(const std::string& account, bool savePassword, const std::string& password) {
  // The list remembers the account when it loads.
  if (navigationController() == nullptr) return;
  // The saved password flag and the password go to the list as entered, for it to store.
  auto list = std::make_shared<MeetListController>();
  list->strAccount = account;
  list->isSavePassword = savePassword;
  list->strpwd = password;
  navigationController()->push(list);
}

}  // namespace dialbridge
