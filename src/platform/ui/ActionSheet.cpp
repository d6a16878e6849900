/*
 * Keeps the sheet's buttons in one list with the cancel title appended last, and hands showing and
 * dismissing to the Presenter, which as a friend sets visible_. answer dismisses the sheet first
 * and then runs the callback. It holds a strong reference meanwhile, so the sheet survives if the
 * Presenter lets go of it.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/Presenter.h"
#include "platform/ui/UiEvent.h"

namespace dialbridge {

ActionSheet::ActionSheet(std::string title, std::vector<std::string> choices, std::string cancelButtonTitle,
                         Answer onAnswer)
    : title_(std::move(title)), buttons_(std::move(choices)), onAnswer_(std::move(onAnswer)) {
  if (!cancelButtonTitle.empty()) {
    // The cancel button goes after the choices: with choices A and B its index is 2.
    cancelIndex_ = numberOfButtons();
    buttons_.push_back(std::move(cancelButtonTitle));
  }
}

std::shared_ptr<ActionSheet> ActionSheet::make(std::string title, std::vector<std::string> choices,
                                               std::string cancelButtonTitle, Answer onAnswer) {
  return std::make_shared<ActionSheet>(std::move(title), std::move(choices), std::move(cancelButtonTitle),
                                       std::move(onAnswer));
}

const std::string& ActionSheet::buttonTitle(int index) const {
  static const std::string none;
  // An out-of-range index returns a shared empty string instead of reading past the list.
  return index >= 0 && index < numberOfButtons() ? buttons_[index] : none;
}

void ActionSheet::setCancelButtonIndex(int index) {
  // Ignored when there is no cancel button, when the index is out of range or when it is already
  // the cancel index.
  if (cancelIndex_ < 0 || index < 0 || index >= numberOfButtons() || index == cancelIndex_) return;
  std::string cancelTitle = std::move(buttons_[cancelIndex_]);
  buttons_.erase(buttons_.begin() + cancelIndex_);
  // Erase, then insert at the target: A, B, Cancel with index 0 becomes Cancel, A, B, and each
  // choice moves up by one.
  buttons_.insert(buttons_.begin() + index, std::move(cancelTitle));
  cancelIndex_ = index;
}

void ActionSheet::show() { Presenter::shared().showActionSheet(shared_from_this()); }

bool ActionSheet::answer(int buttonIndex) {
  if (!visible_ || buttonIndex < 0 || buttonIndex >= numberOfButtons()) return false;
  // weak_from_this is empty when no shared_ptr owns the sheet; otherwise this reference keeps it
  // alive through dismissal and the callback.
  std::shared_ptr<ActionSheet> self = weak_from_this().lock();
  UiEvent event;
  Presenter::shared().dismissActionSheet(this);
  if (onAnswer_) {
    // A copy runs, so the callback may replace onAnswer_ without destroying the function in use.
    Answer answer = onAnswer_;
    answer(*this, buttonIndex);
  }
  return true;
}

// Without a cancel button this does nothing and returns false.
bool ActionSheet::cancel() { return cancelIndex_ >= 0 && answer(cancelIndex_); }

Record ActionSheet::toRecord() const {
  return Record{{"title", title_}, {"buttons", buttons_}, {"tag", tag_}, {"cancelButtonIndex", cancelIndex_}};
}

}  // namespace dialbridge
