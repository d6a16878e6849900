/*
 * Confirms the code the user heard for the number being bound and, on success, saves that number
 * and leaves the verification screens. The vender action copies the typed code into phoneModel,
 * sends the model's code JSON to the gateway under kTagVerify and shows the wait view. The
 * delegate callbacks accept only the reply to request_, hide the wait view, and either show an
 * error notice or store the telephone setting. Closing the success notice calls bound, which pops
 * back according to viewType. Leaving through back, sending a code, or binding each sets the
 * kVerifyIn setting to "NO".
 */
#include "screens/verification/VenderViewController.h"

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// One page name shared by the begin and end analytics calls so that they pair up.
constexpr char kPage[] = "验证手机号页面";

}  // namespace

VenderViewController::VenderViewController() {
  publish("lbTitle", lbTitle);
  publish("lbNote", lbNote);
  publish("tfInput", tfInput);
  publish("btnVender", btnVender);
  publishAction("vender:", [this] { vender(); });
  publishAction("back:", [this] { back(); });
}

VenderViewController::~VenderViewController() {
  // Takes down a wait view that is still shown when the controller is destroyed, for example while
  // a request is pending.
  if (waitView_) waitView_->hideWaitView();
}

void VenderViewController::viewDidLoad() {
  tfInput.focused = true;
  waitView_ = UIWaitView::make(localized("other_wait"));
  // Covers an opener that did not set phoneModel, so later code can dereference it without a
  // check.
  if (!phoneModel) phoneModel = std::make_shared<PhoneSetModel>();
}

void VenderViewController::viewWillAppear() {
  btnVender.title = localized("other_btn_vender");
  lbTitle.text = localized("vender_label_title");
  lbNote.text = localized("vender_label_note0");
  tfInput.placeholder = localized("vender_input");
  Analytics::shared().beginLogPageView(kPage);
}

void VenderViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void VenderViewController::back() {
  SettingsStore::standard().set(settings::kVerifyIn, "NO");
  if (navigationController() != nullptr) navigationController()->pop();
}

void VenderViewController::vender() {
  // A second tap while a request is outstanding is ignored, so only one verification is in flight
  // at a time.
  if (request_.busy()) return;
  if (tfInput.text.empty()) {
    showNoticeWithKey(localizationKey("vender_label_note1"));
    return;
  }
  phoneModel->authCode = tfInput.text;
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), phoneModel->modelToJsonForCode(), this, kTagVerify));
  waitView_->showWaitView();
  // The pending verification ends as soon as a code is submitted.
  SettingsStore::standard().set(settings::kVerifyIn, "NO");
}

void VenderViewController::requestFinished(HttpServiceRequest& request) {
  // Replies to any request other than the one this screen sent are ignored.
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    phoneModel->jsonToModelForCode(request.responseString());
    if (!phoneModel->succeeded()) {
      showNoticeWithKey(localizationKey("phone_lable_note4"));
      return;
    }
    // A reply without a telephone stores the empty string.
    SettingsStore::standard().set(settings::kTelephone, phoneModel->telephone.value_or(""));
    showNoticeWithKey(localizationKey("vender_label_note2"), whileAlive([this](AlertView&, int) { bound(); }));
  });
}

void VenderViewController::bound() {
  SettingsStore::standard().set(settings::kVerifyIn, "NO");
  NavigationController* navigation = navigationController();
  if (navigation == nullptr) return;
  // Any viewType other than 0 pops this screen alone.
  if (viewType == 0) {
    // Back to the screen that opened the phone verification screen; the root when the
    // stack is shorter than that.
    navigation->popToDepth(navigation->count() - 3);
  } else {
    navigation->pop();
  }
}

void VenderViewController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    Log::debug("Phone vender failed!");
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

}  // namespace dialbridge
