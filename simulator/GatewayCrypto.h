#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "unity/RSA/CRSA.h"

namespace dialbridge::sim {

// The gateway's side of the client's cryptography: request signatures, login digests and
// the RSA key whose public half the client ships.
class GatewayCrypto {
 public:
  // privateKeyFile: the PEM RSA private key; empty for "private_key.pem" in the resources.
  explicit GatewayCrypto(std::filesystem::path privateKeyFile = {});

  // The verifyData a request with these envelope values must carry.
  static std::string signature(std::string_view sender, std::string_view command, std::string_view timestamp,
                               std::string_view serialId);
  // The LoginAuthen "password" digest of a clear password at the request's timestamp.
  static std::string loginDigest(std::string_view loginId, std::string_view password, std::string_view timestamp);
  // Compares two texts in time independent of where they differ.
  static bool sameText(std::string_view a, std::string_view b);

  // A password the client enciphered with the public key (OneKeyEnterConf); the empty text
  // when it does not decrypt, nothing when the private key cannot be loaded.
  std::optional<std::string> decryptPassword(std::string_view base64);
  // A password enciphered with the private key so that the client's public key reads it
  // (OrderConf and QueryConfList replies); nothing when that fails.
  std::optional<std::string> encryptPassword(std::string_view clear);

 private:
  CRSA rsa_;
};

}  // namespace dialbridge::sim
