#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace dialbridge {

class MCodeManager;

// Adds a meeting code with its password to the join or create list, or changes the
// password of a listed code. Needs the user's verified phone number; without it the screen
// offers the phone verification. Set codeType, operType and index before pushing; own it
// with std::make_shared.
class CreateMCodeController : public ViewController {
 public:
  static constexpr int kAlertBind = 2000;
  static constexpr int kAlertAdded = 1000;
  static constexpr int kFieldCode = 100;
  static constexpr int kFieldPassword = 101;
  static constexpr int kFieldPhone = 102;
  static constexpr double kContentHeight = 416;
  static constexpr double kTypingExtra = 60;

  CreateMCodeController();

  std::string className() const override { return "CreateMCodeController"; }

  // Set by the opener.
  std::int32_t codeType = 0;  // 0 join list, any other value create list
  std::int32_t operType = 0;  // 0 add, any other value edit the code at index
  std::int32_t index = 0;

  // Screen height in points; on screens up to 480 the form grows while typing.
  double screenHeight = 568;
  // The form's scroll state: content height and offset.
  double contentHeight() const { return svMainScroll.height; }
  double contentOffsetY() const { return contentOffsetY_; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTopTitle;
  Label lbNotice;
  Label lbPhone;
  TextField tfCode;
  TextField tfPw;
  TextField tfPhone;
  ImageView ivInputBg;
  View svMainScroll;
  Button btnConfirm;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  bool editing() const { return operType != 0; }
  void updateViews();
  void showVerifiedPhone();
  void saveTheCode();
  void back();
  void begiEdit(int tag);
  void scrollViewDidScroll(double offsetY);
  void answered(int tag, int buttonIndex);

  std::optional<double> prePointY_;  // offset remembered while typing
  double contentOffsetY_ = 0;
  MCodeManager* manager_ = nullptr;
};

}  // namespace dialbridge
