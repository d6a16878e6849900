#pragma once

#include <openssl/types.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace dialbridge {

// RSA with PKCS #1 v1.5 padding for meeting-code and conference passwords.
//
// Key types: 0 (kPublicKey) is the "PUBLIC KEY" PEM file, 1 (kPrivateKey) the RSA private
// key PEM file. Every encrypt/decrypt reloads the key of the requested type from its file,
// so a replaced file takes effect at once (an unchanged file is not parsed again).
//
//   public encrypt  -> private decrypt   (meeting-code passwords: the client stores them
//                                          public-encrypted, the gateway reads them privately)
//   private encrypt -> public decrypt    (booking passwords: the gateway encrypts them
//                                          privately, the client reads them publicly)
//
// Texts are turned into bytes one byte per UTF-16 unit (its low eight bits), so ASCII
// passes through unchanged; decrypted bytes are read up to the first NUL, one character
// per byte. Calls on one instance are serialised by a mutex.
class CRSA {
 public:
  static constexpr int kPublicKey = 0;
  static constexpr int kPrivateKey = 1;
  static constexpr int kPKCS1Padding = 1;  // OpenSSL's RSA_PKCS1_PADDING

  // The process-wide instance, reading "public_key.pem" and "private_key.pem" from the
  // resource folder (Paths::resources(), looked up on every load).
  static CRSA& shareInstance();

  // An instance on the default resource files.
  CRSA();
  // An instance on explicit key files; either path may be empty when that key is not needed.
  CRSA(std::filesystem::path publicKeyFile, std::filesystem::path privateKeyFile);
  ~CRSA();
  CRSA(const CRSA&) = delete;
  CRSA& operator=(const CRSA&) = delete;

  // Loads the key of the given type, replacing the held one. False when the file cannot be
  // read or parsed (no usable key is held then).
  bool importRSAKeyWithType(int type);

  // The held key's modulus size in bytes, minus 11 for paddings 1 and 2; 0 with no key.
  int getBlockSizeWithRSA_PADDING_TYPE(int padding) const;

  // Encrypts text as one block (private key for type 1, public key for type 0) and returns
  // the padded Base64 of the ciphertext; nothing when the key cannot be loaded or the text
  // is longer than the block size (modulus size minus 11 bytes).
  std::optional<std::string> encryptByRsa(std::string_view text, int keyType);

  // Decrypts Base64 ciphertext (private key for type 1, public key for type 0). Nothing when
  // the key cannot be loaded; the empty text when the input is empty, not Base64, or does
  // not decrypt.
  std::optional<std::string> decryptByRsa(std::string_view base64, int keyType);

 private:
  std::filesystem::path keyFile(int type) const;
  bool loadLocked(int type);

  struct Slot {
    std::string pem;  // the file content the parsed key came from
    EVP_PKEY* key = nullptr;
  };

  bool defaultFiles_ = true;
  std::filesystem::path publicFile_;
  std::filesystem::path privateFile_;
  mutable std::mutex mutex_;
  Slot slots_[2];
  EVP_PKEY* held_ = nullptr;  // the key loaded last (not owned; one of the slots)
};

}  // namespace dialbridge
