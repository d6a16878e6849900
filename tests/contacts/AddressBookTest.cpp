/*
 * Tests a shared personal address book and the sources it reads from. These are vCard files and
 * folders, an in-memory list with a switchable access answer, and an Eds source reached over the
 * D-Bus session bus. A source is installed with the static setSource, and shareInstance asks it
 * for access and builds the book's phone entries, sectioned lists and e-mail entries;
 * loadInBackground can build the book on another thread while reporting progress. Because that
 * state is shared, the fixture resets it before each test, and TearDown waits for any background
 * load before clearing the source and handler. The last tests check the static name and text
 * helpers on their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "contacts/EdsAddressBookSource.h"
#include "contacts/MemoryAddressBookSource.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/VCardAddressBookSource.h"
#include "platform/Files.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

namespace fs = std::filesystem;

// The folder of card files used below, fixed at compile time through CONTACTS_TEST_DATA.
const fs::path kData = CONTACTS_TEST_DATA;

// One "name phone" line per entry, in the book's order.
std::vector<std::string> phonesOf(const PersonList& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p->name + " " + p->phone);
  return out;
}

// Joins the sections in order into such lines; empty sections add nothing.
std::vector<std::string> flatten(const SectionedPersons& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) {
    for (const auto& p : s) out.push_back(p->name + " " + p->phone);
  }
  return out;
}

class AddressBookTest : public ::testing::Test {
 protected:
  void SetUp() override { PersonalAddressBook::resetSharedInstance(); }
  void TearDown() override {
    PersonalAddressBook::waitForBackgroundLoad();
    PersonalAddressBook::setSource(nullptr);
    PersonalAddressBook::setProgressHandler(nullptr);
    PersonalAddressBook::resetSharedInstance();
  }
  test::TempHome home;
};

TEST_F(AddressBookTest, VCardFileGivesNormalisedPhoneAndEmailEntries) {
  PersonalAddressBook::setSource(AddressBookSource::fromPath(kData / "people.vcf"));
  auto book = PersonalAddressBook::shareInstance();
  ASSERT_TRUE(book);

  // Address-book order; the person without numbers or addresses gives nothing.
  EXPECT_EQ(phonesOf(book->datas()), (std::vector<std::string>{
                                         "Wei Wang 01065521234",     // the card's FN; area code in parentheses, dash
                                         "Wei Wang +8613800138000",  // +86 and spaces
                                         "Alice 13900001111",        // a grouped TEL
                                         "Only Fullname 5550100",    // FN when there is no N name
                                         "未知 10086",               // no name at all; the blank TEL is skipped
                                         "张三 13800000001",         // quoted-printable name, no-break space
                                     }));
  PersonInfosPtr zhang = book->datas().back();
  // letters holds the first letter of each syllable in allLetters, which joins the syllables with
  // '*'. The unnamed entry at index 4 gets "wz" from its shown name.
  EXPECT_EQ(zhang->letters, "zs");
  EXPECT_EQ(zhang->allLetters, "zhang*san");
  EXPECT_EQ(book->datas()[4]->letters, "wz");

  // letterDatas holds the same entries, sectioned.
  SectionedPersons sections = book->letterDatas();
  // There are 27 sections even for an empty book. Counting A as 0, W is section 22 and Z is
  // section 25.
  ASSERT_EQ(sections.size(), 27u);
  ASSERT_EQ(sections[25].size(), 1u);
  EXPECT_EQ(sections[25][0], zhang);
  EXPECT_EQ(sections[22].size(), 3u);  // W: Wei Wang twice and 未知

  // E-mail values stay as they are; blank ones are skipped.
  EXPECT_EQ(flatten(book->emailDatas()),
            (std::vector<std::string>{"Alice alice smith@example.com", "Wei Wang wei-wang@example.com"}));
}

TEST_F(AddressBookTest, FolderIsReadInNameOrder) {
  // The folder holds two cards, and their order is checked through their first names.
  VCardAddressBookSource source(kData / "book");
  EXPECT_TRUE(source.requestAccess());
  std::vector<AddressBookPerson> people = source.allPeople({});
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].firstName, "A");
  EXPECT_EQ(people[1].firstName, "B");
  EXPECT_EQ(people[1].lastName, "Zhao");
}

TEST_F(AddressBookTest, VCardAccessAnswer) {
  // A file that does not exist still gets access and simply yields no one.
  VCardAddressBookSource missing(home.path() / "none.vcf");
  EXPECT_TRUE(missing.requestAccess());
  EXPECT_TRUE(missing.allPeople({}).empty());

  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  fs::path locked = home.path() / "locked.vcf";
  // The file is written with no permission bits, so it cannot be read and access is refused.
  ASSERT_TRUE(Files::writeAtomically(locked, "BEGIN:VCARD\r\nN:A;B\r\nEND:VCARD\r\n", 0000));
  EXPECT_FALSE(VCardAddressBookSource(locked).requestAccess());
}

TEST_F(AddressBookTest, ParsesCardsOfAnyCaseAndLineEnding) {
  // Text before the first BEGIN is skipped, the BEGIN and END keywords match in any case, and both
  // \n and \r\n end a line. The second card's full name is a byte that is not valid UTF-8.
  std::vector<AddressBookPerson> people = VCardAddressBookSource::parseText(
      "junk before\nbegin:VCARD\nN:Li;Lei\nTEL:1\nTEL:2\nEMAIL:x@y.cn\nEnd:vCard\nBEGIN:VCARD\r\nFN:\xff\r\nEND:VCARD");
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].lastName + people[0].firstName, "LiLei");
  EXPECT_EQ(people[0].phones, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(people[0].emails, std::vector<std::string>{"x@y.cn"});
  EXPECT_EQ(people[1].fullName, "\uFFFD");  // malformed UTF-8 is repaired, not dropped
  EXPECT_TRUE(VCardAddressBookSource::parseText("").empty());
}

TEST_F(AddressBookTest, DeniedAccessLeavesNoInstanceAndAsksAgain) {
  // Access is denied until setGranted, so each shareInstance asks again and returns nothing, and
  // two calls make two requests. Once access is granted the book is built, and "1-2" is normalised
  // to "12".
  auto source = std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{{"Wei", "Wang", {"1-2"}, {}}},
                                                          /*granted=*/false);
  PersonalAddressBook::setSource(source);
  EXPECT_FALSE(PersonalAddressBook::shareInstance());
  EXPECT_FALSE(PersonalAddressBook::shareInstance());
  EXPECT_EQ(source->accessRequests(), 2);

  source->setGranted(true);
  auto book = PersonalAddressBook::shareInstance();
  ASSERT_TRUE(book);
  EXPECT_EQ(phonesOf(book->datas()), std::vector<std::string>{"Wei Wang 12"});
}

