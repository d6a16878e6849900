/*
 * Implements a screen where the user enters a phone number: it checks the number's length, sends
 * it to the gateway through PhoneSetModel and, on success, stores verification settings and pushes
 * VenderViewController. viewWillAppear fills the labels from the language tables and cuts a run
 * out of the second note. requestFinished and requestFailed act only on the exchange that request_
 * holds, each as one user event.
 */
#include "screens/verification/PhoneVenderViewController.h"

#include <unicode/unistr.h>

#include <cstdio>

#include "app/LocalizationManager.h"
#include "app/PreferredLanguages.h"
#include "app/SettingsKeys.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "screens/verification/VenderViewController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// The page name passed to both beginLogPageView and endLogPageView, so the two calls match.
constexpr char kPage[] = "绑定手机号页面";

// The interface language the screen lays out for: the setting "LocalLanguage", or the
// system's first preferred language when it is "default" (English when there is none).
std::string effectiveLanguage() {
  std::string language = SettingsStore::standard().get(settings::kLocalLanguage).value_or("default");
  if (language == "default") {
    auto preferred = preferredLanguages();
    language = preferred.empty() ? std::string("en") : preferred.front();
  }
  return language;
}

}  // namespace

PhoneVenderViewController::PhoneVenderViewController() {
  publish("lbTitle", lbTitle);
  publish("lbNote0", lbNote0);
  publish("lbNote1", lbNote1);
  publish("lbNote1Red", lbNote1Red);
  publish("tfInput", tfInput);
  publish("btnNext", btnNext);
  publishAction("next:", [this] { next(); });
  publishAction("back:", [this] { back(); });
}

PhoneVenderViewController::~PhoneVenderViewController() {
  if (waitView_) waitView_->hideWaitView();
}

// Length is counted in UTF-16 code units. Eight units pass, but a number starting with '1' needs
// eleven: "1234567890" (10) fails, and "23456789" (8) passes. An empty text fails before front()
// is read.
bool PhoneVenderViewController::isAcceptableNumber(const std::string& number) {
  const auto length = icu::UnicodeString::fromUTF8(number).length();
  if (length <= 7) return false;
  return !(number.front() == '1' && length < 11);
}

void PhoneVenderViewController::viewDidLoad() {
  tfInput.focused = true;
  // The wait view and model are created once here, and next() and the request callbacks rely on
  // them existing.
  waitView_ = UIWaitView::make(localized("other_wait"));
  phoneModel_ = std::make_shared<PhoneSetModel>();
}

void PhoneVenderViewController::viewWillAppear() {
  btnNext.title = localized("other_next");
  lbTitle.text = localized("phone_label_title");
  lbNote0.text = localized("phone_label_note0");
  lbNote1.text = localized("phone_label_note1");
  // The red run names how long the code stays valid.
  const bool english = effectiveLanguage() == "en";
  // Offsets are UTF-16 code units into the note. When the note is shorter than start, the red text
  // stays empty. A run that ends past the note is cut at its end by tempSubString.
  const int start = english ? 25 : 6;
  const int length = english ? 9 : 3;
  icu::UnicodeString note = icu::UnicodeString::fromUTF8(lbNote1.text);
  lbNote1Red.text.clear();
  if (start < note.length()) note.tempSubString(start, length).toUTF8String(lbNote1Red.text);
  // tag carries the run's start offset together with its text.
  lbNote1Red.tag = start;
  tfInput.placeholder = localized("phone_input");
  Analytics::shared().beginLogPageView(kPage);
}

void PhoneVenderViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void PhoneVenderViewController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

void PhoneVenderViewController::next() {
  // A second press while an exchange is in flight is ignored.
  if (request_.busy()) return;
  if (!isAcceptableNumber(tfInput.text)) {
    showNoticeWithKey(localizationKey("phone_label_note2"));
    return;
  }
  // A request is sent only when controllerType is 0. Any other value returns without a request or
  // the wait view.
  if (controllerType != 0) return;
  phoneModel_->telephone = tfInput.text;
  // set() cancels and detaches any earlier exchange before holding the new one.
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), phoneModel_->modelToJson(), this, kTagDistribute));
  waitView_->showWaitView();
}

void PhoneVenderViewController::requestFinished(HttpServiceRequest& request) {
  // Outcomes of an exchange that was replaced or detached are dropped.
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    phoneModel_->jsonToModel(request.responseString());
    if (!phoneModel_->succeeded()) {
      showNoticeWithKey(localizationKey("meeting_note10"));
      return;
    }
    SettingsStore& store = SettingsStore::standard();
    // The stored phone comes from the model after the response was parsed, with an empty string
    // when it is absent. A serial id that is missing removes the old setting.
    store.set(settings::kVerifyPhone, phoneModel_->telephone.value_or(""));
    if (phoneModel_->respSerialId) {
      store.set(settings::kVerifySerialId, *phoneModel_->respSerialId);
    } else {
      store.remove(settings::kVerifySerialId);
    }
    store.set(settings::kVerifyIn, "YES");
    char sentAt[64];
    // The send time is stored as seconds from the main loop's clock, with six decimals.
    std::snprintf(sentAt, sizeof sentAt, "%.6f", MainLoop::main().now());
    store.set(settings::kVerifyTime, sentAt);

    if (navigationController() != nullptr) {
      auto vender = std::make_shared<VenderViewController>();
      vender->phoneModel = phoneModel_;
      vender->viewType = 0;
      navigationController()->push(vender);
    }
    // The notice is shown after the push, and it is shown even when the screen is on no navigation
    // stack.
    showNoticeWithKey(localizationKey("phone_label_note3"));
  });
}

void PhoneVenderViewController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    Log::debug("Phone vender failed!");
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

}  // namespace dialbridge
