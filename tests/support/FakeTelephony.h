#pragma once

#include <string>
#include <vector>

#include "platform/Telephony.h"

namespace dialbridge::test {

// A telephony for screen tests: installs itself as Telephony::shared() for its lifetime,
// records every address dialled and reports the calls the test sets.
//
//   test::FakeTelephony phone;
//   ... the screen dials ...
//   EXPECT_EQ(phone.dialled(), std::vector<std::string>{"tel:4008190000"});
//   phone.setCalls({{"1", CallState::Connected}});
class FakeTelephony : public Telephony {
 public:
  FakeTelephony();
  ~FakeTelephony() override;
  FakeTelephony(const FakeTelephony&) = delete;
  FakeTelephony& operator=(const FakeTelephony&) = delete;

  void dial(const std::string& telUrl) override { dialled_.push_back(telUrl); }
  std::vector<PhoneCall> currentCalls() const override { return calls_; }

  const std::vector<std::string>& dialled() const { return dialled_; }
  // Sets the current calls and says so (kCallsChangedNotification).
  void setCalls(std::vector<PhoneCall> calls);
  // One current call in the given state.
  void setCall(CallState state) { setCalls({PhoneCall{"call-1", state}}); }
  void showCurrentCall() override { ++callShown_; }
  // How often the call's screen was asked to the front.
  int callShown() const { return callShown_; }
  void clear() {
    dialled_.clear();
    calls_.clear();
  }

 private:
  std::vector<std::string> dialled_;
  std::vector<PhoneCall> calls_;
  int callShown_ = 0;
};

}  // namespace dialbridge::test
