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
  void setCalls(std::vector<PhoneCall> calls) { calls_ = std::move(calls); }
  // One current call in the given state.
  void setCall(CallState state) { calls_ = {PhoneCall{"call-1", state}}; }
  void clear() {
    dialled_.clear();
    calls_.clear();
  }

 private:
  std::vector<std::string> dialled_;
  std::vector<PhoneCall> calls_;
};

}  // namespace dialbridge::test
