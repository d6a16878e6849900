#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Overlay.h"

namespace dialbridge {

class CustomAlertView;

// Told which button of a two-button dialog was pressed: 0 the left (cancel), 1 the right.
class CustomAlertViewDelegate {
 public:
  virtual ~CustomAlertViewDelegate() = default;
  virtual void customAlertViewClickbtOnIndex(CustomAlertView& alert, int index) = 0;
};

// The two-button confirmation dialog. The delegate is not owned: it must outlive the
// dialog while it shows, or be cleared. Either button closes the dialog. Own it with
// std::shared_ptr; the Presenter keeps it alive while it shows.
//
// Published: "lbTitle", "lbContent", "btCancel" (tag 0), "btOther" (tag 1),
// "ivAlertContentBg", "mainView"; action "clickButton:" with the button's tag.
class CustomAlertView : public Overlay {
 public:
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
  };
  // Where everything sits inside the dialog; the message height comes from TextMetrics.
  struct Layout {
    double messageHeight = 0;
    Rect dialog;  // x and y 0; see frameOnScreen for the placement
    Rect title;
    Rect message;
    Rect cancelButton;
    Rect otherButton;
  };
  static constexpr double kWidth = 291;
  static constexpr double kMessageFontSize = 16;
  static constexpr double kMessageWrapWidth = 260;
  static constexpr double kDropStepSeconds = 0.1;
  static constexpr double kDimAlpha = 0.3;

  CustomAlertView(const std::string& title, const std::string& message, CustomAlertViewDelegate* delegate,
                  const std::string& cancelButtonTitle, const std::string& otherButtonTitle);
  static std::shared_ptr<CustomAlertView> make(const std::string& title, const std::string& message,
                                               CustomAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
                                               const std::string& otherButtonTitle);

  std::string className() const override { return "CustomAlertView"; }
  // The layout numbers as a record ("layout": {...}) plus the tag.
  Record properties() const override;

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  CustomAlertViewDelegate* delegate() const { return delegate_; }
  void setDelegate(CustomAlertViewDelegate* delegate) { delegate_ = delegate; }

  // Shows the dialog (dropping in from above the screen).
  void show();
  bool isShown() const { return isPresented(); }
  // Either button (tag 0 or 1): tells the delegate, then closes. False when the dialog is
  // not showing or the tag is not a button's.
  bool clickButton(int tag);

  Layout layout() const;
  // The dialog's place on a screen of the given size.
  Rect frameOnScreen(double screenWidth, double screenHeight) const;
  // The drop-in: the dialog's y at the start and after each 0.1-second step.
  std::vector<double> dropInPositions(double screenWidth, double screenHeight) const;

  ImageView ivAlertContentBg;
  Label lbContent;
  Label lbTitle;
  Button btCancel;
  Button btOther;
  View mainView;

 private:
  CustomAlertViewDelegate* delegate_;
  int tag_ = 0;
};

}  // namespace dialbridge
