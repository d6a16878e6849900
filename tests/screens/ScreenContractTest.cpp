// The written contract of the screens (src/screens/SCREENS.md) against what each controller
// publishes: every outlet with its kind, every action, every table and its row record's keys.
// A renamed outlet, action or record key fails here, before any page is drawn.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "ScreenTest.h"
#include "booking/AboutViewController.h"
#include "booking/AccessCodeController.h"
#include "booking/CreateMCodeController.h"
#include "booking/CreateMeetController.h"
#include "booking/HelpViewController.h"
#include "booking/IntroduceViewController.h"
#include "booking/MJCodeManager.h"
#include "booking/MNoticeController.h"
#include "booking/SetViewController.h"
#include "conference/AttendanceController.h"
#include "conference/CallSummaryController.h"
#include "conference/HomeController.h"
#include "conference/LoginController.h"
#include "conference/MUnstartListController.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "contacts/CloudAddressBookController.h"
#include "contacts/CloudOperController.h"
#include "contacts/JDPhonesController.h"
#include "contacts/MessageViewController.h"
#include "screens/verification/PhoneVenderViewController.h"
#include "screens/verification/VenderViewController.h"
#include "widgets/RDatePickView.h"

#ifndef DIALBRIDGE_SCREENS_MD
#error "DIALBRIDGE_SCREENS_MD names the screens' written contract"
#endif

namespace dialbridge {
namespace {

// What SCREENS.md says one screen publishes.
struct Contract {
  // Only names whose second table cell starts with one of the eight kind words in readContracts
  // land here, spelled exactly as kindOf returns them.
  std::map<std::string, std::string> outlets;  // name -> kind
  // Names recognised by their trailing colon, such as `login:`, whatever the second cell says;
  // each is checked with hasAction.
  std::set<std::string> actions;
  // Filled only when a Table paragraph is followed by a backticked {...} record, and every table
  // named in that paragraph gets the same key set.
  std::map<std::string, std::set<std::string>> tables;  // name -> row record keys
};

// Returns the text inside each pair of backticks, in order: "`a` and `b:`" gives {"a", "b:"}. An
// empty pair is skipped because the pattern needs at least one character, and a lone backtick
// matches nothing.
std::vector<std::string> backticked(const std::string& text) {
  std::vector<std::string> names;
  static const std::regex tick("`([^`]+)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tick); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  return names;
}

// Reads the markdown line by line: a "## Name (" heading opens a screen's contract, rows starting
// with "| `" add outlets or actions, and a Table paragraph waits for its record to give the
// table's keys. Lines before the first heading are ignored, and an unreadable file gives an empty
// map, which the test's size check then reports.
std::map<std::string, Contract> readContracts() {
  std::ifstream in(DIALBRIDGE_SCREENS_MD);
  std::map<std::string, Contract> contracts;
  Contract* current = nullptr;
  std::string line;
  // Needs a word, a space and an opening parenthesis, so "## LoginController (login)" opens
  // LoginController, while a heading without the parenthesis opens nothing.
  static const std::regex heading(R"(^## (\w+) \()");
  // Anchored at the start of the trimmed second cell, so "Button (disabled)" reads as Button; the
  // word boundary keeps "Labels" from counting as Label.
  static const std::regex kinds(R"(^(Label|Button|TextField|ImageView|View|Switch|TextView|Progress)\b)");
  // A quoted word directly followed by a colon: {"name": 1, "phone": 2} gives name and phone,
  // while "name" : 1, with a space before the colon, is not read.
  static const std::regex recordKey(R"re("(\w+)":)re");
  std::string pendingTables;  // a "Table(s)" paragraph whose record has not come yet
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, heading)) {
      // operator[] creates the entry, so a repeated heading adds to the same contract; clearing
      // pendingTables keeps a dangling Table line from attaching to the new screen.
      current = &contracts[m[1]];
      pendingTables.clear();
      continue;
    }
    // Anything before the first screen heading is preamble.
    if (current == nullptr) continue;
    if (line.rfind("| `", 0) == 0) {
      // Dropping the leading pipe makes the first getline read the name cell and the second the
      // kind cell.
      std::stringstream cells(line.substr(1));
      std::string first, second;
      std::getline(cells, first, '|');
      std::getline(cells, second, '|');
      // The kinds pattern is anchored, so the cell's leading spaces must go first: " Label "
      // becomes "Label ".
      second.erase(0, second.find_first_not_of(' '));
      // One name cell may list several backticked names, and each gets the same kind.
      for (const auto& name : backticked(first)) {
        if (!name.empty() && name.back() == ':') {
          current->actions.insert(name);
        } else if (std::regex_search(second, m, kinds)) {
          current->outlets[name] = m[1];
        }
      }
      continue;
    }
    // Keeps the text before the first colon, where the table names are: "Tables `tbA`, `tbB`: rows
    // are ..." keeps "Tables `tbA`, `tbB`". With no colon, find gives npos and the whole line is
    // kept. The same line is then searched for the record below.
    if (line.rfind("Table", 0) == 0) pendingTables = line.substr(0, line.find(':'));
    if (!pendingTables.empty()) {
      // The row record is the first backticked {...} of the paragraph.
      for (const auto& quoted : backticked(line)) {
        // Table names and other backticked words are skipped; only text opening with a brace is a
        // record.
        if (quoted.empty() || quoted.front() != '{') continue;
        std::set<std::string> keys;
        for (auto it = std::sregex_iterator(quoted.begin(), quoted.end(), recordKey); it != std::sregex_iterator();
             ++it)
          keys.insert((*it)[1]);
        for (const auto& table : backticked(pendingTables)) current->tables[table] = keys;
        // Cleared after the first record, so later records in the paragraph attach to nothing.
        pendingTables.clear();
        break;
      }
    }
  }
  return contracts;
}

