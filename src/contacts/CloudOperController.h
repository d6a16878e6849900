#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gateway/HttpService.h"
#include "gateway/QueryContactsModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class UIWaitView;

// The cloud contacts menu: open fetch-and-select (JDPhonesController), or refresh the kept
// contacts of an account (selectType 1) or code (0) from the gateway without changing which
// are kept. Set selectType, strAccount and strCode, then push; own it with std::make_shared.
class CloudOperController : public ViewController, public HttpServiceDelegate {
 public:
  static constexpr int kTagOper = 200;
  static constexpr int kTagUpdate = 201;

  CloudOperController();
  ~CloudOperController() override;

  std::string className() const override { return "CloudOperController"; }

  // Set by the opener.
  std::int32_t selectType = 1;
  std::string strAccount;
  std::string strCode;

  UIWaitView* waitView() const { return waitView_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Button btOper;    // tag 200
  Button btUpdate;  // tag 201

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void operContacts();
  void updateTheContacts();
  void back();

  QueryContactsModel queryModel_;
  PendingRequest request_;
  std::shared_ptr<UIWaitView> waitView_;
};

}  // namespace dialbridge
