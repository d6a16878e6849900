/*
 * Runs the cloud contacts menu screen. The constructor publishes the outlets and actions by name,
 * viewDidLoad picks the button images and makes the wait view, and the appear/disappear pair
 * brackets one analytics page view. The oper action pushes a JDPhonesController carrying the same
 * selectType, account and code. The update action loads the kept list, sends one contacts query to
 * the gateway and shows the wait view until requestFinished or requestFailed hides it. A good
 * answer is converted and merged into the kept list, which only updates contacts already kept.
 */
#include "contacts/CloudOperController.h"

#include "app/LocalizationManager.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/JDPhonesController.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "同步通讯录页面";

}  // namespace

CloudOperController::CloudOperController() {
  publish("lbTitle", lbTitle);
  publish("btOper", btOper);
  publish("btUpdate", btUpdate);
  publishAction("operContacts:", [this] { operContacts(); });
  publishAction("updateTheContacts:", [this] { updateTheContacts(); });
  publishAction("back:", [this] { back(); });
  // The header's tag constants, 200 and 201, are what tell the two buttons apart.
  btOper.tag = kTagOper;
  btUpdate.tag = kTagUpdate;
}

CloudOperController::~CloudOperController() {
  // The wait view exists only after viewDidLoad, hence the null check.
  if (waitView_) waitView_->hideWaitView();
}

void CloudOperController::viewDidLoad() {
  // Only account mode (1) swaps the images; other values keep the buttons' own.
  if (selectType == 1) {
    btOper.imageName = "accountGet.png";
    btUpdate.imageName = "accountUpdate.png";
  }
  waitView_ = UIWaitView::make(localized("cloud_note0"));
}

void CloudOperController::viewWillAppear() {
  lbTitle.text = localized("cloud_label_title");
  btOper.title = localized("cloud_btn0");
  btUpdate.title = localized("cloud_btn1");
  Analytics::shared().beginLogPageView(kPage);
}

void CloudOperController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void CloudOperController::operContacts() {
  // Without a navigation stack the tap does nothing.
  if (navigationController() == nullptr) return;
  auto fetch = std::make_shared<JDPhonesController>();
  fetch->selectType = selectType;
  fetch->strAccount = strAccount;
  fetch->strCode = strCode;
  navigationController()->push(fetch);
}

void CloudOperController::updateTheContacts() {
  // A tap while a query is pending is ignored, so at most one request is out.
  if (request_.busy()) return;
  CloudContactsManager& store = CloudContactsManager::shareStance();
  if (selectType == 1) {
    // Only the load matters: it fills the manager's memory from the file; the returned sections
    // are dropped.
    store.getContactsByAccount(strAccount);
  } else {
    store.getContactsByCode(strCode);
  }
  // Any selectType other than 1 counts as code mode: 0 or 2 both send queryType 0 with strCode.
  queryModel_.queryType = selectType == 1 ? 1 : 0;
  queryModel_.conferenceId = selectType == 1 ? strAccount : strCode;
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), queryModel_.modelToJson(), this, 0));
  waitView_->showWaitView();
}

void CloudOperController::requestFinished(HttpServiceRequest& request) {
  // An answer for any other request, such as one detached by back, is dropped here.
  if (!request_.is(request)) return;
  dispatch([&] {
    // Detaching first clears busy() on every path, including the failure return below.
    request_.detach();
    waitView_->hideWaitView();
    queryModel_.jsonToModel(request.responseString());
    // A failed query leaves the kept list and its file as they were.
    if (!queryModel_.succeeded()) {
      showNoticeWithKey(localizationKey("cloud_note2"));
      return;
    }
    // selectType is passed as type, which the conversion does not use.
    const PersonList records = CloudContactsManager::changeContactsModel(queryModel_.rpContactDatas, selectType);
    CloudContactsManager& store = CloudContactsManager::shareStance();
    // The kept list is read again here, so a change made meanwhile is not overwritten.
    if (selectType == 1) {
      store.getContactsByAccount(strAccount);
      store.refreshAccountContacts(records, strAccount);
    } else {
      store.getContactsByCode(strCode);
      store.refreshCodeContacts(records, strCode);
    }
    showNoticeWithKey(localizationKey("cloud_note1"));
  });
}

void CloudOperController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    request_.detach();
    waitView_->hideWaitView();
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

void CloudOperController::back() {
  // After detaching, a late answer fails the is() check and is ignored.
  request_.detach();
  if (waitView_) waitView_->hideWaitView();
  if (navigationController() != nullptr) navigationController()->pop();
}

}  // namespace dialbridge
