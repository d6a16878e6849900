#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dialbridge {

// Desktop notifications (a summary line and a body) for things that happen while the user
// looks elsewhere. The desktop installs one on the session's notification service; without
// it nothing shows (the text is logged). Main thread only.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void notify(const std::string& summary, const std::string& body) = 0;

  // A button of a notification: the key onAction hears, and its label.
  struct Action {
    std::string key;
    std::string label;
  };
  // A notification that stays beside the others, with buttons; onAction hears the key of the
  // one pressed, on the main thread. When the desktop cannot show it, unshown runs instead (on
  // the main thread), so that the caller can ask in its own window. A notifier without buttons
  // shows it as notify() does.
  virtual void notifyWithActions(const std::string& summary, const std::string& body,
                                 const std::vector<Action>& actions,
                                 std::function<void(const std::string& key)> onAction, std::function<void()> unshown) {
    (void)actions;
    (void)onAction;
    (void)unshown;
    notify(summary, body);
  }

  // The installed notifier, or one that only logs.
  static Notifier& shared();
  // Installs the process-wide notifier (not owned; start-up, tests); nullptr removes it.
  static void setShared(Notifier* notifier);
};

// Whether the application's window is the one the user works in. The front end reports
// changes; without a front end (tests, the command line) it counts as active.
class ApplicationState {
 public:
  static bool isActive();
  static void setActive(bool active);
};

}  // namespace dialbridge
