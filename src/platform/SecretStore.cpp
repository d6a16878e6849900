/*
 * Keeps the process-wide keyring behind one mutex so any thread may set or read it; shared returns
 * a counted reference, which is null until one is set.
 */
#include "platform/SecretStore.h"

#include <mutex>

namespace dialbridge {

namespace {
std::mutex g_mutex;
std::shared_ptr<SecretStore> g_shared;
}  // namespace

std::shared_ptr<SecretStore> SecretStore::shared() {
  std::lock_guard lock(g_mutex);
  return g_shared;
}

void SecretStore::setShared(std::shared_ptr<SecretStore> store) {
  std::lock_guard lock(g_mutex);
  g_shared = std::move(store);
}

}  // namespace dialbridge
