/*
 * Simulated phone for the demo: it follows this device's line in the simulator service and
 * publishes its state as Qt fields. A timer calls poll every kPollMs. poll reads the call and the
 * latest verification code, updates the fields and emits changed once if any of them differ. It
 * posts a calls-changed notification when the state name changes and closes the call screen when
 * the call is gone. Actions call the service and then poll at once, so the fields reflect them
 * without waiting for the timer.
 */
#include "DemoPhone.h"

#include "app/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "simulator/ConferenceService.h"

namespace dialbridge {

namespace {

QString stateName(sim::LineState state) {
  switch (state) {
    case sim::LineState::Dialing:
      return "dialing";
    case sim::LineState::Incoming:
      return "incoming";
    case sim::LineState::Connected:
      return "connected";
    case sim::LineState::Disconnected:
      return "disconnected";
    case sim::LineState::None:
      break;
  }
  return "";
}

// A missing setting reads as empty.
std::string setting(const char* key) { return SettingsStore::standard().get(key).value_or(""); }

}  // namespace

DemoPhone::DemoPhone(sim::ConferenceService& service, std::function<void()> becameActive, QObject* parent)
    : QObject(parent), service_(service), becameActive_(std::move(becameActive)) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &DemoPhone::poll);
  timer_.start();
}

// The telephone setting, else the number under verification, else kUnboundPhone; this number names
// the line in every service call.
std::string DemoPhone::phoneNumber() const {
  std::string phone = setting(settings::kTelephone);
  if (phone.empty()) phone = setting(settings::kVerifyPhone);
  return phone.empty() ? kUnboundPhone : phone;
}

QString DemoPhone::ownNumber() const {
  const std::string phone = phoneNumber();
  // kUnboundPhone shows as an empty number.
  return phone == kUnboundPhone ? QString() : QString::fromStdString(phone);
}

bool DemoPhone::sendText(const std::vector<std::string>& numbers, const std::string& body) {
  return service_.phoneTexted(phoneNumber(), numbers, body);
}

void DemoPhone::dial(const std::string& telUrl) {
  std::string number = telUrl.rfind("tel:", 0) == 0 ? telUrl.substr(4) : telUrl;
  if (number.rfind("//", 0) == 0) number = number.substr(2);
  Log::debug("demo phone " + phoneNumber() + " dials " + number);
  service_.phoneDialled(phoneNumber(), number);
  // The call screen opens right after dialing, before the service reports any state.
  callScreenShown_ = true;
  poll();
  emit changed();
}

std::vector<PhoneCall> DemoPhone::currentCalls() const {
  const sim::LineCall call = service_.phoneCall(phoneNumber());
  // At most one call, with a fixed id; None means no call at all.
  PhoneCall current{"demo-call", dialbridge::CallState::Dialing};
  switch (call.state) {
    case sim::LineState::None:
      return {};
    case sim::LineState::Dialing:
      current.callState = dialbridge::CallState::Dialing;
      break;
    case sim::LineState::Incoming:
      current.callState = dialbridge::CallState::Incoming;
      break;
    case sim::LineState::Connected:
      current.callState = dialbridge::CallState::Connected;
      break;
    case sim::LineState::Disconnected:
      current.callState = dialbridge::CallState::Disconnected;
      break;
  }
  return {current};
}

void DemoPhone::showCurrentCall() {
  // There is nothing to show without a call, or for one already disconnected.
  if (callScreenShown_ || callState_.isEmpty() || callState_ == "disconnected") return;
  callScreenShown_ = true;
  emit changed();
}

void DemoPhone::returnToApp() {
  if (!callScreenShown_) return;
  callScreenShown_ = false;
  emit changed();
  // becameActive_ runs only when the call screen actually closed.
  if (becameActive_) becameActive_();
}

void DemoPhone::hangUp() {
  service_.hangUpPhone(phoneNumber());
  poll();
  returnToApp();
}

void DemoPhone::answer() {
  // The call screen opens only if the service accepted the answer.
  if (service_.answerPhone(phoneNumber())) callScreenShown_ = true;
  poll();
  emit changed();
}

void DemoPhone::decline() {
  service_.hangUpPhone(phoneNumber());
  poll();
}

void DemoPhone::dismissVerification() {
  // Remembering the dismissed code keeps poll from showing it again until the service reports a
  // different latest code.
  dismissedCode_ = verificationCode_.toStdString();
  verificationCode_.clear();
  emit changed();
}

void DemoPhone::poll() {
  bool differs = false;
  auto set = [&differs](QString& field, const QString& value) {
    if (field == value) return;
    field = value;
    differs = true;
  };

  const sim::LineCall call = service_.phoneCall(phoneNumber());
  // Compared before set overwrites callState_.
  const bool stateChanged = callState_ != stateName(call.state);
  set(callState_, stateName(call.state));
  set(callNumber_, QString::fromStdString(call.number));
  set(callConference_, QString::fromStdString(call.conferenceId));
  // A call that is over closes the call screen: the user is back in the app.
  const bool callOver = callScreenShown_ && call.state == sim::LineState::None;

  // The verification code is read out to the number under verification while it waits.
  QString code;
  QString phone;
  // A code shows only while verification is in progress ("YES"); otherwise both fields become
  // empty.
  if (setting(settings::kVerifyIn) == "YES") {
    const std::string verifying = setting(settings::kVerifyPhone);
    if (auto latest = service_.latestAuthCode(verifying); latest && *latest != dismissedCode_) {
      code = QString::fromStdString(*latest);
      phone = QString::fromStdString(verifying);
    }
  }
  set(verificationCode_, code);
  set(verificationPhone_, phone);

  if (differs) emit changed();
  // The notification is posted only when the state name changes, not the number or conference.
  if (stateChanged) NotificationCenter::defaultCenter().post(kCallsChangedNotification);
  // Runs last, so returnToApp emits changed and calls becameActive_ after all fields are current.
  if (callOver) returnToApp();
}

}  // namespace dialbridge
