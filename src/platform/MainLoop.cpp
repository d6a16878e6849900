#include "platform/MainLoop.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstdio>

namespace dialbridge {

namespace {
std::atomic<MainLoop*> g_main{nullptr};
}

MainLoop& MainLoop::main() {
  MainLoop* loop = g_main.load();
  if (loop == nullptr) {
    std::fputs("dialbridge: no main loop was set\n", stderr);
    std::abort();
  }
  return *loop;
}

void MainLoop::setMain(MainLoop* loop) { g_main.store(loop); }

}  // namespace dialbridge
