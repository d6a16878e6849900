/*
 * Builds a version-4 UUID from sixteen random bytes, taken from getrandom, or from
 * std::random_device only when getrandom fails. The version and variant bits are then set, and the
 * bytes are formatted as upper-case hex groups.
 */
#include "platform/Uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace dialbridge {

namespace {

// Fills the buffer from the kernel's generator; false when it cannot.
bool kernelRandom(unsigned char* buffer, std::size_t size) {
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so it loops until
  // every byte is filled and retries on EINTR.
  while (filled < size) {
    const ssize_t got = ::getrandom(buffer + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::string makeUuid() {
  unsigned char b[16];
  if (!kernelRandom(b, sizeof b)) {
    std::random_device rd;  // only if the kernel's generator is unavailable
    // rd() yields an unsigned int, of which only the low byte is kept.
    for (auto& byte : b) byte = static_cast<unsigned char>(rd());
  }
  // Sets the top nibble of byte 6 to 4, the version.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  // Sets the top two bits of byte 8 to binary 10, the RFC 4122 variant.
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  // 36 characters plus the terminating NUL.
  char out[37];
  std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

}  // namespace dialbridge
