#pragma once

#include <cstdint>

#include "platform/MainLoop.h"

namespace dialbridge {

// Counts wrong meeting-code passwords and warns the user: limitNums - 1 failures within
// limitTimes seconds each show how many attempts remain; every failure after that shows a
// waiting notice for waitTimes. The window timer (limitTimes after the first failure) or
// the waiting timer (waitTimes after the count ran out), whichever fires first, restarts
// the count. It only counts and warns; it blocks nothing. Main thread only.
class InputProtect {
 public:
  InputProtect(std::int32_t limitNums, double limitTimes, double waitTimes);
  ~InputProtect();
  InputProtect(const InputProtect&) = delete;
  InputProtect& operator=(const InputProtect&) = delete;

  // Registers one failed attempt and shows its alert ("home_note15" or "home_note16").
  void inputFailed();
  // Stops the waiting timer and restarts the count at 0.
  void clearLimit();

  std::int32_t limitNums() const { return limitNums_; }
  void setLimitNums(std::int32_t value) { limitNums_ = value; }
  std::int32_t currentInput() const { return currentInput_; }
  void setCurrentInput(std::int32_t value) { currentInput_ = value; }
  double limitTimes() const { return limitTimes_; }
  void setLimitTimes(double value) { limitTimes_ = value; }
  double waitTimes() const { return waitTimes_; }
  void setWaitTimes(double value) { waitTimes_ = value; }
  // Whether the window timer / the waiting timer is running.
  bool timer() const { return timer_ != 0; }
  bool waitTimer() const { return waitTimer_ != 0; }

 private:
  void stop(TimerId& id);

  std::int32_t limitNums_;
  std::int32_t currentInput_ = 0;
  double limitTimes_;
  double waitTimes_;
  TimerId timer_ = 0;
  TimerId waitTimer_ = 0;
  MainLoop* loop_ = nullptr;  // the loop the timers run on
};

}  // namespace dialbridge
