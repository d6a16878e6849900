/*
 * Keeps the installed telephony in an atomic pointer that is not owned, falling back to a static
 * object that logs the address and reports no calls. Keeps the probe URL as a string guarded by
 * its own mutex.
 */
#include "platform/Telephony.h"

#include <atomic>
#include <mutex>

#include "platform/Log.h"

namespace dialbridge {

namespace {

class NoTelephony : public Telephony {
 public:
  void dial(const std::string& telUrl) override { Log::debug("no telephony installed, not dialling " + telUrl); }
  std::vector<PhoneCall> currentCalls() const override { return {}; }
};

std::atomic<Telephony*>& slot() {
  // Atomic, so shared and setShared need no lock; the pointer is stored as given and never deleted
  // here.
  static std::atomic<Telephony*> installed{nullptr};
  return installed;
}

std::mutex g_probeMutex;
std::string g_probeUrl;

}  // namespace

Telephony& Telephony::shared() {
  static NoTelephony none;
  Telephony* installed = slot().load();
  return installed ? *installed : none;
}

void Telephony::setShared(Telephony* telephony) { slot().store(telephony); }

void ProbeHost::setUrl(const std::string& url) {
  std::lock_guard lock(g_probeMutex);
  g_probeUrl = url;
}

std::string ProbeHost::url() {
  std::lock_guard lock(g_probeMutex);
  return g_probeUrl;
}

}  // namespace dialbridge
