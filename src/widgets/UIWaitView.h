#pragma once

#include <string>

#include "platform/ui/Overlay.h"

namespace dialbridge {

// The waiting overlay: a 154-point box in the middle of the screen with a title and either
// a spinner or a result image. Hidden until showWaitView; a result image, once set, stays,
// and later shows show it instead of the spinner. Own it with std::shared_ptr.
class UIWaitView : public Overlay {
 public:
  static constexpr double kBoxSize = 154;
  static constexpr double kFadeSeconds = 0.3;
  static constexpr double kShownAlpha = 0.8;

  explicit UIWaitView(const std::string& title);
  static std::shared_ptr<UIWaitView> make(const std::string& title);

  std::string className() const override { return "UIWaitView"; }
  Record properties() const override;

  // Puts the view on top of everything; the spinner runs unless a result image shows.
  void showWaitView();
  // Stops the spinner and takes the view off the screen; harmless when it is not shown.
  void hideWaitView();
  // Shows the image as the result mark and stops and hides the spinner.
  void setWaitImageWithImageName(const std::string& imageName);

  bool isShown() const { return isPresented(); }
  bool isSpinning() const { return !indicatorView.hidden; }

  // The title; callers may change its text at any time (then call changed()).
  Label& waitTitle() { return waitTitle_; }
  void setTitleText(const std::string& text);

  ImageView waitImg;    // result image, hidden until set
  View indicatorView;   // the spinner: shown while spinning
  View mainView;        // the box
  ImageView waitBgImg;  // the box's background

 private:
  Label waitTitle_;
};

}  // namespace dialbridge
