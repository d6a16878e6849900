/*
 * Loads the device address book once per process into a shared instance holding three lists: one
 * entry per phone number, the same entries sectioned by collation, and one entry per e-mail
 * address, sectioned. shareInstance creates the instance under a process-wide mutex, asks for
 * access, then runs getContacrts, which reads people through an AddressBookSource and reports
 * progress to an atomic and an optional handler. loadInBackground runs the same path on a detached
 * thread behind a flag that waitForBackgroundLoad waits on. setSource must come before the first
 * load to take effect.
 */
#include "contacts/PersonalAddressBook.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <thread>

#include "contacts/IndexedCollation.h"
#include "contacts/Utf16.h"
#include "platform/Log.h"

namespace dialbridge {

namespace {

// Process-wide state; never destroyed, so a load still running at exit finds it intact.
struct Shared {
  std::mutex mutex;  // held by shareInstance for the whole call
  std::shared_ptr<PersonalAddressBook> instance;

  // Guards source only; askContactsPermission copies it out and calls requestAccess after
  // releasing the lock.
  std::mutex sourceMutex;
  std::shared_ptr<AddressBookSource> source;

  std::mutex loaderMutex;
  std::condition_variable loaderDone;
  // True from loadInBackground's check until its thread's shareInstance returns.
  bool loading = false;

  // Atomic so loadProgress reads it from any thread without a lock.
  std::atomic<double> progress{0.0};
  std::mutex handlerMutex;
  std::function<void(double)> handler;
};

Shared& shared() {
  static Shared* state = new Shared();
  return *state;
}

void reportProgress(double fraction) {
  Shared& state = shared();
  state.progress = fraction;
  std::lock_guard lock(state.handlerMutex);
  // The handler runs on the loading thread with handlerMutex held, so it must not call
  // setProgressHandler, which waits on that same mutex.
  if (state.handler) state.handler(fraction);
}

}  // namespace

std::shared_ptr<PersonalAddressBook> PersonalAddressBook::shareInstance() {
  Shared& state = shared();
  std::lock_guard lock(state.mutex);
  if (!state.instance) {
    auto book = std::make_shared<PersonalAddressBook>();
    if (!book->askContactsPermission()) {
      Log::debug("address book: access denied");
      // instance stays empty, so the next call creates a fresh book and asks again.
      return nullptr;
    }
    // Stored before loading, but callers blocked on mutex only reach it after getContacrts
    // returns.
    state.instance = book;
    book->getContacrts();
  }
  // Clearing through datas also clears letterDatas, which holds the same objects; e-mail entries
  // keep their marks.
  for (const PersonInfosPtr& entry : state.instance->datas()) entry->rowSelected = false;
  return state.instance;
}

void PersonalAddressBook::loadInBackground() {
  Shared& state = shared();
  {
    std::lock_guard lock(state.loaderMutex);
    // The flag is set before the thread starts, so two quick calls cannot both start one.
    if (state.loading) return;
    state.loading = true;
  }
  std::thread([] {
    // Denied access still clears loading, so a later loadInBackground may try again.
    shareInstance();
    Shared& state = shared();
    std::lock_guard lock(state.loaderMutex);
    state.loading = false;
    state.loaderDone.notify_all();
  }).detach();
}

void PersonalAddressBook::waitForBackgroundLoad() {
  Shared& state = shared();
  std::unique_lock lock(state.loaderMutex);
  // Returns at once when no load is running.
  state.loaderDone.wait(lock, [&] { return !state.loading; });
}

void PersonalAddressBook::setSource(std::shared_ptr<AddressBookSource> source) {
  Shared& state = shared();
  std::lock_guard lock(state.sourceMutex);
  state.source = std::move(source);
}

void PersonalAddressBook::resetSharedInstance() {
  Shared& state = shared();
  std::lock_guard lock(state.mutex);
  // Holders of the old pointer keep it; only the next shareInstance builds a new book.
  state.instance.reset();
  state.progress = 0.0;
}

double PersonalAddressBook::loadProgress() { return shared().progress; }

void PersonalAddressBook::setProgressHandler(std::function<void(double)> handler) {
  Shared& state = shared();
  std::lock_guard lock(state.handlerMutex);
  state.handler = std::move(handler);
}

bool PersonalAddressBook::askContactsPermission() {
  Shared& state = shared();
  {
    std::lock_guard lock(state.sourceMutex);
    // The system book becomes the shared source on first use, so a later setSource affects only
    // books created afterwards.
    if (!state.source) state.source = AddressBookSource::systemDefault();
    addressBook_ = state.source;
  }
  return addressBook_->requestAccess();
}

PersonList PersonalAddressBook::getContacrts() {
  // Serialises loads of one instance; the lists are emptied first, so a reader during the load
  // sees empty lists rather than stale ones.
  std::lock_guard lock(loadMutex_);
  setDatas({});
  setLetterDatas({});
  setEmailDatas({});
  // With no book the lists stay empty and no progress is reported.
  if (!addressBook_) return {};

  reportProgress(0.0);
  // Reading takes most of the time; indexing the names the rest.
  std::vector<AddressBookPerson> people =
      addressBook_->allPeople([](double fraction) { reportProgress(0.9 * fraction); });

  PersonList phones;
  PersonList emails;
  for (const AddressBookPerson& person : people) {
    // One base per person computes pinyin and search key once; each number and address becomes a
    // copy sharing them.
    PersonInfosPtr base = PersonInfos::withName(shownName(person));
    for (const std::string& email : person.emails) {
      // Blank values are skipped; addresses are kept as typed, while numbers are normalised.
      if (!isBlankString(email)) emails.push_back(base->copyInfoWithPhone(email));
    }
    for (const std::string& phone : person.phones) {
      if (!isBlankString(phone)) phones.push_back(base->copyInfoWithPhone(normalizedPhone(phone)));
    }
  }

  const IndexedCollation& collation = IndexedCollation::currentCollation();
  // Each list is set under its own lock, so a reader between these calls can see the e-mail lists
  // filled while datas is still empty.
  setEmailDatas(collation.sortDatas(emails));
  setLetterDatas(collation.sortDatas(phones));
  setDatas(phones);
  reportProgress(1.0);
  return phones;
}

SectionedPersons PersonalAddressBook::sortDatas(const PersonList& entries) {
  return IndexedCollation::currentCollation().sortDatas(entries);
}

bool PersonalAddressBook::isBlankString(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Decodes one code point per step and advances i; an empty text counts as blank.
    if (!u_isUWhiteSpace(static_cast<UChar32>(utf16::next(text, i)))) return false;
  }
  return true;
}

