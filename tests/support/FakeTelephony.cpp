#include "support/FakeTelephony.h"

namespace dialbridge::test {

FakeTelephony::FakeTelephony() { Telephony::setShared(this); }

FakeTelephony::~FakeTelephony() {
  if (&Telephony::shared() == this) Telephony::setShared(nullptr);
}

}  // namespace dialbridge::test
