/*
 * Stores the contacts kept for a host account or a conference code, one archive file each under
 * the documents folder. It serves them as letter-indexed sections with one entry per number or
 * e-mail address. Each set method rereads a file into an unsorted cache and rebuilds the sorted
 * sections from it, and each get method calls its set method first. Deletions and refreshes edit a
 * copy of the cached unsorted contacts and save it, which rewrites the file and both caches.
 * shareStance hands out the one process-wide instance.
 */
#include "contacts/CloudContactsManager.h"

#include <algorithm>

#include "conference/MCodeArchive.h"
#include "contacts/HanziFirstLetter.h"
#include "contacts/IndexedCollation.h"
#include "contacts/PinyinConverter.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string>& archiveKeys() {
  // The key order is the row order that readContacts and writeContacts index by, so changing one
  // without the other mixes up fields.
  static const std::vector<std::string> keys = {"name",  "phone",   "phone1", "phone2",
                                                "email", "letters", "userId", "allLetters"};
  return keys;
}

bool present(const std::string& value) { return !value.empty(); }

}  // namespace

CloudContactsManager& CloudContactsManager::shareStance() {
  // Created on first use and never deleted; a function-local static is initialised only once.
  static CloudContactsManager* instance = new CloudContactsManager();
  return *instance;
}

// Percent-encodes path separators, '%' and control bytes, so each name stays one file name in the
// folder and two different names never share a file. For example, "a/b" becomes "a%2Fb" and
// "a%2Fb" becomes "a%252Fb". Bytes from 0x80 up pass through.
std::string CloudContactsManager::encodeFileName(std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F) {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0x0F]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

fs::path CloudContactsManager::filePathFor(std::string_view name) {
  return Paths::documents() / ("MCOF" + encodeFileName(name) + ".dat");
}

PersonList CloudContactsManager::readContacts(const std::string& name) {
  PersonList contacts;
  const std::vector<std::string>& keys = archiveKeys();
  for (const MCodeArchive::Row& row : MCodeArchive::load(filePathFor(name), keys)) {
    auto person = std::make_shared<PersonInfos>();
    person->name = row[0];
    person->phone = row[1];
    person->phone1 = row[2];
    person->phone2 = row[3];
    person->email = row[4];
    person->letters = row[5];
    person->userId = row[6];
    person->allLetters = row[7];
    // Search data is built here, since the archive holds only the stored fields.
    person->prepareSearch();
    contacts.push_back(std::move(person));
  }
  return contacts;
}

void CloudContactsManager::writeContacts(const PersonList& contacts, const std::string& name) {
  fs::path file = filePathFor(name);
  // A file that does not decode is moved aside by the load rather than deleted by the save.
  if (Files::exists(file)) MCodeArchive::load(file, archiveKeys());
  std::vector<MCodeArchive::Row> rows;
  rows.reserve(contacts.size());
  for (const PersonInfosPtr& c : contacts) {
    rows.push_back({c->name, c->phone, c->phone1, c->phone2, c->email, c->letters, c->userId, c->allLetters});
  }
  MCodeArchive::save(file, archiveKeys(), rows);
}

// Makes one entry per non-empty number. A contact with phone "111", phone1 "" and phone2 "222"
// gives two entries. A number listed in skip gives none, and a null skip skips nothing.
PersonList CloudContactsManager::splitContacts(const PersonList& contacts, const std::vector<std::string>* skip) {
  PersonList entries;
  auto skipped = [&](const std::string& number) {
    if (skip == nullptr) return false;
    for (const std::string& telephone : *skip) {
      if (telephone == number) return true;
    }
    return false;
  };
  for (const PersonInfosPtr& contact : contacts) {
    for (const std::string* number : {&contact->phone, &contact->phone1, &contact->phone2}) {
      if (present(*number) && !skipped(*number)) entries.push_back(contact->copyInfoWithPhone(*number));
    }
  }
  return entries;
}

SectionedPersons CloudContactsManager::sortDatas(const PersonList& entries) {
  return IndexedCollation::currentCollation().sortDatas(entries);
}

