/*
 * Holds the current main loop in an atomic pointer and the stop-handler registry under one mutex.
 * setMain and postToMain both take that mutex, so a postToMain call either reaches the old loop
 * before its stop handlers run or sees the new loop.
 */
#include "platform/MainLoop.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/LoopStopHandlers.h"

namespace dialbridge {

namespace {

std::atomic<MainLoop*> g_main{nullptr};

struct StopHandlers {
  std::mutex mutex;  // also held while the loop changes
  std::map<LoopStopHandlers::Id, std::function<void()>> handlers;
  LoopStopHandlers::Id next = 1;
};

// Never destroyed: clients that outlive main() still remove their handler.
StopHandlers& stopHandlers() {
  static StopHandlers* handlers = new StopHandlers();
  return *handlers;
}

}  // namespace

MainLoop& MainLoop::main() {
  MainLoop* loop = g_main.load();
  // Aborts instead of returning null, so callers never need to check.
  if (loop == nullptr) {
    std::fputs("dialbridge: no main loop was set\n", stderr);
    std::abort();
  }
  return *loop;
}

void MainLoop::setMain(MainLoop* loop) {
  StopHandlers& registry = stopHandlers();
  std::lock_guard lock(registry.mutex);
  // Setting the same loop again runs no handlers.
  if (g_main.load() == loop) return;
  // The first install runs none; handlers run with the registry mutex held, so adding or removing
  // a handler from inside one would lock it again.
  if (g_main.load() != nullptr) {
    for (auto& [id, stop] : registry.handlers) stop();
  }
  g_main.store(loop);
}

bool MainLoop::postToMain(std::function<void()> fn) {
  std::lock_guard lock(stopHandlers().mutex);
  MainLoop* loop = g_main.load();
  // Without a loop, fn is dropped and the caller learns so from false.
  if (loop == nullptr) return false;
  loop->post(std::move(fn));
  return true;
}

LoopStopHandlers::Id LoopStopHandlers::add(std::function<void()> stop) {
  StopHandlers& registry = stopHandlers();
  std::lock_guard lock(registry.mutex);
  // Ids start at 1 and are never reused.
  const Id id = registry.next++;
  registry.handlers.emplace(id, std::move(stop));
  return id;
}

void LoopStopHandlers::remove(Id id) {
  StopHandlers& registry = stopHandlers();
  std::lock_guard lock(registry.mutex);
  // Erasing an unknown or already removed id does nothing.
  registry.handlers.erase(id);
}

}  // namespace dialbridge
