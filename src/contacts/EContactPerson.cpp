/*
 * Copies an Evolution contact's given and family names, its FN value and its phone and e-mail
 * lists into an AddressBookPerson, taking over every string and list the library hands back and
 * freeing them after the copy.
 */
#include "contacts/EContactPerson.h"

#include <libebook-contacts/libebook-contacts.h>

namespace dialbridge {

namespace {

// A null value gives an empty string; otherwise the text is copied and the returned string freed.
std::string takeString(gpointer value) {
  if (value == nullptr) return {};
  std::string text(static_cast<const char*>(value));
  g_free(value);
  return text;
}

std::vector<std::string> takeList(gpointer value) {
  std::vector<std::string> items;
  auto* list = static_cast<GList*>(value);
  for (GList* item = list; item != nullptr; item = item->next) {
    // Null items are skipped, and the list is then freed together with every string in it.
    if (item->data != nullptr) items.emplace_back(static_cast<const char*>(item->data));
  }
  g_list_free_full(list, g_free);
  return items;
}

}  // namespace

AddressBookPerson personFromEContact(EContact* contact) {
  AddressBookPerson person;
  person.firstName = takeString(e_contact_get(contact, E_CONTACT_GIVEN_NAME));
  person.lastName = takeString(e_contact_get(contact, E_CONTACT_FAMILY_NAME));
  // The card's own FN only: the contact makes one up from the name parts when there is none.
  if (EVCardAttribute* fn = e_vcard_get_attribute(E_VCARD(contact), EVC_FN)) {
    person.fullName = takeString(e_vcard_attribute_get_value(fn));
  }
  person.phones = takeList(e_contact_get(contact, E_CONTACT_TEL));
  person.emails = takeList(e_contact_get(contact, E_CONTACT_EMAIL));
  return person;
}

}  // namespace dialbridge
