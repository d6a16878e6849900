/*
 * Counts failed password entries and alerts the user, first with the attempts left and then, past
 * the limit, with the wait in minutes. Two one-shot timers on the main loop reset the count.
 */
#include "unity/InputProtect.h"

#include "app/LocalizationManager.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

InputProtect::InputProtect(std::int32_t limitNums, double limitTimes, double waitTimes)
    : limitNums_(limitNums), limitTimes_(limitTimes), waitTimes_(waitTimes) {}

InputProtect::~InputProtect() {
  stop(timer_);
  stop(waitTimer_);
}

void InputProtect::stop(TimerId& id) {
  if (id != 0 && loop_ != nullptr) loop_->cancel(id);
  id = 0;
}

void InputProtect::inputFailed() {
  std::int64_t n = currentInput_;
  if (n == 0) {
    stop(timer_);
    loop_ = &MainLoop::main();
    timer_ = loop_->after(limitTimes_, [this] {
      timer_ = 0;
      clearLimit();
    });
  } else if (n >= std::int64_t{limitNums_} - 1) {
    if (waitTimer_ == 0) {
      loop_ = &MainLoop::main();
      waitTimer_ = loop_->after(waitTimes_, [this] {
        waitTimer_ = 0;
        clearLimit();
      });
    }
    // Whole minutes, rounded down: 90 seconds shows 1.
    auto minutes = static_cast<long long>(waitTimes_ / 60);
    LocalizationManager::alertWithTitle(localized("other_notice"), formatText(localized("home_note16"), minutes));
    return;
  }
  LocalizationManager::alertWithTitle(localized("other_notice"),
                                      formatText(localized("home_note15"), std::int64_t{limitNums_} - 1 - n));
  ++currentInput_;
}

void InputProtect::clearLimit() {
  stop(waitTimer_);
  currentInput_ = 0;
}

}  // namespace dialbridge
