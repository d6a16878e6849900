#pragma once

#include <string>
#include <vector>

namespace dialbridge {

// The state of one current call, as the platform's call centre reports it.
enum class CallState {
  Dialing,       // placed by this phone, not yet answered
  Incoming,      // ringing on this phone
  Connected,     // talking
  Disconnected,  // ended, about to leave the list
};

struct PhoneCall {
  std::string callId;
  CallState callState = CallState::Dialing;
};

// Placing telephone calls and reading the current ones. The desktop hands "tel:" addresses
// to the system (or to the simulator's phone line in the demo); tests install a fake.
// Main thread only.
class Telephony {
 public:
  virtual ~Telephony() = default;

  // Offers a call to the address ("tel:NUMBER"); the platform asks the user before it dials.
  virtual void dial(const std::string& telUrl) = 0;
  // The calls now current, oldest first; empty when there are none.
  virtual std::vector<PhoneCall> currentCalls() const = 0;
  // Brings the current call's screen to the front where the platform has one; else nothing.
  virtual void showCurrentCall() {}

  // Posted on the default NotificationCenter by a telephony that sees its calls change.
  static constexpr char kCallsChangedNotification[] = "NOTI_CALLS_CHANGED";

  // The installed telephony, or one that places no call and reports none (it logs the
  // address) when nothing was installed.
  static Telephony& shared();
  // Installs the process-wide telephony (not owned; start-up, tests); nullptr removes it.
  static void setShared(Telephony* telephony);
};

// Where the home screen checks, during a call, that the data network answers: any reply
// to an empty POST there means it does. Safe from any thread.
class ProbeHost {
 public:
  // An absolute URL; "" goes back to the default.
  static void setUrl(const std::string& url);
  // The URL set, or "" when none was set (the caller picks its default).
  static std::string url();
};

}  // namespace dialbridge
