#include "contacts/AddressBookSource.h"

#include "contacts/EdsAddressBookSource.h"
#include "contacts/VCardAddressBookSource.h"

namespace dialbridge {

std::shared_ptr<AddressBookSource> AddressBookSource::fromPath(const std::filesystem::path& path) {
  return std::make_shared<VCardAddressBookSource>(path);
}

std::shared_ptr<AddressBookSource> AddressBookSource::systemDefault() {
  return std::make_shared<EdsAddressBookSource>();
}

}  // namespace dialbridge
