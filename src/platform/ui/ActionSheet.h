#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Outlets.h"

namespace dialbridge {

// The platform's choice sheet: a title, choices answered by index, a cancel button, a tag.
// Button indexes: the choices from 0 in order, then the cancel button (so its index is the
// number of choices) unless setCancelButtonIndex moves it.
class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
 public:
  using Answer = std::function<void(ActionSheet& sheet, int buttonIndex)>;

  ActionSheet(std::string title, std::vector<std::string> choices, std::string cancelButtonTitle, Answer onAnswer = {});
  static std::shared_ptr<ActionSheet> make(std::string title, std::vector<std::string> choices,
                                           std::string cancelButtonTitle, Answer onAnswer = {});

  const std::string& title() const { return title_; }
  // All buttons in index order (the cancel button included).
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  const std::string& buttonTitle(int index) const;
  // -1 when there is no cancel button.
  int cancelButtonIndex() const { return cancelIndex_; }
  // Moves the cancel button to index (0 .. numberOfButtons()-1).
  void setCancelButtonIndex(int index);

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The choice that stands now (marked on the sheet); -1 when none does.
  int checkedIndex() const { return checkedIndex_; }
  void setCheckedIndex(int index) { checkedIndex_ = index; }
  void setOnAnswer(Answer onAnswer) { onAnswer_ = std::move(onAnswer); }

  void show();
  bool isVisible() const { return visible_; }
  // The user chose buttonIndex: the sheet closes, then onAnswer runs. Out-of-range indexes
  // and answers to a sheet that is not showing are ignored (false).
  bool answer(int buttonIndex);
  // Tapping outside the sheet answers with the cancel index (when there is a cancel button).
  bool cancel();

  Record toRecord() const;

 private:
  friend class Presenter;
  std::string title_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  int tag_ = 0;
  int checkedIndex_ = -1;
  Answer onAnswer_;
  bool visible_ = false;
};

}  // namespace dialbridge