void CloudContactsManager::setAccountContactsWithAccount(const std::string& account) {
  maUnSortAccountCons_ = readContacts(account);
  maAccountContacts_ = sortDatas(splitContacts(maUnSortAccountCons_));
}

void CloudContactsManager::setAccountEmailWithAccount(const std::string& account) {
  // Rereads the account's file first, so the e-mail entries come from current data rather than an
  // earlier account's cache.
  getContactsByAccount(account);
  PersonList entries;
  for (const PersonInfosPtr& contact : maUnSortAccountCons_) {
    if (!present(contact->email)) continue;
    PersonInfosPtr entry = contact->copyInfoWithPhone(contact->email);
    entry->rowSelected = false;
    entries.push_back(std::move(entry));
  }
  maEmailContacts_ = sortDatas(entries);
}

void CloudContactsManager::setCodeContactsWithCode(const std::string& code,
                                                   const std::vector<std::string>* onlineTelephones) {
  maUnSortCodeCons_ = readContacts(code);
  // Numbers in onlineTelephones are left out of the sections but stay in the unsorted cache, so a
  // later save keeps them.
  maCodeContacts_ = sortDatas(splitContacts(maUnSortCodeCons_, onlineTelephones));
}

SectionedPersons CloudContactsManager::getContactsByAccount(const std::string& account) {
  setAccountContactsWithAccount(account);
  return maAccountContacts_;
}

SectionedPersons CloudContactsManager::getEmailByAccount(const std::string& account) {
  setAccountEmailWithAccount(account);
  return maEmailContacts_;
}

SectionedPersons CloudContactsManager::getContactsByCode(const std::string& code,
                                                         const std::vector<std::string>* onlineTelephones) {
  setCodeContactsWithCode(code, onlineTelephones);
  return maCodeContacts_;
}

void CloudContactsManager::saveAccountContactsWith(const PersonList& contacts, const std::string& account) {
  // The file is written before the caches change, and the sections are rebuilt without skipping
  // any number.
  writeContacts(contacts, account);
  strAccount_ = account;
  maUnSortAccountCons_ = contacts;
  maAccountContacts_ = sortDatas(splitContacts(maUnSortAccountCons_));
}

void CloudContactsManager::saveCodeContactsWith(const PersonList& contacts, const std::string& code) {
  writeContacts(contacts, code);
  strCode_ = code;
  maUnSortCodeCons_ = contacts;
  maCodeContacts_ = sortDatas(splitContacts(maUnSortCodeCons_));
}

// The contact with the same userId holding an entry's number in any of its three fields loses that
// field. It is removed only when all three are empty. Example: deleting "222" from phone "111",
// phone2 "222" leaves "111", and deleting "111" next removes the contact, whatever e-mail it has.
void CloudContactsManager::deleteContacts(PersonList& kept, const PersonList& entries) {
  for (const PersonInfosPtr& entry : entries) {
    if (!present(entry->phone)) continue;
    // The entry's contact holds its number: ids alone need not tell contacts apart (a list
    // without "userId" gives every contact the id "").
    std::string* number = nullptr;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const PersonInfosPtr& contact) {
      if (contact->userId != entry->userId) return false;
      for (std::string* field : {&contact->phone, &contact->phone1, &contact->phone2}) {
        if (*field == entry->phone) {
          number = field;
          return true;
        }
      }
      return false;
    });
    if (found == kept.end()) continue;
    number->clear();
    const PersonInfos& contact = **found;
    if (!present(contact.phone) && !present(contact.phone1) && !present(contact.phone2)) kept.erase(found);
  }
}

void CloudContactsManager::deleteAccountContacts(const PersonList& entries, const std::string& account) {
  // Rereads the file so the edit starts from what is stored, then rereads after saving so the
  // caches match the file.
  setAccountContactsWithAccount(account);
  PersonList kept = maUnSortAccountCons_;
  deleteContacts(kept, entries);
  saveAccountContactsWith(kept, account);
  setAccountContactsWithAccount(account);
}

