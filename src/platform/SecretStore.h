#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dialbridge {

// What a keyring call came to: done (with the secret for a lookup that found one), or failed
// with the keyring's reason. A lookup that finds nothing is done with no secret.
struct SecretOutcome {
  bool done = false;
  std::optional<std::string> secret;
  std::string reason;

  static SecretOutcome ok(std::optional<std::string> found = std::nullopt) { return {true, std::move(found), {}}; }
  static SecretOutcome failed(std::string why) { return {false, std::nullopt, std::move(why)}; }
};

// The desktop's keyring, where remembered host passwords go instead of the accounts file
// (one secret per account name of the current app home). There is none by default: the
// program installs one where the session bus answers (DesktopApp), and callers keep the
// password themselves where there is none or it fails. Safe from any thread.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual SecretOutcome store(const std::string& account, const std::string& password) = 0;
  virtual SecretOutcome lookup(const std::string& account) = 0;
  // Removing a secret that is not there is done, not failed.
  virtual SecretOutcome clear(const std::string& account) = 0;

  // The process-wide keyring; null when there is none.
  static std::shared_ptr<SecretStore> shared();
  static void setShared(std::shared_ptr<SecretStore> store);
};

}  // namespace dialbridge
