#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Overlay.h"

namespace dialbridge {

using PresenterObserverId = std::uint64_t;

// Everything shown above the screens: alerts, choice sheets and overlays (wait view,
// two-button dialog, date chooser), in the order shown. The front end renders it and
// forwards the user's answers; tests read what is showing and answer it by index.
// The newest of each kind is on top. Main thread only.
class Presenter {
 public:
  // The process-wide presenter.
  static Presenter& shared();

  void showAlert(std::shared_ptr<AlertView> alert);
  void showActionSheet(std::shared_ptr<ActionSheet> sheet);
  void showOverlay(std::shared_ptr<Overlay> overlay);
  void dismissAlert(const AlertView* alert);
  void dismissActionSheet(const ActionSheet* sheet);
  void dismissOverlay(const Overlay* overlay);
  // An alert that shows changed in place (its message): the observers hear it.
  void alertChanged(const AlertView* alert);

  const std::vector<std::shared_ptr<AlertView>>& alerts() const { return alerts_; }
  const std::vector<std::shared_ptr<ActionSheet>>& actionSheets() const { return sheets_; }
  const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }

  // The newest of each kind; null when none shows.
  AlertView* topAlert() const;
  ActionSheet* topActionSheet() const;
  Overlay* topOverlay() const;
  // The newest overlay of type T (e.g. topOverlayOf<CustomAlertView>()); null when none.
  template <class T>
  T* topOverlayOf() const {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
      if (auto* found = dynamic_cast<T*>(it->get())) return found;
    return nullptr;
  }
  bool isShowing(const Overlay* overlay) const;

  // Answers the newest alert / sheet as the user would; false when none shows or the
  // index is out of range.
  bool answerAlert(int buttonIndex);
  bool answerActionSheet(int buttonIndex);
  // Types text into the newest alert's text field; false when it has none.
  bool typeIntoAlert(const std::string& text);

  // Drops everything shown without answering (tests, a fresh start).
  void reset();

  // Called after every change of what is shown.
  PresenterObserverId observe(std::function<void()> callback);
  void removeObserver(PresenterObserverId id);

 private:
  void notify();

  std::vector<std::shared_ptr<AlertView>> alerts_;
  std::vector<std::shared_ptr<ActionSheet>> sheets_;
  std::vector<std::shared_ptr<Overlay>> overlays_;
  std::map<PresenterObserverId, std::function<void()>> observers_;
  PresenterObserverId nextObserverId_ = 1;
};

}  // namespace dialbridge
