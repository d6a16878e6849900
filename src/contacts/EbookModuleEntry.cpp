/*
 * The module's single exported entry checks the ABI number and kind, sets log verbosity, and
 * builds the source that kind names.
 */
#include <cstring>

#include "contacts/EbookModule.h"
#include "contacts/EdsAddressBookSource.h"
#include "contacts/VCardAddressBookSource.h"
#include "platform/Log.h"

extern "C" __attribute__((visibility("default"))) dialbridge::AddressBookSource* dialbridge_addressbook_ebook_create(
    int abi, const char* kind, const char* path, bool verbose) {
  // A host built against another ABI value gets null, as does a null kind.
  if (abi != DIALBRIDGE_EBOOK_MODULE_ABI || kind == nullptr) return nullptr;
  dialbridge::Log::setVerbose(verbose);
  // "vcard" needs a path; any other kind, or a missing path, ends in null.
  if (std::strcmp(kind, "vcard") == 0 && path != nullptr) return new dialbridge::VCardAddressBookSource(path);
  if (std::strcmp(kind, "evolution") == 0) return new dialbridge::EdsAddressBookSource();
  return nullptr;
}

// Checked at build time against the type the host expects.
[[maybe_unused]] static constexpr DialbridgeEbookCreate kEntry = &dialbridge_addressbook_ebook_create;
