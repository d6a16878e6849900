#pragma once

#include "contacts/AddressBookSource.h"

typedef struct _EContact EContact;

namespace dialbridge {

// The name parts, numbers and addresses of an Evolution contact.
AddressBookPerson personFromEContact(EContact* contact);

}  // namespace dialbridge
