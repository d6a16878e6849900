#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "contacts/PersonInfos.h"
#include "platform/Json.h"

namespace dialbridge {

// The locally kept subset of the gateway's contact lists: one file per host account and one
// per conference code, Documents/"MCOF<name>.dat". Each kept contact (up to three numbers and
// an e-mail address) is split into one list entry per number for display; the code list
// leaves out the numbers of members already in the conference. Main thread only.
class CloudContactsManager {
 public:
  static CloudContactsManager& shareStance();

  // The file of an account or code. "/", "\\", "%" and control characters of the name are
  // percent-encoded, so no name leads out of the Documents folder ("../x" gives
  // "MCOF..%2Fx.dat") and plain names keep the form "MCOF<name>.dat".
  static std::filesystem::path filePathFor(std::string_view accountOrCode);
  static std::string encodeFileName(std::string_view accountOrCode);

  // Reload the file and return the sectioned phone entries / e-mail entries of an account.
  SectionedPersons getContactsByAccount(const std::string& account);
  SectionedPersons getEmailByAccount(const std::string& account);

  // Reload the code's file and return its sectioned phone entries without the numbers of
  // the online members (exact string match); with no list nothing is left out.
  SectionedPersons getContactsByCode(const std::string& code,
                                     const std::vector<std::string>* onlineTelephones = nullptr);
  // The same with the live conference's members (anything with a `strTelephone`, held by
  // value or by pointer).
  template <typename Members>
  requires(!std::is_same_v<Members, std::vector<std::string>>) SectionedPersons
      getContactsByCode(const std::string& code, const Members* onlinePeople) {
    if (onlinePeople == nullptr) return getContactsByCode(code);
    std::vector<std::string> telephones;
    for (const auto& member : *onlinePeople) telephones.push_back(telephoneOf(member));
    return getContactsByCode(code, &telephones);
  }

  void setAccountContactsWithAccount(const std::string& account);
  void setAccountEmailWithAccount(const std::string& account);
  void setCodeContactsWithCode(const std::string& code, const std::vector<std::string>* onlineTelephones);

  // Replace the kept list of an account or code (file and memory).
  void saveAccountContactsWith(const PersonList& contacts, const std::string& account);
  void saveCodeContactsWith(const PersonList& contacts, const std::string& code);

  // Delete the numbers of the given entries (one number in `phone`, the contact's `userId`)
  // from the kept contacts: each from the first contact with that id that holds that number.
  // A contact left without numbers goes, e-mail address included.
  void deleteAccountContacts(const PersonList& entries, const std::string& account);
  void deleteCodeContacts(const PersonList& entries, const std::string& code);

  // Gateway contact records ("userId", "userName", "telephone", "phone1", "phone2", "email")
  // to contacts, one per record; `type` is not used.
  static PersonList changeContactsModel(const std::vector<Json>& records, int type = 0);
  static PersonList changeContactsModel(const Json& records, int type = 0);

  // The refresh merge: each kept contact takes the name, pinyin and numbers of the gateway
  // record with its userId, or is removed when the gateway has none. Records not kept are
  // not added.
  static void mergeRefreshedContacts(PersonList& kept, const PersonList& records);
  // Merge into maUnSortAccountCons / maUnSortCodeCons as last loaded, then save.
  void refreshAccountContacts(const PersonList& records, const std::string& account);
  void refreshCodeContacts(const PersonList& records, const std::string& code);

  // One entry per present number, in contact order then phone, phone1, phone2.
  static PersonList splitContacts(const PersonList& contacts, const std::vector<std::string>* skipNumbers = nullptr);

  static SectionedPersons sortDatas(const PersonList& entries);

  const std::string& strAccount() const { return strAccount_; }
  const std::string& strCode() const { return strCode_; }
  const SectionedPersons& maAccountContacts() const { return maAccountContacts_; }
  const SectionedPersons& maCodeContacts() const { return maCodeContacts_; }
  const SectionedPersons& maEmailContacts() const { return maEmailContacts_; }
  const PersonList& maUnSortAccountCons() const { return maUnSortAccountCons_; }
  const PersonList& maUnSortCodeCons() const { return maUnSortCodeCons_; }

 private:
  CloudContactsManager() = default;

  template <typename Member>
  static std::string telephoneOf(const Member& member) {
    if constexpr (requires { member.strTelephone; }) {
      return member.strTelephone;
    } else {
      return member ? member->strTelephone : std::string();
    }
  }

  static PersonList readContacts(const std::string& name);
  static void writeContacts(const PersonList& contacts, const std::string& name);
  void deleteContacts(PersonList& kept, const PersonList& entries);

  std::string strAccount_;
  std::string strCode_;
  SectionedPersons maAccountContacts_;
  SectionedPersons maCodeContacts_;
  SectionedPersons maEmailContacts_;
  PersonList maUnSortAccountCons_;
  PersonList maUnSortCodeCons_;
};

}  // namespace dialbridge
