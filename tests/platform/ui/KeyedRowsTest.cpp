/*
 * Tests how a ViewController routes table events, row actions and control changes when rows are
 * keyed. Roster publishes a member table keyed by member id, a switch, a text view and a progress
 * outlet, and writes each event it handles as a line in journal. The tests change members between
 * what the user saw and the event, so selection and deletion must find the row by key, and row
 * actions must find the member by the id in their argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/ViewController.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

// A member list whose rows are keyed by member id, with row actions that name the member.
class Roster : public ViewController, public TableDataSource {
 public:
  struct Member {
    std::string id;
    std::string name;
  };

  Roster() {
    publishTable("tbMembers", tbMembers, this);
    publish("swLight", swLight);
    publish("tvBody", tvBody);
    publish("pgLoad", pgLoad);
    // The argument must be an object with a string userId; anything else gives an empty id, which
    // matches no member, so nothing is recorded.
    publishAction("kick:", [this](int, const Record& argument) {
      const std::string id = jsonText(argument, "userId").value_or("");
      auto it = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.id == id; });
      if (it != members.end()) journal.push_back("kick " + it->name);
    });
    publishAction("light:", [this](int tag) {
      // The tag comes from the sender, 7 for swLight, and the switch state is read after it has
      // changed.
      journal.push_back("light " + std::to_string(tag) + (swLight.on ? " on" : " off"));
    });
    // Records the byte length of the text when the action runs; "line one\nline two" gives 17.
    publishAction("count:", [this] { journal.push_back("count " + std::to_string(tvBody.text.size())); });
    // Controls name their actions by selector string, so the action map above is what a change
    // reaches.
    swLight.action = "light:";
    swLight.tag = 7;
    tvBody.editingChangedAction = "count:";
  }
  std::string className() const override { return "Roster"; }

  int numberOfRows(const TableView&, int) const override { return static_cast<int>(members.size()); }
  // Rows are keyed by member id, which lets an event that carries a key be checked against the
  // current list.
  std::string rowKey(const TableView&, int, int row) const override { return members[static_cast<size_t>(row)].id; }
  Record rowContent(const TableView&, int, int row) const override {
    return Record{{"text", members[static_cast<size_t>(row)].name}};
  }
  void didSelectRow(TableView&, int, int row) override {
    journal.push_back("row " + members[static_cast<size_t>(row)].name);
  }
  bool canDeleteRow(const TableView&, int, int) const override { return true; }
  void deleteRow(TableView&, int, int row) override { members.erase(members.begin() + row); }

  TableView tbMembers;
  Switch swLight;
  TextView tvBody;
  Progress pgLoad;
  // Ids are unique and none is empty.
  std::vector<Member> members = {{"u1", "Li"}, {"u2", "Wang"}, {"u3", "Zhao"}};
  std::vector<std::string> journal;
};

class KeyedRowsTest : public ::testing::Test {
 protected:
  test::TempHome home_;
};

TEST_F(KeyedRowsTest, ATapFollowsItsRowThroughAReloadAndAGoneRowGetsNothing) {
  auto roster = std::make_shared<Roster>();
  // The user saw Wang at row 1 and tapped; a poll put Sun first meanwhile.
  roster->members.insert(roster->members.begin(), {"u9", "Sun"});
  // The tap names row 1 and key u2; with Sun inserted, Wang is now at row 2, and the select still
  // reaches Wang.
  EXPECT_TRUE(roster->tableSelectRow("tbMembers", 0, 1, "u2"));
  // Zhao left before the tap on where Zhao was.
  roster->members.pop_back();
  // u3 is no longer in the list, so both select and delete are refused and nothing is recorded.
  EXPECT_FALSE(roster->tableSelectRow("tbMembers", 0, 3, "u3"));
  EXPECT_FALSE(roster->tableDeleteRow("tbMembers", 0, 3, "u3"));
  // Row 0 now holds Sun, but the key u1 makes the delete remove Li.
  EXPECT_TRUE(roster->tableDeleteRow("tbMembers", 0, 0, "u1"));
  EXPECT_EQ(roster->journal, (std::vector<std::string>{"row Wang"}));
  ASSERT_EQ(roster->members.size(), 2u);
  EXPECT_EQ(roster->members[0].name, "Sun") << "the keyed delete took Li, not the row Li was drawn at";
}

TEST_F(KeyedRowsTest, RowActionsNameTheMemberAndDoNothingWhenItIsGone) {
  auto roster = std::make_shared<Roster>();
  EXPECT_TRUE(roster->invoke("kick:", 0, Record{{"userId", "u2"}}));
  roster->members.erase(roster->members.begin() + 1);
  // With Wang removed the action still exists, so invoke returns true, but it finds no member and
  // records nothing.
  EXPECT_TRUE(roster->invoke("kick:", 0, Record{{"userId", "u2"}}));
  EXPECT_TRUE(roster->invoke("kick:", 0));  // no argument at all
  EXPECT_TRUE(roster->invoke("kick:", 0, Record::array({1, 2})));
  EXPECT_TRUE(roster->invoke("kick:", 0, Record{{"userId", Record::object()}}));
  EXPECT_EQ(roster->journal, (std::vector<std::string>{"kick Wang"}));
}

TEST_F(KeyedRowsTest, SwitchesTextViewsAndProgressArePublishedOutlets) {
  auto roster = std::make_shared<Roster>();
  int changes = 0;
  roster->observeChanges([&] { ++changes; });
  EXPECT_TRUE(roster->setOn("swLight", true));
  EXPECT_TRUE(roster->setText("tvBody", "line one\nline two"));
  EXPECT_EQ(roster->journal, (std::vector<std::string>{"light 7 on", "count 17"}));
  // Each accepted setOn or setText reports one change.
  EXPECT_EQ(changes, 2);
  roster->swLight.enabled = false;
  // A disabled switch refuses the change and keeps its value.
  EXPECT_FALSE(roster->setOn("swLight", false)) << "a disabled switch does not flip";
  EXPECT_TRUE(roster->swLight.on);
  // tvBody is not a switch, so setOn refuses it.
  EXPECT_FALSE(roster->setOn("tvBody", true));

  // The first two fields show in the snapshot as value 3 and maximum 10.
  roster->pgLoad = Progress{3, 10, false, 0};
  const Record shot = roster->snapshot();
  EXPECT_EQ(shot["swLight"]["kind"], "Switch");
  EXPECT_EQ(shot["tvBody"]["text"], "line one\nline two");
  EXPECT_EQ(shot["pgLoad"]["value"], 3.0);
  EXPECT_EQ(shot["pgLoad"]["maximum"], 10.0);
}

}  // namespace
}  // namespace dialbridge
