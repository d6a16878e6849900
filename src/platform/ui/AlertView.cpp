/*
 * Builds the alert's button list with the cancel title first, follows the optional text field
 * through its style, and passes show, redraw and dismissal to the Presenter, which as a friend
 * sets visible_. answer closes the alert before calling onAnswer. It holds a strong reference
 * meanwhile, so the alert lives through the callback.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Presenter.h"
#include "platform/ui/UiEvent.h"

namespace dialbridge {

AlertView::AlertView(std::string title, std::string message, std::string cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles, Answer onAnswer)
    : title_(std::move(title)), message_(std::move(message)), onAnswer_(std::move(onAnswer)) {
  if (!cancelButtonTitle.empty()) {
    // With cancel "OK" and others "Retry" and "Help", the indexes are 0 OK, 1 Retry and 2 Help.
    cancelIndex_ = 0;
    buttons_.push_back(std::move(cancelButtonTitle));
  }
  // An empty cancel title leaves cancelIndex_ at -1, and the other buttons start at 0.
  for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
}

std::shared_ptr<AlertView> AlertView::make(std::string title, std::string message, std::string cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles, Answer onAnswer) {
  return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(cancelButtonTitle),
                                     std::move(otherButtonTitles), std::move(onAnswer));
}

std::shared_ptr<AlertView> AlertView::showNotice(std::string title, std::string message, std::string buttonTitle,
                                                 Answer onAnswer) {
  // The single button is passed as the cancel title, so it is index 0 and cancelButtonIndex is 0.
  auto alert = make(std::move(title), std::move(message), std::move(buttonTitle), {}, std::move(onAnswer));
  alert->show();
  return alert;
}

const std::string& AlertView::buttonTitle(int index) const {
  static const std::string none;
  return index >= 0 && index < numberOfButtons() ? buttons_[index] : none;
}

void AlertView::setMessage(std::string message) {
  // An unchanged message does nothing, and the presenter hears no redraw.
  if (message == message_) return;
  message_ = std::move(message);
  // Only a showing alert is redrawn; a hidden one just keeps the text for when it is shown.
  if (visible_) Presenter::shared().alertChanged(this);
}

void AlertView::setStyle(Style style) {
  style_ = style;
  // A style change keeps the field and its text; Default only hides it, and choosing a text style
  // again shows the same text.
  textField_.secure = style == Style::SecureTextInput;
  textField_.hidden = style == Style::Default;
}

void AlertView::show() { Presenter::shared().showAlert(shared_from_this()); }

bool AlertView::answer(int buttonIndex) {
  if (!visible_ || buttonIndex < 0 || buttonIndex >= numberOfButtons()) return false;
  // Keeps the alert alive through dismissal and the callback when a shared_ptr owns it.
  std::shared_ptr<AlertView> self = weak_from_this().lock();
  UiEvent event;
  Presenter::shared().dismissAlert(this);
  if (onAnswer_) {
    Answer answer = onAnswer_;  // the callback may replace it
    answer(*this, buttonIndex);
  }
  return true;
}

Record AlertView::toRecord() const {
  // PlainTextInput is the one remaining style and is written as "plain".
  const char* style = style_ == Style::Default ? "default" : style_ == Style::SecureTextInput ? "secure" : "plain";
  Record record{{"title", title_},
                {"message", message_},
                {"buttons", buttons_},
                {"tag", tag_},
                {"cancelButtonIndex", cancelIndex_},
                {"style", style}};
  // The text field is recorded only when the style shows one.
  if (hasTextField()) record["textField"] = dialbridge::toRecord(textField_);
  return record;
}

}  // namespace dialbridge
