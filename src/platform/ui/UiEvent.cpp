#include "platform/ui/UiEvent.h"

#include <vector>

namespace dialbridge {

namespace {
thread_local int t_depth = 0;
thread_local std::vector<std::shared_ptr<void>>* t_pending = nullptr;
}  // namespace

UiEvent::UiEvent() { ++t_depth; }

UiEvent::~UiEvent() {
  if (--t_depth > 0) return;
  // Releasing may run destructors that release more; drain until nothing is left.
  while (t_pending != nullptr) {
    std::unique_ptr<std::vector<std::shared_ptr<void>>> batch(t_pending);
    t_pending = nullptr;
    ++t_depth;
    batch.reset();
    --t_depth;
  }
}

void UiEvent::releaseLater(std::shared_ptr<void> object) {
  if (t_depth == 0) return;  // released here, when object goes out of scope
  if (t_pending == nullptr) t_pending = new std::vector<std::shared_ptr<void>>();
  t_pending->push_back(std::move(object));
}

bool UiEvent::active() { return t_depth > 0; }

}  // namespace dialbridge
