/*
 * Builds a two-button dialog whose outlets and actions are published by name. Its layout is
 * computed from the measured height of the message. A press on either button goes to the delegate
 * before the dialog is dismissed. The same layout feeds the properties record, the frame on screen
 * and the drop-in positions.
 */
#include "widgets/CustomAlertView.h"

#include "platform/TextMetrics.h"

namespace dialbridge {

namespace {
Json rectRecord(const CustomAlertView::Rect& r) {
  return Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}
}  // namespace

CustomAlertView::CustomAlertView(const std::string& title, const std::string& message,
                                 CustomAlertViewDelegate* delegate, const std::string& cancelButtonTitle,
                                 const std::string& otherButtonTitle)
    : delegate_(delegate) {
  ivAlertContentBg.imageName = "CustomAlertBg.png";
  lbTitle.text = title;
  lbContent.text = message;
  btCancel.title = cancelButtonTitle;
  // Tags 0 and 1 are the only values that clickButton accepts, and they are the index the delegate
  // receives.
  btCancel.tag = 0;
  btCancel.imageName = "CustomCancel.png";
  btCancel.highlightedImageName = "CustomCancelH.png";
  btOther.title = otherButtonTitle;
  btOther.tag = 1;
  btOther.imageName = "CustomRedConfirm.png";
  btOther.highlightedImageName = "CustomRedConfirmH.png";
  publish("ivAlertContentBg", ivAlertContentBg);
  publish("lbContent", lbContent);
  publish("lbTitle", lbTitle);
  publish("btCancel", btCancel);
  publish("btOther", btOther);
  publish("mainView", mainView);
  publishAction("clickButton:", [this](int tag) { clickButton(tag); });
}

std::shared_ptr<CustomAlertView> CustomAlertView::make(const std::string& title, const std::string& message,
                                                       CustomAlertViewDelegate* delegate,
                                                       const std::string& cancelButtonTitle,
                                                       const std::string& otherButtonTitle) {
  return std::make_shared<CustomAlertView>(title, message, delegate, cancelButtonTitle, otherButtonTitle);
}

Record CustomAlertView::properties() const {
  Layout l = layout();
  return Record{{"tag", tag_},
                {"layout",
                 {{"messageHeight", l.messageHeight},
                  {"dialog", rectRecord(l.dialog)},
                  {"title", rectRecord(l.title)},
                  {"message", rectRecord(l.message)},
                  {"cancelButton", rectRecord(l.cancelButton)},
                  {"otherButton", rectRecord(l.otherButton)}}},
                {"dropStepSeconds", kDropStepSeconds},
                {"dimAlpha", kDimAlpha}};
}

void CustomAlertView::show() { present(); }

bool CustomAlertView::clickButton(int tag) {
  if ((tag != 0 && tag != 1) || !isPresented()) return false;
  // Holds a strong reference so that the dialog survives the delegate call and dismiss, even if
  // either of them drops the last other owner.
  std::shared_ptr<UiObject> self = shared_from_this();
  if (delegate_ != nullptr) delegate_->customAlertViewClickbtOnIndex(*this, tag);
  dismiss();
  return true;
}

CustomAlertView::Layout CustomAlertView::layout() const {
  Layout l;
  double h = TextMetrics::shared().heightForText(lbContent.text, kMessageFontSize, kMessageWrapWidth);
  l.messageHeight = h;
  // The fixed parts add 114 points to the message height: with h = 40 the dialog is 154 high and
  // the buttons span y 99 to 144.
  l.dialog = {0, 0, kWidth, h + 114};
  l.title = {10, 12, 271, 22};
  l.message = {10, 50, 271, h};
  l.cancelButton = {14, h + 59, 124, 45};
  l.otherButton = {152, h + 59, 124, 45};
  return l;
}

CustomAlertView::Rect CustomAlertView::frameOnScreen(double screenWidth, double screenHeight) const {
  Layout l = layout();
  // Centred horizontally and placed a fixed 84 points above the middle: on a 320 by 480 screen, x
  // is 14.5 and y is 156.
  return {(screenWidth - kWidth) / 2, screenHeight / 2 - 84, kWidth, l.dialog.height};
}

std::vector<double> CustomAlertView::dropInPositions(double screenWidth, double screenHeight) const {
  Rect place = frameOnScreen(screenWidth, screenHeight);
  // Starts fully above the screen, overshoots 10 points down, comes back 5 points above, then
  // settles; with the example above the values are -154, 166, 151, 156.
  return {-place.height, place.y + 10, place.y - 5, place.y};
}

}  // namespace dialbridge
