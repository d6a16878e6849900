#pragma once

#include <string>

namespace dialbridge {

// One stored meeting code. The password is kept enciphered (RSA, public key); the
// selection flag lives in memory only.
struct MCodeModel {
  bool isSelected = false;
  std::string mCode;
  std::string mPassword;  // Base64 RSA ciphertext; empty when there is none
  std::string mTelephone;

  // Enciphers plain with the public key and keeps the result; empty when that fails.
  void setThePassword(const std::string& plain);
  // The plain password deciphered with the private key; empty when there is none or it
  // cannot be deciphered.
  std::string getThePassword() const;
};

}  // namespace dialbridge