TEST_F(AddressBookTest, SecondCallReturnsTheSameBookWithSelectionCleared) {
  // Two people with no name: the first gives two phone entries and one e-mail entry, all shown
  // under W, and the second gives nothing.
  auto source = std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{
      {"", "", {"1", "2"}, {"a@b.cn"}},
      {"", "", {}, {}},
  });
  PersonalAddressBook::setSource(source);
  auto book = PersonalAddressBook::shareInstance();
  ASSERT_TRUE(book);
  ASSERT_EQ(book->datas().size(), 2u);
  SectionedPersons phones = book->letterDatas(), emails = book->emailDatas();
  for (const auto& p : phones[22]) p->rowSelected = true;  // 未知 under W
  for (const auto& p : emails[22]) p->rowSelected = true;

  // A second call returns the same book without a new access request and first clears the
  // selection of its phone entries.
  auto again = PersonalAddressBook::shareInstance();
  EXPECT_EQ(again, book);
  EXPECT_EQ(source->accessRequests(), 1);
  for (const auto& p : again->datas()) EXPECT_FALSE(p->rowSelected);
  EXPECT_EQ(phones[22].size(), 2u);
  EXPECT_TRUE(emails[22][0]->rowSelected);  // only phone entries are reset
}

TEST_F(AddressBookTest, EmptyBookGivesEmptySections) {
  // The source is built here without the granted flag and still yields a book.
  PersonalAddressBook::setSource(std::make_shared<MemoryAddressBookSource>(std::vector<AddressBookPerson>{}));
  auto book = PersonalAddressBook::shareInstance();
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->datas().empty());
  EXPECT_EQ(book->letterDatas().size(), 27u);
  for (const auto& s : book->letterDatas()) EXPECT_TRUE(s.empty());
  for (const auto& s : book->emailDatas()) EXPECT_TRUE(s.empty());
}

