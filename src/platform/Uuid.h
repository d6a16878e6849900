#pragma once

#include <string>

namespace dialbridge {

// A random version-4 UUID in upper case, 8-4-4-4-12 (36 characters), from the kernel's generator
// (getrandom): making one does not set up OpenSSL.
std::string makeUuid();

}  // namespace dialbridge
