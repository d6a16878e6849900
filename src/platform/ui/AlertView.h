#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Outlets.h"

namespace dialbridge {

// The platform's standard alert: a title, a message, buttons answered by index, a tag,
// optionally one text field. Button indexes: the cancel button (when given) is 0, the
// other buttons follow in order; without a cancel button the others start at 0.
// show() hands it to the Presenter; the user's answer closes it and calls onAnswer.
class AlertView : public std::enable_shared_from_this<AlertView> {
 public:
  enum class Style { Default, PlainTextInput, SecureTextInput };
  using Answer = std::function<void(AlertView& alert, int buttonIndex)>;

  AlertView(std::string title, std::string message, std::string cancelButtonTitle,
            std::vector<std::string> otherButtonTitles = {}, Answer onAnswer = {});

  static std::shared_ptr<AlertView> make(std::string title, std::string message, std::string cancelButtonTitle,
                                         std::vector<std::string> otherButtonTitles = {}, Answer onAnswer = {});
  // Shows a one-button notice and returns it.
  static std::shared_ptr<AlertView> showNotice(std::string title, std::string message, std::string buttonTitle,
                                               Answer onAnswer = {});

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // A new message; one that shows is redrawn in place (the presenter's observers hear it).
  void setMessage(std::string message);
  // All buttons in index order.
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  // -1 when there is no cancel button.
  int cancelButtonIndex() const { return cancelIndex_; }
  const std::string& buttonTitle(int index) const;

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  Style style() const { return style_; }
  // Adds the text field (PlainTextInput or SecureTextInput); Default removes it.
  void setStyle(Style style);
  bool hasTextField() const { return style_ != Style::Default; }
  // The alert's text field (placeholder, tag, text typed so far).
  TextField& textField() { return textField_; }
  const TextField& textField() const { return textField_; }

  void setOnAnswer(Answer onAnswer) { onAnswer_ = std::move(onAnswer); }

  // The cancel button is the safe answer and takes the focus (a question whose other answer
  // leaves the screen); by default the last other button does.
  bool cancelPreferred() const { return cancelPreferred_; }
  void setCancelPreferred(bool preferred) { cancelPreferred_ = preferred; }

  // Puts the alert on screen through the Presenter.
  void show();
  bool isVisible() const { return visible_; }
  // The user pressed buttonIndex: the alert closes, then onAnswer runs. Out-of-range
  // indexes and answers to an alert that is not showing are ignored (false).
  bool answer(int buttonIndex);

  // The alert as a record: title, message, buttons, cancelButtonIndex, tag, style, textField.
  Record toRecord() const;

 private:
  friend class Presenter;
  std::string title_;
  std::string message_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  int tag_ = 0;
  Style style_ = Style::Default;
  TextField textField_;
  Answer onAnswer_;
  bool visible_ = false;
  bool cancelPreferred_ = false;
};

}  // namespace dialbridge