TEST_F(AddressBookTest, BackgroundLoadReportsProgressAndCallersWaitForIt) {
  // A book big enough to still be loading when the main thread asks.
  std::string text;
  // Each card has a Han family name, a numbered given name and a phone containing a space, so all
  // 2000 load as separate entries.
  for (int i = 0; i < 2000; ++i) {
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;" + std::to_string(i) + "\r\nTEL:138 " + std::to_string(i) +
            "\r\nEND:VCARD\r\n";
  }
  fs::path file = home.path() / "big.vcf";
  ASSERT_TRUE(Files::writeAtomically(file, text));
  PersonalAddressBook::setSource(AddressBookSource::fromPath(file));
  std::vector<double> reported;
  PersonalAddressBook::setProgressHandler([&](double f) { reported.push_back(f); });

  PersonalAddressBook::loadInBackground();
  PersonalAddressBook::loadInBackground();  // already running: ignored
  // shareInstance returns only after the running load completes, so it already sees all 2000
  // entries.
  auto book = PersonalAddressBook::shareInstance();
  ASSERT_TRUE(book);
  EXPECT_EQ(book->datas().size(), 2000u);
  PersonalAddressBook::waitForBackgroundLoad();
  EXPECT_EQ(PersonalAddressBook::shareInstance(), book);
  EXPECT_DOUBLE_EQ(PersonalAddressBook::loadProgress(), 1.0);
  // Progress rises in order and ends at 1.0, reported at least 3 and at most 110 times for 2000
  // cards.
  ASSERT_GE(reported.size(), 3u);
  EXPECT_LE(reported.size(), 110u);
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

TEST_F(AddressBookTest, EvolutionBookWithoutAServiceIsEmpty) {
  // The bus address is saved so it can be put back, or unset again, once the check is done.
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string previous = saved ? saved : "";
  // A bus that is not there: the book is empty at once, not after the timeout.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home.path() / "no-bus").string()).c_str(), 1);
  // The timeout is 20 seconds, so finishing well under 15 shows that the empty answer came from
  // the missing bus and not from waiting the timeout out.
  EdsAddressBookSource source(/*timeoutSeconds=*/20);
  EXPECT_TRUE(source.requestAccess());
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(source.allPeople({}).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  if (saved) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
  } else {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

TEST_F(AddressBookTest, SessionBusCheckFollowsTheAddress) {
  // Restores both variables whatever the case left behind.
  struct SavedEnv {
    std::string name;
    std::optional<std::string> value;
    explicit SavedEnv(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~SavedEnv() {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  } savedBus("DBUS_SESSION_BUS_ADDRESS"), savedRuntime("XDG_RUNTIME_DIR");

  ASSERT_TRUE(Files::writeAtomically(home.path() / "bus", ""));
  const std::string present = (home.path() / "bus").string();
  const std::string missing = (home.path() / "no-bus").string();
  struct Case {
    const char* bus;      // nullptr: unset
    const char* runtime;  // nullptr: unset
    bool available;
  };
  // A unix:path address counts only if its path exists, and an abstract address is accepted
  // unchecked. With no address the check looks at $XDG_RUNTIME_DIR/bus, which a relative runtime
  // directory does not satisfy.
  const Case cases[] = {
      {"present", nullptr, true},
      {"present,guid=1", nullptr, true},
      {"missing", nullptr, false},
      {"unix:abstract=/tmp/dbus-x", nullptr, true},  // cannot be checked cheaply: let libebook try
      {nullptr, nullptr, false},
      {nullptr, "home", true},  // $XDG_RUNTIME_DIR/bus exists
      {nullptr, "relative", false},
  };
  for (const Case& c : cases) {
    std::string bus;
    if (c.bus == nullptr) {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      std::string text = c.bus;
      // "present" is seven characters long, so "present,guid=1" becomes unix:path= followed by the
      // bus file and ",guid=1", keeping the extra key.
      if (text.rfind("present", 0) == 0) text = "unix:path=" + present + text.substr(7);
      if (text == "missing") text = "unix:path=" + missing;
      bus = text;
      ::setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
    }
    if (c.runtime == nullptr) {
      ::unsetenv("XDG_RUNTIME_DIR");
    } else {
      ::setenv("XDG_RUNTIME_DIR", std::string(c.runtime) == "home" ? home.path().c_str() : c.runtime, 1);
    }
    EXPECT_EQ(EdsAddressBookSource::sessionBusAvailable(), c.available)
        << "bus=" << bus << " runtime=" << (c.runtime ? c.runtime : "(unset)");
  }
}

// Han names run family name into given name; others read "given family"; a full name the
// owner set wins.
TEST(PersonalAddressBookText, ShownNames) {
  // The fifth field is the full name, and it is trimmed. A blank full name falls back to the
  // trimmed given and family names, and to 未知 when nothing is left.
  struct Case {
    AddressBookPerson person;
    const char* shown;
  } cases[] = {
      {{"Grace", "Hopper", {}, {}}, "Grace Hopper"},
      {{"伟", "王", {}, {}}, "王伟"},
      {{"Wei", "王", {}, {}}, "王Wei"},
      {{"Grace", "Hopper", {}, {}, "Amazing Grace"}, "Amazing Grace"},
      {{"三", "张", {}, {}, " 张三 "}, "张三"},
      {{" Ada ", "", {}, {}, "  "}, "Ada"},
      {{"", "Lovelace", {}, {}}, "Lovelace"},
      {{"", "", {}, {}, ""}, "未知"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonalAddressBook::shownName(c.person), c.shown);
}

TEST(PersonalAddressBookText, BlankStringsAndPhoneNormalisation) {
  // No-break space and ideographic space count as blank, like ASCII whitespace; a zero-width space
  // does not.
  for (const char* blank : {"", " ", "\t\r\n", "\u00A0", "\u3000 "})
    EXPECT_TRUE(PersonalAddressBook::isBlankString(blank));
  for (const char* text : {"0", " a ", "\u200B"}) EXPECT_FALSE(PersonalAddressBook::isBlankString(text));

  struct Case {
    const char* raw;
    const char* normalised;
  } cases[] = {
      {"(010) 6552-1234", "01065521234"},
      {"+86 138 0013 8000", "+8613800138000"},
      {"138\u00A00000", "1380000"},
      {"*31#", "*31#"},
      {"0571-abc", "0571abc"},
      {"\u00A9", "\u00A9"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonalAddressBook::normalizedPhone(c.raw), c.normalised) << c.raw;
}

}  // namespace
}  // namespace dialbridge
