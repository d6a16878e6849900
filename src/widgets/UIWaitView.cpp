/*
 * Implements the waiting overlay's state changes. The constructor hides the result image and the
 * spinner and publishes each part under its name. Showing runs the spinner only while no result
 * image is visible, and each mutator ends with changed() so the new state is reported.
 */
#include "widgets/UIWaitView.h"

namespace dialbridge {

UIWaitView::UIWaitView(const std::string& title) {
  waitImg.imageName = "wait_succeed.png";
  waitImg.hidden = true;
  indicatorView.hidden = true;
  waitBgImg.imageName = "WAITBG.png";
  waitTitle_.text = title;
  publish("waitTitle", waitTitle_);
  publish("waitImg", waitImg);
  publish("indicatorView", indicatorView);
  publish("mainView", mainView);
  publish("waitBgImg", waitBgImg);
}

std::shared_ptr<UIWaitView> UIWaitView::make(const std::string& title) { return std::make_shared<UIWaitView>(title); }

Record UIWaitView::properties() const {
  return Record{{"boxSize", kBoxSize}, {"fadeSeconds", kFadeSeconds}, {"shownAlpha", kShownAlpha}};
}

void UIWaitView::showWaitView() {
  // Spinner and result image never show together: once setWaitImageWithImageName has unhidden the
  // image, every later show leaves the spinner hidden.
  indicatorView.hidden = !waitImg.hidden;
  present();
  changed();
}

void UIWaitView::hideWaitView() {
  indicatorView.hidden = true;
  dismiss();
  changed();
}

void UIWaitView::setWaitImageWithImageName(const std::string& imageName) {
  waitImg.imageName = imageName;
  waitImg.hidden = false;
  indicatorView.hidden = true;
  changed();
}

void UIWaitView::setTitleText(const std::string& text) {
  waitTitle_.text = text;
  changed();
}

}  // namespace dialbridge
