/*
 * Drives the gateway exchanges that take a user into a conference. Each public entry point fills
 * one of three request models and posts it through send; requestFinished decodes the reply by its
 * tag and tells the delegate. Only one request is in flight at a time, held in request_, and a
 * call made while it is busy is dropped. isRequestControl_ links a chairperson's dial-in or a
 * call-back to the later probe in appBecameActive, which leads to the offer of live control.
 */
#include "conference/ConferenceEntry.h"

#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/SettingsStore.h"
#include "platform/Telephony.h"
#include "unity/InputProtect.h"

namespace dialbridge {

namespace {

constexpr char kLanguage[] = "zh_CN";
constexpr char kEmceeLogin[] = "conf_emcee";

std::string setting(const char* key) { return SettingsStore::standard().get(key).value_or(""); }

}  // namespace

ConferenceEntry::ConferenceEntry(Delegate& delegate)
    : delegate_(delegate), inputProtect_(std::make_unique<InputProtect>(5, 180.0, 300.0)) {}

ConferenceEntry::~ConferenceEntry() = default;

std::string ConferenceEntry::accessCode() {
  // Seeded at launch; the default number stands in should the seeding not have run.
  const std::string value = setting(settings::kAccessCode);
  return value.empty() ? std::string(service::kDefaultAccessNumber) : value;
}

// Returns false without sending while an exchange is pending, so a request is either the only one
// in flight or not made at all. shortTimeout picks grabURL5S; only the probe asks for it.
bool ConferenceEntry::send(const std::string& url, const std::string& body, int tag, bool shortTimeout) {
  if (request_.busy()) return false;
  request_.set(shortTimeout ? HttpService::grabURL5S(url, body, this, tag)
                            : HttpService::grabURL(url, body, this, tag));
  return true;
}

void ConferenceEntry::dialIn(const std::string& code, const std::string& password, bool chairperson) {
  // This check comes before any state is touched, so a dropped call leaves the model, the
  // chairperson flag and the wait indicator as they were.
  if (request_.busy()) return;
  enterConfModel_.conferenceId = code;
  enterConfModel_.password = password;
  enterConfModel_.telephone = SettingsStore::standard().get(settings::kTelephone);
  enterConfModel_.language = kLanguage;
  // Kept until the reply, where it decides whether a successful dial-in arms the live-control
  // offer.
  chairpersonDialIn_ = chairperson;
  delegate_.entryWaitChanged(true);
  send(GatewayEndpoint::url(), enterConfModel_.modelToJson(), kTagEnterConf);
}

void ConferenceEntry::checkChairperson(const std::string& code, const std::string& password) {
  if (request_.busy()) return;
  loginModel_.language = kLanguage;
  loginModel_.loginId = code;
  loginModel_.password = password;
  loginModel_.telephone = SettingsStore::standard().get(settings::kTelephone);
  delegate_.entryWaitChanged(true);
  send(GatewayEndpoint::url(), loginModel_.modelToJson(), kTagCheckCode);
}

void ConferenceEntry::callBack(const std::string& code) {
  if (request_.busy()) return;
  waitSysModel_.accessCode = accessCode();  // the number dialling would use
  waitSysModel_.telephone = SettingsStore::standard().get(settings::kTelephone);
  waitSysModel_.conferenceId = code;
  send(GatewayEndpoint::url(), waitSysModel_.modelToJson(), kTagCallBack);
  delegate_.entryWaitChanged(true);
}

void ConferenceEntry::appBecameActive() {
  auto calls = Telephony::shared().currentCalls();
  // Probes only when the first current call is connected and a chairperson's dial-in or a
  // call-back armed the flag. In every other case, returning to the app does nothing here.
  if (calls.empty() || calls.front().callState != CallState::Connected || !isRequestControl_) return;
  std::string url = ProbeHost::url();
  // With no probe host set, the gateway's own probe path is used.
  if (url.empty()) url = GatewayEndpoint::baseUrl() + "/probe";
  // With an exchange still under way the probe waits for the next return to the app.
  if (!send(url, "", kTagProbe, true)) return;
  // The flag is cleared only once the probe is actually sent, so an armed call yields at most one
  // probe.
  isRequestControl_ = false;
}

void ConferenceEntry::requestFinished(HttpServiceRequest& request) {
  // A reply to anything but the pending request is ignored.
  if (!request_.is(request)) return;
  const int tag = static_cast<int>(request.tag());
  // The probe never showed the wait indicator, so its reply leaves the indicator alone.
  if (tag != kTagProbe) delegate_.entryWaitChanged(false);
  switch (tag) {
    case kTagEnterConf:
      enterConfModel_.jsonToModel(request.responseString());
      if (enterConfModel_.succeeded()) {
        if (chairpersonDialIn_) isRequestControl_ = true;
        // The number dialled comes from accessCode(), the same number a call-back sends: the
        // setting, else the default.
        Telephony::shared().dial("tel:" + accessCode());
      } else {
        delegate_.entryFailed(localizationKey("home_note17"));
      }
      break;
    case kTagCheckCode:
      loginModel_.jsonToModel(request.responseString());
      if (!loginModel_.succeeded()) {
        // A failed check counts against the input guard, and the delegate is not told.
        inputProtect_->inputFailed();
      } else if (loginModel_.rpLoginType == kEmceeLogin) {
        delegate_.entryConfirmedChairperson();
      } else {
        delegate_.entryFailed(localizationKey("home_note12"));
      }
      break;
    case kTagCallBack:
      waitSysModel_.jsonToModel(request.responseString());
      if (waitSysModel_.succeeded()) {
        isRequestControl_ = true;
        delegate_.entryCallBackPlaced();
      } else {
        delegate_.entryFailed(localizationKey("home_note18"));
      }
      break;
    case kTagProbe:
      delegate_.entryOffersControl();
      break;
    default:
      break;
  }
}

void ConferenceEntry::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  delegate_.entryWaitChanged(false);
  // The probe's failure has its own message; every other failure shares one.
  delegate_.entryFailed(request.tag() == kTagProbe ? localizationKey("home_note6") : localizationKey("home_note7"));
}

}  // namespace dialbridge
