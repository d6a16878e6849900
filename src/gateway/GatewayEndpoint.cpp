/*
 * Holds the gateway base URL process-wide behind one mutex. The stored value starts as
 * defaultBaseUrl and is replaced by setBaseUrl. url appends the fixed path to a locked copy of it.
 */
#include "gateway/GatewayEndpoint.h"

#include <mutex>

#ifndef DIALBRIDGE_DEFAULT_GATEWAY
#define DIALBRIDGE_DEFAULT_GATEWAY ""
#endif

namespace dialbridge {

namespace {

std::mutex g_mutex;

std::string& base() {
  // Function-local static: filled from defaultBaseUrl on first use; callers hold g_mutex around
  // every access.
  static std::string value = GatewayEndpoint::defaultBaseUrl();
  return value;
}

}  // namespace

std::string GatewayEndpoint::defaultBaseUrl() {
  std::string compiled = DIALBRIDGE_DEFAULT_GATEWAY;
  while (!compiled.empty() && compiled.back() == '/') compiled.pop_back();
  // An empty or all-slash compiled value, e.g. "/", falls back to the loopback address.
  return compiled.empty() ? std::string("http://127.0.0.1:8080") : compiled;
}

void GatewayEndpoint::setBaseUrl(const std::string& url) {
  std::string trimmed = url;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  // The trimming above runs unlocked on a local copy; only the store is guarded.
  std::lock_guard lock(g_mutex);
  base() = trimmed;
}

std::string GatewayEndpoint::baseUrl() {
  std::lock_guard lock(g_mutex);
  return base();
}

std::string GatewayEndpoint::url() { return baseUrl() + kPath; }

}  // namespace dialbridge
