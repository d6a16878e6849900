#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dialbridge {

// The platform's text-message composer: shows the recipients and the body, and the user
// sends the message from there (the phone sends it, not the gateway). Main thread only.
class MessageComposer {
 public:
  // How the composer finished. Platforms may report other values; screens treat any other
  // value as "unknown".
  enum Result : int {
    kCancelled = 0,
    kSent = 1,
    kFailed = 2,
    kUnknown = 3,  // handed on (copied, or given to another program): not known whether sent
  };
  using Finished = std::function<void(int result)>;

  virtual ~MessageComposer() = default;

  // Whether text messages can be sent from here at all.
  virtual bool canSendText() const = 0;
  // Shows the composer. finished runs once, on the main loop, after the composer has gone.
  virtual void present(const std::vector<std::string>& recipients, const std::string& body, Finished finished) = 0;

  // The installed composer, or nullptr where the platform has none.
  static MessageComposer* shared();
  // Installs the process-wide composer (not owned; start-up, tests); nullptr removes it.
  static void setShared(MessageComposer* composer);
};

}  // namespace dialbridge
