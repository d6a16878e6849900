/*
 * Holds the installed notifier and the app's active flag as file-level state; with no notifier
 * installed, shared() returns a static notifier that only logs.
 */
#include "platform/Notifier.h"

#include "platform/Log.h"

namespace dialbridge {

namespace {

class LoggingNotifier : public Notifier {
 public:
  void notify(const std::string& summary, const std::string& body) override {
    Log::debug("notification: " + summary + (body.empty() ? "" : ": " + body));
  }
};

Notifier* installed = nullptr;
// Starts true, so the app counts as active until a front end reports otherwise.
bool active = true;

}  // namespace

Notifier& Notifier::shared() {
  static LoggingNotifier fallback;
  return installed != nullptr ? *installed : fallback;
}

void Notifier::setShared(Notifier* notifier) { installed = notifier; }

bool ApplicationState::isActive() { return active; }

void ApplicationState::setActive(bool isActive) { active = isActive; }

}  // namespace dialbridge
