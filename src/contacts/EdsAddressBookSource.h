#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "contacts/AddressBookSource.h"

namespace dialbridge {

// The user's Evolution Data Server address books, read over the session bus with libebook.
// Without a session bus, or when the service does not answer within the timeout, the book
// is empty. Access is always granted: there is nothing to refuse.
class EdsAddressBookSource : public AddressBookSource {
 public:
  explicit EdsAddressBookSource(double timeoutSeconds = 5.0) : timeoutSeconds_(timeoutSeconds) {}

  bool requestAccess() override { return true; }
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override;

  // True when a session bus may be there: DBUS_SESSION_BUS_ADDRESS is set (and, for a
  // "unix:path=" address, its socket exists) or $XDG_RUNTIME_DIR/bus exists. Cheap: no
  // library is loaded and nothing is connected.
  static bool sessionBusAvailable() {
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

 private:
  double timeoutSeconds_;
};

}  // namespace dialbridge
