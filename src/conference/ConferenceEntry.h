#pragma once

#include <memory>
#include <string>

#include "gateway/EnterConfModel.h"
#include "gateway/HttpService.h"
#include "gateway/LoginModel.h"
#include "gateway/WaitSysCallModel.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class InputProtect;

// The ways into a conference with a meeting code, without a screen: dial-in (announce the
// phone to the gateway, then dial the access number), the chairperson check (a login with
// the code that proves the chairperson role), call-back, and the connectivity probe on
// coming back to the app during a chairperson's call, which offers live control. One
// exchange at a time; the delegate hears every outcome and decides what the user sees.
// Going away cancels the exchange in flight.
class ConferenceEntry : public HttpServiceDelegate {
 public:
  // Request tags.
  static constexpr int kTagEnterConf = 1000;
  static constexpr int kTagCheckCode = 1001;
  static constexpr int kTagCallBack = 1003;
  static constexpr int kTagProbe = 1004;

  class Delegate {
   public:
    virtual ~Delegate() = default;
    // An exchange the user waits for starts / ended (the probe is not waited for).
    virtual void entryWaitChanged(bool waiting) = 0;
    // Something failed or was refused: the notice with this message key.
    virtual void entryFailed(const char* messageKey) = 0;
    // The code proved the chairperson role: offer call-back, dial-in or live control.
    virtual void entryConfirmedChairperson() = 0;
    // The gateway is calling the phone back.
    virtual void entryCallBackPlaced() = 0;
    // Back in the app during a chairperson's call, and the network answers.
    virtual void entryOffersControl() = 0;
  };

  explicit ConferenceEntry(Delegate& delegate);
  ~ConferenceEntry() override;
  ConferenceEntry(const ConferenceEntry&) = delete;
  ConferenceEntry& operator=(const ConferenceEntry&) = delete;

  bool busy() const { return request_.busy(); }
  // Dial-in: announce, then dial the access number. A chairperson's dial-in waits to offer
  // live control when the user comes back.
  void dialIn(const std::string& code, const std::string& password, bool chairperson);
  // The chairperson check; a wrong password feeds the input guard.
  void checkChairperson(const std::string& code, const std::string& password);
  void callBack(const std::string& code);
  // The application became active again: probe when a chairperson's call may be running.
  void appBecameActive();

  // Waiting for the user's call to connect, to offer live control on return.
  bool isRequestControl() const { return isRequestControl_; }
  void setRequestControl(bool waiting) { isRequestControl_ = waiting; }
  InputProtect* inputProtect() const { return inputProtect_.get(); }

  // The access number dialled and sent with a call-back: the setting, else the default.
  static std::string accessCode();

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 private:
  bool send(const std::string& url, const std::string& body, int tag, bool shortTimeout = false);

  Delegate& delegate_;
  LoginModel loginModel_;
  EnterConfModel enterConfModel_;
  WaitSysCallModel waitSysModel_;
  std::unique_ptr<InputProtect> inputProtect_;
  bool isRequestControl_ = false;
  bool chairpersonDialIn_ = false;
  PendingRequest request_;
};

}  // namespace dialbridge
