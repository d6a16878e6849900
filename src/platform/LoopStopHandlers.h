#pragma once

#include <cstdint>
#include <functional>

namespace dialbridge {

// How to stop the threads that post to the main loop: MainLoop::setMain runs every handler
// before it replaces (or clears) the loop, so nothing is posted to a loop on its way out.
// Handlers run on the thread that calls setMain, one at a time, and must not add or remove
// handlers.
class LoopStopHandlers {
 public:
  using Id = std::uint64_t;
  static Id add(std::function<void()> stop);
  static void remove(Id id);
};

}  // namespace dialbridge
