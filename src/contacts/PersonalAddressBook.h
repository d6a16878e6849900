#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "contacts/AddressBookSource.h"
#include "contacts/PersonInfos.h"

namespace dialbridge {

// The device address book, read once per process after the access answer: one entry per
// phone number (`datas`, and sectioned in `letterDatas`, the same objects) and one per
// e-mail address (`emailDatas`). Names are family name then given name; numbers lose
// "-", "(", ")", spaces and no-break spaces.
class PersonalAddressBook {
 public:
  // The instance, created and loaded on first call (other callers wait for the load), or
  // nothing when access is denied (the next call asks again). Every call clears the
  // selection marks of the phone entries.
  static std::shared_ptr<PersonalAddressBook> shareInstance();

  // Runs shareInstance on a background thread (at start-up); does nothing while one runs.
  static void loadInBackground();
  // Waits until a background load has finished (tests, shutdown).
  static void waitForBackgroundLoad();

  // The book the next instance reads; by default AddressBookSource::systemDefault().
  static void setSource(std::shared_ptr<AddressBookSource> source);
  // Forgets the instance, so the next shareInstance reads the book again (tests).
  static void resetSharedInstance();

  // How far the current (or last) load is, from 0 to 1; readable from any thread.
  static double loadProgress();
  // Called on the loading thread as the load goes on (at most about a hundred times).
  static void setProgressHandler(std::function<void(double fraction)> handler);

  // Opens the book and asks for access; true when granted.
  bool askContactsPermission();
  void initDatas() { askContactsPermission(); }
  // Reads every person and rebuilds the three lists; returns datas.
  PersonList getContacrts();

  static SectionedPersons sortDatas(const PersonList& entries);
  // True for a text that is empty or only white space and line breaks.
  static bool isBlankString(std::string_view text);
  // The number without "-", "(", ")", " " and U+00A0; nothing else changes.
  static std::string normalizedPhone(std::string_view phone);
  // The name a person is listed under: the full name its owner chose when there is one;
  // else family name then given name run together when either is written in Han
  // characters, "given family" with a space otherwise; "未知" for no name at all.
  static std::string shownName(const AddressBookPerson& person);

  // Whole-list accessors, safe from any thread.
  PersonList datas() const;
  void setDatas(PersonList value);
  SectionedPersons letterDatas() const;
  void setLetterDatas(SectionedPersons value);
  SectionedPersons emailDatas() const;
  void setEmailDatas(SectionedPersons value);

 private:
  std::shared_ptr<AddressBookSource> addressBook_;
  std::mutex loadMutex_;
  mutable std::mutex listsMutex_;
  PersonList datas_;
  SectionedPersons letterDatas_;
  SectionedPersons emailDatas_;
};

}  // namespace dialbridge
