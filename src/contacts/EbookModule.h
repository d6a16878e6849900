#pragma once

// The libebook-based address books (vCard files, Evolution) live in a module of their own,
// loaded on first use so the program does not load libebook and its libraries at start.

namespace dialbridge {
class AddressBookSource;
}

// Bumped whenever AddressBookSource or this entry point changes.
#define DIALBRIDGE_EBOOK_MODULE_ABI 1
#define DIALBRIDGE_EBOOK_MODULE_ENTRY "dialbridge_addressbook_ebook_create"

extern "C" {
// A new source the caller owns (delete it), or null for a wrong abi or kind.
// kind "vcard": the .vcf file or folder at path; kind "evolution": the Evolution address books.
// verbose turns on the module's debug log.
using DialbridgeEbookCreate = dialbridge::AddressBookSource* (*)(int abi, const char* kind, const char* path,
                                                                 bool verbose);
}
