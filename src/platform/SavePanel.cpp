/*
 * Sends saves to the installed panel, held in a file-level pointer. Without one, a non-empty
 * finished still runs, later on the main loop, with a failure result.
 */
#include "platform/SavePanel.h"

#include "platform/MainLoop.h"

namespace dialbridge {

namespace {
SavePanel* installed = nullptr;
}  // namespace

std::string SavePanel::fileNamePart(const std::string& text) {
  std::string out;
  for (char c : text)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') out += c;
  // Example: "Conf 80003/a" gives "Conf80003a". Spaces, punctuation and non-ASCII bytes are
  // dropped before the result is cut to 40 characters.
  return out.substr(0, 40);
}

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