// Gives "(none)" for a missing outlet, so the failure shows the absence next to the expected kind.
std::string kindOf(const UiObject& screen, const std::string& name) {
  auto outlet = screen.outlet(name);
  if (!outlet) return "(none)";
  // Indexed by the alternative index of the outlet, so this array must list the kinds in the same
  // order as those alternatives.
  static const char* names[] = {"Label", "Button", "TextField", "ImageView", "View", "Switch", "TextView", "Progress"};
  return names[outlet->index()];
}

class ScreenContractTest : public test::ScreenTest {};

TEST_F(ScreenContractTest, EveryScreenPublishesWhatItsContractNames) {
  const auto contracts = readContracts();
  // At least five screens shows the file was found and its headings parsed; otherwise every loop
  // below would pass by running zero times.
  ASSERT_GE(contracts.size(), 5u) << "the contract could not be read from " << DIALBRIDGE_SCREENS_MD;

  // Each screen with rows in its tables, so that records can be read.
  MCodeManager::shareStance().addMeetingCode("80001", "5678", "", 0);
  // Seeded stores give the list screens rows, since a table with no rows has only its existence
  // checked.
  MCodeManager::shareStance().addMeetingCode("90001", "1234", "", 1);
  MAccountManager::shareStance().addAccountAccount("host", "");
  MJCodeManager::resetShared();
  // Every heading in the contract must have a maker here; a screen listed only here is never
  // checked.
  const std::map<std::string, std::function<std::shared_ptr<UiObject>()>> makers = {
      {"HomeController", [] { return std::make_shared<HomeController>(); }},
      {"LoginController", [] { return std::make_shared<LoginController>(); }},
      {"CreateMCodeController", [] { return std::make_shared<CreateMCodeController>(); }},
      {"PhoneVenderViewController", [] { return std::make_shared<PhoneVenderViewController>(); }},
      {"VenderViewController", [] { return std::make_shared<VenderViewController>(); }},
      {"MeetingController", [] { return std::make_shared<MeetingController>(); }},
      {"MeetListController", [] { return std::make_shared<MeetListController>(); }},
      {"MUnstartListController", [] { return std::make_shared<MUnstartListController>(); }},
      {"CreateMeetController", [] { return std::make_shared<CreateMeetController>(); }},
      {"RDatePickView", [] { return RDatePickView::make(); }},
      {"MNoticeController", [] { return std::make_shared<MNoticeController>(); }},
      {"SetViewController", [] { return std::make_shared<SetViewController>(); }},
      {"AccessCodeController", [] { return std::make_shared<AccessCodeController>(); }},
      {"AboutViewController", [] { return std::make_shared<AboutViewController>(); }},
      {"HelpViewController", [] { return std::make_shared<HelpViewController>(); }},
      {"IntroduceViewController", [] { return std::make_shared<IntroduceViewController>(); }},
      {"CloudAddressBookController", [] { return std::make_shared<CloudAddressBookController>(); }},
      {"JDPhonesController", [] { return std::make_shared<JDPhonesController>(); }},
      {"CloudOperController", [] { return std::make_shared<CloudOperController>(); }},
      {"MessageViewController", [] { return std::make_shared<MessageViewController>(); }},
      {"AttendanceController", [] { return std::make_shared<AttendanceController>(); }},
      {"CallSummaryController", [] { return std::make_shared<CallSummaryController>(); }},
  };

  for (const auto& [className, contract] : contracts) {
    SCOPED_TRACE(className);
    auto make = makers.find(className);
    ASSERT_NE(make, makers.end()) << "a screen in the contract that this test cannot build: add it here";
    auto screen = make->second();
    // Controllers are wrapped in a NavigationController that lives until this iteration ends;
    // other screens, such as the date picker, are checked bare.
    std::optional<NavigationController> nav;
    if (auto controller = std::dynamic_pointer_cast<ViewController>(screen)) nav.emplace(controller);
    // The class name a screen reports must equal its heading word.
    EXPECT_EQ(screen->className(), className);
    for (const auto& [name, kind] : contract.outlets) EXPECT_EQ(kindOf(*screen, name), kind) << "outlet " << name;
    for (const auto& action : contract.actions) EXPECT_TRUE(screen->hasAction(action)) << "action " << action;
    for (const auto& [name, keys] : contract.tables) {
      SCOPED_TRACE(name);
      TableView* table = screen->table(name);
      ASSERT_NE(table, nullptr) << "table " << name;
      // With no rows there is no record to read, so only the table's existence is checked.
      if (table->dataSource->numberOfRows(*table, 0) == 0) continue;
      std::set<std::string> published;
      // Only the first row of section 0 is compared, and by exact set equality, so an extra key
      // fails just as a missing one does.
      const Record record = table->dataSource->rowContent(*table, 0, 0);
      for (const auto& [key, value] : record.items()) published.insert(key);
      EXPECT_EQ(published, keys) << "row record keys of " << name;
    }
  }
}

}  // namespace
}  // namespace dialbridge
