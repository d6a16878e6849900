#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/Telephony.h"

namespace dialbridge::sim {
class ConferenceService;
}

namespace dialbridge {

// The demo's telephone, for the embedded simulator: this computer plays the user's phone.
// Dialling puts the call on the simulator's phone line and brings the phone's call screen
// to the front (the app is "in the background" meanwhile); returning to the app from that
// screen is the app becoming active again. The simulator's voice calls to this phone show
// as banners: the verification code being read out, and the service's call-back ringing.
// This phone's number is the verified "telephone" setting (or the number under
// verification).
class DemoPhone : public QObject, public Telephony {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the demo phone comes with the embedded gateway: App.phone")
  // "", "dialing", "incoming", "connected" or "disconnected".
  Q_PROPERTY(QString callState READ callState NOTIFY changed)
  // The other end: the number dialled, or the caller.
  Q_PROPERTY(QString callNumber READ callNumber NOTIFY changed)
  // The conference the connected call is in; "" when none.
  Q_PROPERTY(QString callConference READ callConference NOTIFY changed)
  // The phone's call screen is in front of the app.
  Q_PROPERTY(bool callScreenShown READ callScreenShown NOTIFY changed)
  // The code a voice call is reading out to this phone; "" when no such call.
  Q_PROPERTY(QString verificationCode READ verificationCode NOTIFY changed)
  Q_PROPERTY(QString verificationPhone READ verificationPhone NOTIFY changed)
  // This phone's own number.
  Q_PROPERTY(QString ownNumber READ ownNumber NOTIFY changed)

 public:
  static constexpr int kPollMs = 400;
  // The line's name for this phone before any number is bound to it.
  static constexpr char kUnboundPhone[] = "unbound-phone";

  // becameActive runs when the user returns to the app from the call screen.
  DemoPhone(sim::ConferenceService& service, std::function<void()> becameActive, QObject* parent = nullptr);

  // Telephony
  void dial(const std::string& telUrl) override;
  std::vector<PhoneCall> currentCalls() const override;
  // The call screen comes to the front again while there is a call.
  void showCurrentCall() override;

  QString callState() const { return callState_; }
  QString callNumber() const { return callNumber_; }
  QString callConference() const { return callConference_; }
  bool callScreenShown() const { return callScreenShown_; }
  QString verificationCode() const { return verificationCode_; }
  QString verificationPhone() const { return verificationPhone_; }
  QString ownNumber() const;

  // This phone's number on the simulator's line.
  std::string phoneNumber() const;
  // Sends a text message to each number over the simulator's line; false when it could not.
  bool sendText(const std::vector<std::string>& numbers, const std::string& body);

  // Leaves the call screen for the app (the call goes on).
  Q_INVOKABLE void returnToApp();
  // Ends the call and returns to the app.
  Q_INVOKABLE void hangUp();
  // Answers the ringing call-back; the call screen comes to the front.
  Q_INVOKABLE void answer();
  // Turns the ringing call-back down.
  Q_INVOKABLE void decline();
  // The verification call was listened to: its banner goes.
  Q_INVOKABLE void dismissVerification();
  // Reads the line again now (the timer does it every kPollMs).
  Q_INVOKABLE void poll();

 signals:
  void changed();

 private:
  sim::ConferenceService& service_;
  std::function<void()> becameActive_;
  QTimer timer_;
  QString callState_;
  QString callNumber_;
  QString callConference_;
  bool callScreenShown_ = false;
  QString verificationCode_;
  QString verificationPhone_;
  std::string dismissedCode_;
};

}  // namespace dialbridge
