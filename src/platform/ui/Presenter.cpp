/*
 * Holds three lists of shown items (alerts, choice sheets, overlays), each with its newest at the
 * back, and calls every observer after each change. Showing an alert or sheet sets its visible_
 * flag and is ignored when the flag is already set; showing an overlay again moves it to the top.
 * Dismissing and answering hold a shared_ptr copy while they work, so an item that dismisses
 * itself is not freed mid-call.
 */
#include "platform/ui/Presenter.h"

#include <algorithm>

namespace dialbridge {

namespace {
// Removes the first entry pointing at item and reports whether one was found; an item not in the
// list leaves it unchanged.
template <class T>
bool eraseFrom(std::vector<std::shared_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

Presenter& Presenter::shared() {
  static Presenter presenter;
  return presenter;
}

void Presenter::showAlert(std::shared_ptr<AlertView> alert) {
  if (!alert || alert->visible_) return;
  alert->visible_ = true;
  alerts_.push_back(std::move(alert));
  notify();
}

void Presenter::showActionSheet(std::shared_ptr<ActionSheet> sheet) {
  if (!sheet || sheet->visible_) return;
  sheet->visible_ = true;
  sheets_.push_back(std::move(sheet));
  notify();
}

void Presenter::showOverlay(std::shared_ptr<Overlay> overlay) {
  if (!overlay) return;
  // Erasing any earlier entry first means a shown overlay is moved to the top, not listed twice.
  eraseFrom(overlays_, overlay.get());
  overlays_.push_back(std::move(overlay));
  notify();
}

void Presenter::dismissAlert(const AlertView* alert) {
  // The copy keeps the alert alive through the erase, so clearing visible_ never touches a freed
  // object.
  std::shared_ptr<AlertView> keep;
  for (auto& a : alerts_)
    if (a.get() == alert) keep = a;
  if (!keep) return;
  keep->visible_ = false;
  eraseFrom(alerts_, alert);
  notify();
}

void Presenter::dismissActionSheet(const ActionSheet* sheet) {
  std::shared_ptr<ActionSheet> keep;
  for (auto& s : sheets_)
    if (s.get() == sheet) keep = s;
  if (!keep) return;
  keep->visible_ = false;
  eraseFrom(sheets_, sheet);
  notify();
}

void Presenter::dismissOverlay(const Overlay* overlay) {
  std::shared_ptr<Overlay> keep;
  for (auto& o : overlays_)
    if (o.get() == overlay) keep = o;
  if (!keep) return;
  eraseFrom(overlays_, overlay);
  notify();
}

void Presenter::alertChanged(const AlertView* alert) {
  if (std::any_of(alerts_.begin(), alerts_.end(), [alert](const auto& a) { return a.get() == alert; })) notify();
}

AlertView* Presenter::topAlert() const { return alerts_.empty() ? nullptr : alerts_.back().get(); }
ActionSheet* Presenter::topActionSheet() const { return sheets_.empty() ? nullptr : sheets_.back().get(); }
Overlay* Presenter::topOverlay() const { return overlays_.empty() ? nullptr : overlays_.back().get(); }

bool Presenter::isShowing(const Overlay* overlay) const {
  return std::any_of(overlays_.begin(), overlays_.end(), [overlay](const auto& o) { return o.get() == overlay; });
}

bool Presenter::answerAlert(int buttonIndex) {
  if (alerts_.empty()) return false;
  // The local copy keeps the alert alive if its answer dismisses it.
  std::shared_ptr<AlertView> alert = alerts_.back();
  return alert->answer(buttonIndex);
}

bool Presenter::answerActionSheet(int buttonIndex) {
  if (sheets_.empty()) return false;
  std::shared_ptr<ActionSheet> sheet = sheets_.back();
  return sheet->answer(buttonIndex);
}

bool Presenter::typeIntoAlert(const std::string& text) {
  AlertView* alert = topAlert();
  if (alert == nullptr || !alert->hasTextField()) return false;
  alert->textField().text = text;
  notify();
  return true;
}

void Presenter::reset() {
  // Move out first: releasing an item may run code that shows or dismisses others.
  auto alerts = std::move(alerts_);
  auto sheets = std::move(sheets_);
  auto overlays = std::move(overlays_);
  alerts_.clear();
  sheets_.clear();
  overlays_.clear();
  // Overlays are cleared without a flag to reset, since isShowing goes by the list alone.
  for (auto& a : alerts) a->visible_ = false;
  for (auto& s : sheets) s->visible_ = false;
  notify();
}

PresenterObserverId Presenter::observe(std::function<void()> callback) {
  PresenterObserverId id = nextObserverId_++;
  observers_[id] = std::move(callback);
  return id;
}

void Presenter::removeObserver(PresenterObserverId id) { observers_.erase(id); }

void Presenter::notify() {
  // A copy is walked so callbacks may add or remove observers; one removed during the loop fails
  // the count check and is skipped.
  auto observers = observers_;
  for (auto& [id, callback] : observers) {
    if (observers_.count(id)) callback();
  }
}

}  // namespace dialbridge
