/*
 * Performs single-block RSA with PKCS #1 v1.5 padding over PEM key files and returns ciphertext as
 * Base64. Each encrypt or decrypt takes the mutex, then reloads the requested key through
 * loadLocked, which parses again only when the file content changed. The call then works on the
 * key that loadLocked leaves in held_. To encrypt, the private key signs while the public key
 * encrypts normally; to decrypt, the private key decrypts normally while the public key recovers
 * the signature. Text goes in as one byte per UTF-16 unit and comes out as one character per byte.
 */
#include "unity/RSA/CRSA.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "unity/Base64.h"

namespace dialbridge {

namespace {

struct CtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxFree>;

// One byte per UTF-16 unit: the unit's low eight bits.
std::string textToBytes(std::string_view text) {
  if (text.empty()) return {};
  // UTF-16 never needs more units than the UTF-8 has bytes, so this buffer with one spare unit is
  // large enough; invalid UTF-8 becomes U+FFFD.
  std::vector<UChar> units(text.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  // Keeps only the low byte: "é" (U+00E9) becomes 0xE9 and "€" (U+20AC) becomes 0xAC.
  for (int32_t i = 0; i < length; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(units[i] & 0xFF);
  return bytes;
}

// Bytes up to the first NUL, each read as the character of the same number.
std::string bytesToText(const unsigned char* data, std::size_t length) {
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length && data[i] != 0; ++i) {
    unsigned char b = data[i];
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // Each byte from 0x80 up is written as the two-byte UTF-8 of the same code point, so 0xE9
      // becomes 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

bool setPkcs1(EVP_PKEY_CTX* ctx) { return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0; }

}  // namespace

CRSA& CRSA::shareInstance() {
  static CRSA instance;  // thread-safe initialisation
  return instance;
}

CRSA::CRSA() = default;

CRSA::CRSA(std::filesystem::path publicKeyFile, std::filesystem::path privateKeyFile)
    : defaultFiles_(false), publicFile_(std::move(publicKeyFile)), privateFile_(std::move(privateKeyFile)) {}

CRSA::~CRSA() {
  // held_ is not freed because it points into one of these slots; EVP_PKEY_free accepts null.
  for (auto& slot : slots_) EVP_PKEY_free(slot.key);
}

std::filesystem::path CRSA::keyFile(int type) const {
  // Default files are looked up under the resource folder on every call; an instance built with
  // explicit files returns its stored path, which may be empty.
  if (defaultFiles_) return Paths::resources() / (type == kPrivateKey ? "private_key.pem" : "public_key.pem");
  return type == kPrivateKey ? privateFile_ : publicFile_;
}

bool CRSA::importRSAKeyWithType(int type) {
  std::lock_guard lock(mutex_);
  return loadLocked(type);
}

bool CRSA::loadLocked(int type) {
  // Cleared first, so that any failure below leaves no key held and the block size reports 0.
  held_ = nullptr;
  if (type != kPublicKey && type != kPrivateKey) return false;
  auto path = keyFile(type);
  if (path.empty()) return false;
  auto pem = Files::read(path);
  if (!pem) return false;
  Slot& slot = slots_[type];
  // Unchanged file content reuses the already parsed key.
  if (slot.key && slot.pem == *pem) {
    held_ = slot.key;
    return true;
  }
  // The slot is emptied before parsing, so a file that no longer parses leaves that type with no
  // cached key.
  EVP_PKEY_free(slot.key);
  slot.key = nullptr;
  slot.pem.clear();
  BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
  if (!bio) return false;
  EVP_PKEY* key = type == kPublicKey ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr)
                                     : PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!key) return false;
  // Only RSA keys are kept, because every call below sets RSA padding.
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
    EVP_PKEY_free(key);
    return false;
  }
  slot.key = key;
  slot.pem = std::move(*pem);
  held_ = key;
  return true;
}

int CRSA::getBlockSizeWithRSA_PADDING_TYPE(int padding) const {
  std::lock_guard lock(mutex_);
  if (!held_) return 0;
  int size = EVP_PKEY_get_size(held_);
  // A 2048-bit key has 256 bytes, which gives 245 with PKCS #1 padding.
  return padding == 1 || padding == 2 ? size - 11 : size;
}

std::optional<std::string> CRSA::encryptByRsa(std::string_view text, int keyType) {
  std::lock_guard lock(mutex_);
  if (!loadLocked(keyType)) return std::nullopt;
  std::string input = textToBytes(text);
  auto modulus = static_cast<std::size_t>(EVP_PKEY_get_size(held_));
  // Longer input is refused rather than split into several blocks.
  if (input.size() > modulus - 11) return std::nullopt;

  CtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, held_, nullptr));
  if (!ctx) return std::nullopt;
  // Signing with no digest set pads the raw input as PKCS #1 type 1 and applies the private key;
  // decryptByRsa undoes this with the public key.
  bool ready = keyType == kPrivateKey ? EVP_PKEY_sign_init(ctx.get()) > 0 : EVP_PKEY_encrypt_init(ctx.get()) > 0;
  if (!ready || !setPkcs1(ctx.get())) return std::nullopt;
  std::string out(modulus, '\0');
  std::size_t outLength = out.size();
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int rc = keyType == kPrivateKey ? EVP_PKEY_sign(ctx.get(), dst, &outLength, in, input.size())
                                  : EVP_PKEY_encrypt(ctx.get(), dst, &outLength, in, input.size());
  if (rc <= 0) return std::nullopt;
  out.resize(outLength);
  return Base64::stringByEncodingData(out);
}

std::optional<std::string> CRSA::decryptByRsa(std::string_view base64, int keyType) {
  std::lock_guard lock(mutex_);
  if (!loadLocked(keyType)) return std::nullopt;
  auto cipher = Base64::decodeString(base64);
  if (!cipher || cipher->empty()) return std::string();

  CtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, held_, nullptr));
  if (!ctx) return std::string();
  bool ready =
      keyType == kPrivateKey ? EVP_PKEY_decrypt_init(ctx.get()) > 0 : EVP_PKEY_verify_recover_init(ctx.get()) > 0;
  if (!ready || !setPkcs1(ctx.get())) return std::string();
  if (keyType == kPrivateKey) {
    // A failed decryption must say so rather than yield random bytes (newer OpenSSL
    // releases reject implicitly by default; older ones do not know the switch).
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
  }
  std::vector<unsigned char> out(static_cast<std::size_t>(EVP_PKEY_get_size(held_)), 0);
  std::size_t outLength = out.size();
  const auto* in = reinterpret_cast<const unsigned char*>(cipher->data());
  int rc = keyType == kPrivateKey ? EVP_PKEY_decrypt(ctx.get(), out.data(), &outLength, in, cipher->size())
                                  : EVP_PKEY_verify_recover(ctx.get(), out.data(), &outLength, in, cipher->size());
  if (rc <= 0) return std::string();
  // The text stops at the first NUL even when outLength is larger.
  return bytesToText(out.data(), outLength);
}

}  // namespace dialbridge