std::string PersonalAddressBook::normalizedPhone(std::string_view phone) {
  std::string out;
  out.reserve(phone.size());
  for (std::size_t i = 0; i < phone.size(); ++i) {
    char c = phone[i];
    if (c == '-' || c == '(' || c == ')' || c == ' ') continue;
    // U+00A0 arrives as its two UTF-8 bytes C2 A0, both dropped; (010) 1234-5678 becomes
    // 01012345678, while + and . stay.
    if (c == '\xC2' && i + 1 < phone.size() && phone[i + 1] == '\xA0') {
      ++i;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string PersonalAddressBook::shownName(const AddressBookPerson& person) {
  auto trimmed = [](std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
    return std::string(text.substr(begin, end - begin));
  };
  auto han = [](std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      UErrorCode status = U_ZERO_ERROR;
      if (uscript_getScript(static_cast<UChar32>(utf16::next(text, i)), &status) == USCRIPT_HAN) return true;
    }
    return false;
  };
  // A non-empty full name wins even when first and last names are set.
  if (std::string full = trimmed(person.fullName); !full.empty()) return full;
  const std::string first = trimmed(person.firstName);
  const std::string last = trimmed(person.lastName);
  std::string name;
  // One Han character in either part puts the family name first with no space: last 张 and first 三
  // give 张三, while John and Smith give John Smith.
  if (han(first) || han(last)) {
    name = last + first;
  } else {
    name = first.empty() || last.empty() ? first + last : first + " " + last;
  }
  return name.empty() ? "未知" : name;
}

PersonList PersonalAddressBook::datas() const {
  std::lock_guard lock(listsMutex_);
  // Returns a copy of the vector; the entries are shared with the book, so marks set on them show
  // here.
  return datas_;
}

void PersonalAddressBook::setDatas(PersonList value) {
  std::lock_guard lock(listsMutex_);
  datas_ = std::move(value);
}

SectionedPersons PersonalAddressBook::letterDatas() const {
  std::lock_guard lock(listsMutex_);
  return letterDatas_;
}

void PersonalAddressBook::setLetterDatas(SectionedPersons value) {
  std::lock_guard lock(listsMutex_);
  letterDatas_ = std::move(value);
}

SectionedPersons PersonalAddressBook::emailDatas() const {
  std::lock_guard lock(listsMutex_);
  return emailDatas_;
}

void PersonalAddressBook::setEmailDatas(SectionedPersons value) {
  std::lock_guard lock(listsMutex_);
  emailDatas_ = std::move(value);
}

}  // namespace dialbridge
