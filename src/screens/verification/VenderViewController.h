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

// The second step of binding the phone number: takes the code the user heard and confirms
// it (VerifyAuthCode); on success the number becomes the setting "telephone". Set phoneModel
// and viewType before pushing; own it with std::make_shared.
class VenderViewController : public ViewController, public HttpServiceDelegate {
 public:
  static constexpr int kTagVerify = 1000;

  VenderViewController();
  ~VenderViewController() override;

  std::string className() const override { return "VenderViewController"; }

  // Set by the opener: the phone screen's model, or one the home screen rebuilt from the
  // pending verification.
  std::shared_ptr<PhoneSetModel> phoneModel;
  // 0 opened by the phone verification screen, 1 by the home screen.
  std::int32_t viewType = 0;

  UIWaitView* waitView() const { return waitView_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbNote;
  TextField tfInput;
  Button btnVender;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void vender();
  void back();
  void bound();

  std::shared_ptr<UIWaitView> waitView_;
  PendingRequest request_;
};

}  // namespace dialbridge
