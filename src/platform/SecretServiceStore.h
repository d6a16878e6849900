#pragma once

#include <mutex>
#include <string>

#include "platform/SecretStore.h"

namespace dialbridge {

// The freedesktop Secret Service (GNOME Keyring, KWallet) through libsecret, which is loaded
// on first use (dlopen), so a start that never needs a password does not load it or GIO.
// Each secret is filed under the schema "org.dialbridge.Dialbridge.HostPassword" with the
// attributes "home" (the app home) and "account", in the default collection. Install it only
// where the session bus may answer (sessionBusMayAnswer); every call reports what happened.
class SecretServiceStore : public SecretStore {
 public:
  SecretServiceStore() = default;

  SecretOutcome store(const std::string& account, const std::string& password) override;
  SecretOutcome lookup(const std::string& account) override;
  SecretOutcome clear(const std::string& account) override;

 private:
  std::mutex mutex_;  // one keyring call at a time
};

}  // namespace dialbridge
