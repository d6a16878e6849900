/*
 * Shows the in-window reminder alert and keeps its message current. The constructor shows the
 * alert and calls follow(), which rewrites the text and arms a single timer for the next change.
 * This repeats until the alert closes or the grace time ends. Timer callbacks hold a weak_ptr to
 * alive_, which expires with the prompt.
 */
#include "conference/ReminderPrompt.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "conference/ReminderSchedule.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

ReminderPrompt::ReminderPrompt(std::string title, double start, std::vector<Notifier::Action> actions,
                               std::function<void(const std::string& key)> onAction)
    : start_(start) {
  std::vector<std::string> labels;
  for (const Notifier::Action& action : actions) labels.push_back(action.label);
  std::weak_ptr<bool> alive = alive_;
  alert_ = AlertView::make(std::move(title), text(start, MainLoop::main().now()), localized("reminder_not_now"),
                           std::move(labels), [this, alive, actions, onAction](AlertView&, int index) {
                             // Any answer, "Not now" included, cancels the pending timer.
                             if (!alive.expired()) stop();
                             // Index 0 is "Not now".
                             if (index >= 1 && index <= static_cast<int>(actions.size()) && onAction)
                               onAction(actions[static_cast<std::size_t>(index - 1)].key);
                           });
  alert_->show();
  follow();
}

ReminderPrompt::~ReminderPrompt() {
  stop();
  Presenter::shared().dismissAlert(alert_.get());
}

bool ReminderPrompt::isShowing() const { return alert_->isVisible(); }

// Example: 250 s left gives ceil(4.17) = 5 minutes, and 60 s left gives 1; at or after the start
// the text says the conference has started.
std::string ReminderPrompt::text(double start, double now) {
  if (now >= start) return localized("reminder_started");
  // "In 1 min." up to the start itself: the minutes left, counted up.
  return formatText(localized("reminder_body"), static_cast<long long>(std::ceil((start - now) / 60)));
}

double ReminderPrompt::nextChange(double start, double now) {
  if (now >= start) return start + ReminderSchedule::kGrace;
  // This is the next whole minute before the start: with 250 s left it is start − 4 × 60, 10 s
  // away, when the text turns to 4; with 60 s or less left it is the start itself.
  return start - (std::ceil((start - now) / 60) - 1) * 60;
}

void ReminderPrompt::follow() {
  // The timer that called follow() has already fired, so its id is spent.
  timer_ = 0;
  if (!alert_->isVisible()) return;
  MainLoop& loop = MainLoop::main();
  const double now = loop.now();
  // Past the grace time the alert closes itself and no timer is set.
  if (now >= start_ + ReminderSchedule::kGrace) {
    Presenter::shared().dismissAlert(alert_.get());
    return;
  }
  alert_->setMessage(text(start_, now));
  // A timer that fires a little early finds the same text and waits the rest.
  std::weak_ptr<bool> alive = alive_;
  timer_ = loop.after(nextChange(start_, now) - now, [this, alive] {
    if (!alive.expired()) follow();
  });
}

void ReminderPrompt::stop() {
  if (timer_ != 0) MainLoop::main().cancel(timer_);
  timer_ = 0;
}

}  // namespace dialbridge
