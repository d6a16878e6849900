/*
 * Enciphers and deciphers a meeting code's password through the shared RSA helper, turning any
 * failure into empty text.
 */
#include "conference/MCodeModel.h"

#include "unity/RSA/CRSA.h"

namespace dialbridge {

void MCodeModel::setThePassword(const std::string& plain) {
  mPassword = CRSA::shareInstance().encryptByRsa(plain, CRSA::kPublicKey).value_or(std::string());
}

std::string MCodeModel::getThePassword() const {
  if (mPassword.empty()) return {};
  return CRSA::shareInstance().decryptByRsa(mPassword, CRSA::kPrivateKey).value_or(std::string());
}

}  // namespace dialbridge
