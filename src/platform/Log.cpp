/*
 * Keeps the verbose flag in an atomic and serialises writes to stderr under a mutex, so lines from
 * different threads do not interleave.
 */
#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace dialbridge {

namespace {
std::atomic<bool> g_verbose{false};
std::mutex g_writeMutex;
}  // namespace

void Log::setVerbose(bool on) { g_verbose = on; }
bool Log::verbose() { return g_verbose; }

void Log::debug(const std::string& line) {
  if (!g_verbose) return;
  std::lock_guard lock(g_writeMutex);
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace dialbridge
