/*
 * Keeps the installed idle timer in an atomic slot and falls back to a static timer whose calls do
 * nothing.
 */
#include "platform/IdleTimer.h"

#include <atomic>

namespace dialbridge {

namespace {

class NoIdleTimer : public IdleTimer {
 public:
  void setIdleTimerDisabled(bool) override {}
};

std::atomic<IdleTimer*>& slot() {
  static std::atomic<IdleTimer*> installed{nullptr};
  return installed;
}

}  // namespace

IdleTimer& IdleTimer::shared() {
  static NoIdleTimer none;
  IdleTimer* installed = slot().load();
  return installed ? *installed : none;
}

void IdleTimer::setShared(IdleTimer* timer) { slot().store(timer); }

}  // namespace dialbridge
