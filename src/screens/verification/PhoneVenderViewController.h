#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gateway/HttpService.h"
#include "gateway/PhoneSetModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class UIWaitView;

// The first step of binding the user's own phone number: takes the number and has the
// service call it with a code (DistributeAuthCode), then opens the code confirmation.
// Set controllerType (0) before pushing; own it with std::make_shared.
class PhoneVenderViewController : public ViewController, public HttpServiceDelegate {
 public:
  static constexpr int kTagDistribute = 1001;

  PhoneVenderViewController();
  ~PhoneVenderViewController() override;

  std::string className() const override { return "PhoneVenderViewController"; }

  // Set by the opener; only 0 lets the next button send.
  std::int32_t controllerType = 0;

  // Whether a number may be sent: more than 7 characters, and at least 11 when it starts
  // with "1" (a mobile number).
  static bool isAcceptableNumber(const std::string& number);

  const std::shared_ptr<PhoneSetModel>& phoneModel() const { return phoneModel_; }
  UIWaitView* waitView() const { return waitView_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbNote0;
  Label lbNote1;
  Label lbNote1Red;  // the run of lbNote1 shown in red: its characters, tag = start
  TextField tfInput;
  Button btnNext;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void next();
  void back();

  std::shared_ptr<UIWaitView> waitView_;
  std::shared_ptr<PhoneSetModel> phoneModel_;
  PendingRequest request_;
};

}  // namespace dialbridge
