#include "platform/SavePanel.h"

#include "platform/MainLoop.h"

namespace dialbridge {

namespace {
SavePanel* installed = nullptr;
}  // namespace

void SavePanel::save(Request request, Finished finished) {
  if (installed != nullptr) {
    installed->present(std::move(request), std::move(finished));
    return;
  }
  if (!finished) return;
  MainLoop::main().post([finished = std::move(finished)] {
    finished(Result{Outcome::kFailed, {}, "no file can be saved here"});
  });
}

SavePanel* SavePanel::shared() { return installed; }

void SavePanel::setShared(SavePanel* panel) { installed = panel; }

}  // namespace dialbridge
