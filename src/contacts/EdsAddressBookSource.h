#pragma once

#include <vector>

#include "contacts/AddressBookSource.h"
#include "platform/SessionBus.h"

namespace dialbridge {

// The user's Evolution Data Server address books, read over the session bus with libebook.
// Without a session bus, or when the service does not answer within the timeout, the book
// is empty. Access is always granted: there is nothing to refuse.
class EdsAddressBookSource : public AddressBookSource {
 public:
  explicit EdsAddressBookSource(double timeoutSeconds = 5.0) : timeoutSeconds_(timeoutSeconds) {}

  bool requestAccess() override { return true; }
  std::vector<AddressBookPerson> allPeople(const Progress& progress) override;

  // True when a session bus may be there (see sessionBusMayAnswer).
  static bool sessionBusAvailable() { return sessionBusMayAnswer(); }

 private:
  double timeoutSeconds_;
};

}  // namespace dialbridge
