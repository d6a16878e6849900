/*
 * Installs the fake as the shared telephony, posts kCallsChangedNotification when the test
 * replaces the calls, and uninstalls itself only while still shared.
 */
#include "support/FakeTelephony.h"

#include "platform/NotificationCenter.h"

namespace dialbridge::test {

FakeTelephony::FakeTelephony() { Telephony::setShared(this); }

void FakeTelephony::setCalls(std::vector<PhoneCall> calls) {
  calls_ = std::move(calls);
  NotificationCenter::defaultCenter().post(kCallsChangedNotification);
}

FakeTelephony::~FakeTelephony() {
  if (&Telephony::shared() == this) Telephony::setShared(nullptr);
}

}  // namespace dialbridge::test
