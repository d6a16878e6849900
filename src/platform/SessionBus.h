#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace dialbridge {

// Whether a D-Bus session bus may be there, before anything that needs one (Evolution's
// address books, the keyring) is loaded: DBUS_SESSION_BUS_ADDRESS is set (and, for a
// "unix:path=" address, its socket exists) or $XDG_RUNTIME_DIR/bus exists. Cheap: no library
// is loaded and nothing is connected, so a bus that exists may still not answer.
inline bool sessionBusMayAnswer() {
  std::error_code ec;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') {
    std::string_view text(address);
    constexpr std::string_view kPath = "unix:path=";
    if (text.substr(0, kPath.size()) != kPath || text.find_first_of(";%") != std::string_view::npos) return true;
    text.remove_prefix(kPath.size());
    return std::filesystem::exists(std::filesystem::path(text.substr(0, text.find(','))), ec);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime == '/' && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace dialbridge
