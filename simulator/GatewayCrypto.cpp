/*
 * Builds request signatures and login digests as Base64 of an HMAC-SHA1 under one fixed key, over
 * envelope fields joined with a fixed pass phrase or salt. Texts are compared with OpenSSL's
 * constant-time memcmp. RSA password work goes through one CRSA per instance, loaded from a PEM
 * file or from private_key.pem in the resources directory when no path is given.
 */
#include "GatewayCrypto.h"

#include <openssl/crypto.h>

#include "platform/Paths.h"
#include "unity/Base64.h"
#include "unity/HmacSHA1Service.h"

namespace dialbridge::sim {

namespace {

// The values the client compiles in: signing key, pass phrase and login salt.
constexpr std::string_view kSigningKey = "qarvel_signer";
constexpr std::string_view kPassPhrase = "appkeyphrase";
constexpr std::string_view kLoginSalt = "WELDRAMOXQUN";

std::filesystem::path orDefault(std::filesystem::path file) {
  return file.empty() ? Paths::resources() / "private_key.pem" : file;
}

}  // namespace

GatewayCrypto::GatewayCrypto(std::filesystem::path privateKeyFile) : rsa_({}, orDefault(std::move(privateKeyFile))) {}

std::string GatewayCrypto::signature(std::string_view sender, std::string_view command, std::string_view timestamp,
                                     std::string_view serialId) {
  std::string text;
  text.reserve(sender.size() + kPassPhrase.size() + command.size() + timestamp.size() + serialId.size());
  // Field order is part of the signature: sender, phrase, command, timestamp, serialId.
  text.append(sender).append(kPassPhrase).append(command).append(timestamp).append(serialId);
  return Base64::stringByEncodingData(HmacSHA1Service::hmacSHA1Ecode(kSigningKey, text));
}

std::string GatewayCrypto::loginDigest(std::string_view loginId, std::string_view password,
                                       std::string_view timestamp) {
  std::string text;
  text.append(loginId).append(password).append(kLoginSalt).append(timestamp);
  return Base64::stringByEncodingData(HmacSHA1Service::hmacSHA1Ecode(kSigningKey, text));
}

bool GatewayCrypto::sameText(std::string_view a, std::string_view b) {
  // Lengths are checked first because CRYPTO_memcmp compares a fixed byte count.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> GatewayCrypto::decryptPassword(std::string_view base64) {
  return rsa_.decryptByRsa(base64, CRSA::kPrivateKey);
}

std::optional<std::string> GatewayCrypto::encryptPassword(std::string_view clear) {
  return rsa_.encryptByRsa(clear, CRSA::kPrivateKey);
}

}  // namespace dialbridge::sim