void CloudContactsManager::deleteCodeContacts(const PersonList& entries, const std::string& code) {
  // Null skip, so the cache reread here holds every number, including those of members now in the
  // call.
  setCodeContactsWithCode(code, nullptr);
  PersonList kept = maUnSortCodeCons_;
  deleteContacts(kept, entries);
  saveCodeContactsWith(kept, code);
  setCodeContactsWithCode(code, nullptr);
}

// Non-object records are skipped. maValues lists the present numbers and e-mail in order, then is
// padded to four. Phone "1", e-mail "e" and no other values give {"1", "e", "", ""} with
// intLbCount 2.
PersonList CloudContactsManager::changeContactsModel(const std::vector<Json>& records, int /*type*/) {
  PersonList contacts;
  contacts.reserve(records.size());
  for (const Json& record : records) {
    if (!record.is_object()) continue;
    auto text = [&](const char* key) { return jsonText(record, key).value_or(std::string()); };
    auto contact = std::make_shared<PersonInfos>();
    contact->phone = text("telephone");
    contact->phone1 = text("phone1");
    contact->phone2 = text("phone2");
    contact->userId = text("userId");
    contact->name = text("userName");
    contact->email = text("email");
    contact->rowSelected = false;
    contact->allLetters = PinyinConverter::allLettersOfName(contact->name);
    for (const std::string* value : {&contact->phone, &contact->phone1, &contact->phone2, &contact->email}) {
      if (present(*value)) contact->maValues.push_back(*value);
    }
    contact->intLbCount = static_cast<std::int32_t>(contact->maValues.size());
    contact->maValues.resize(4);
    contact->letters = lettersOfText(contact->name);
    contact->prepareSearch();
    contacts.push_back(std::move(contact));
  }
  return contacts;
}

PersonList CloudContactsManager::changeContactsModel(const Json& records, int type) {
  if (!records.is_array()) return {};
  return changeContactsModel(std::vector<Json>(records.begin(), records.end()), type);
}

// Keeps the order and the objects of kept, overwriting each from its matching record. Contacts
// with no record are dropped, and records matching no kept contact are not added. Since objects
// are updated in place, other holders of the same pointer see the new data.
void CloudContactsManager::mergeRefreshedContacts(PersonList& kept, const PersonList& records) {
  PersonList merged;
  merged.reserve(kept.size());
  for (const PersonInfosPtr& contact : kept) {
    // Contacts listed without an id all have the id "": those are told apart by their number
    // (or their e-mail when they have none), or each would take the first such record's data.
    auto record = std::find_if(records.begin(), records.end(), [&](const PersonInfosPtr& r) {
      if (r->userId != contact->userId) return false;
      if (!contact->userId.empty()) return true;
      // Example: two id-less contacts with phones "111" and "222" each take the record with their
      // own phone. An id-less contact without a phone takes the phone-less record with its e-mail.
      return contact->phone.empty() ? r->phone.empty() && r->email == contact->email : r->phone == contact->phone;
    });
    if (record == records.end()) continue;  // the gateway no longer has it
    const PersonInfos& from = **record;
    contact->name = from.name;
    contact->letters = from.letters;
    // The pinyin follows the name too, or a renamed contact would be found by its old name.
    contact->allLetters = from.allLetters;
    contact->phone = from.phone;
    contact->phone1 = from.phone1;
    contact->phone2 = from.phone2;
    contact->email = from.email;
    contact->prepareSearch();
    merged.push_back(contact);
  }
  kept = std::move(merged);
}

void CloudContactsManager::refreshAccountContacts(const PersonList& records, const std::string& account) {
  // Merges into the cached unsorted list from the last load or save, then saves it under account.
  PersonList kept = maUnSortAccountCons_;
  mergeRefreshedContacts(kept, records);
  saveAccountContactsWith(kept, account);
}

void CloudContactsManager::refreshCodeContacts(const PersonList& records, const std::string& code) {
  PersonList kept = maUnSortCodeCons_;
  mergeRefreshedContacts(kept, records);
  saveCodeContactsWith(kept, code);
}

}  // namespace dialbridge
