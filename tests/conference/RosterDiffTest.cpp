// The roster diff between two polls, on a table of before/after rosters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conference/RosterDiff.h"
#include "gateway/ConfRealTimeModel.h"

namespace dialbridge {
namespace {

// Builds a roster member that by default joined at 09:00:00, has not left and has no telephone.
OnlineUserInfo member(std::string id, std::string name, std::string joined = "09:00:00", std::string left = "",
                      std::string telephone = "") {
  OnlineUserInfo m;
  m.strUserID = std::move(id);
  m.strUserName = std::move(name);
  m.strJoinDateTime = std::move(joined);
  m.strLeftTime = std::move(left);
  m.strTelephone = std::move(telephone);
  return m;
}

// "join:1002 Li", "rename:1002 Li Na<Li", "leave:1003 Emma@09:30:00" (the leaving time, when known).
std::vector<std::string> describe(const std::vector<RosterChange>& changes) {
  std::vector<std::string> out;
  for (const RosterChange& c : changes) {
    std::string line =
        std::string(RosterChange::name(c.kind)) + ":" + RosterDiff::keyOf(c.member) + " " + c.member.strUserName;
    if (!c.previousName.empty()) line += "<" + c.previousName;
    if (c.kind == RosterChange::Kind::kLeft && !c.member.strLeftTime.empty()) line += "@" + c.member.strLeftTime;
    out.push_back(line);
  }
  return out;
}

struct Case {
  const char* name;
  // A Roster is written {present, departed}; a bare {} is an empty roster, as in the first poll
  // and the emptied conference.
  Roster before;
  Roster after;
  std::vector<std::string> expected;
};

TEST(RosterDiff, ReportsJoinsLeavesRejoinsAndRenamesByMember) {
  const OnlineUserInfo zhang = member("1001", "张伟", "08:40:00");
  const OnlineUserInfo li = member("1002", "李娜", "08:50:00");
  const OnlineUserInfo emma = member("1003", "Emma Wilson", "09:00:00");
  const OnlineUserInfo emmaGone = member("1003", "Emma Wilson", "09:00:00", "09:30:00");
  const OnlineUserInfo emmaBack = member("1003", "Emma Wilson", "09:31:00");
  const OnlineUserInfo liRenamed = member("1002", "李娜 (Beijing)", "08:50:00");
  // Two guests without a userID, told apart only by their telephones.
  const OnlineUserInfo noIdA = member("", "Guest", "09:10:00", "", "13800138009");
  const OnlineUserInfo noIdB = member("", "Guest", "09:12:00", "", "13800138010");

  // The cases show the rules. Members are matched by key, not name, so a same-named stranger is a
  // leave and a join. A member present in both polls with a later join time is a rejoin, as is a
  // departed member seen present again. A changed name is a rename, reported after any rejoin.
  // Leaves come before joins, and a change of order alone or a duplicate key changes nothing.
  const std::vector<Case> cases = {
      {"the first poll: everyone present has joined", {}, {{zhang, li}, {}}, {"join:1001 张伟", "join:1002 李娜"}},
      {"nothing changed", {{zhang, li}, {}}, {{zhang, li}, {}}, {}},
      {"a new member", {{zhang}, {}}, {{zhang, li}, {}}, {"join:1002 李娜"}},
      {"a member left, with its leaving time",
       {{zhang, emma}, {}},
       {{zhang}, {emmaGone}},
       {"leave:1003 Emma Wilson@09:30:00"}},
      {"a member vanished without a departed entry", {{zhang, emma}, {}}, {{zhang}, {}}, {"leave:1003 Emma Wilson"}},
      {"a departed member is back", {{zhang}, {emmaGone}}, {{zhang, emmaBack}, {}}, {"rejoin:1003 Emma Wilson"}},
      {"left and came back between two polls",
       {{zhang, emma}, {}},
       {{zhang, emmaBack}, {}},
       {"rejoin:1003 Emma Wilson"}},
      {"a member whose name changed", {{zhang, li}, {}}, {{zhang, liRenamed}, {}}, {"rename:1002 李娜 (Beijing)<李娜"}},
      {"back under another name",
       {{zhang, li}, {}},
       {{zhang, member("1002", "Li Na", "09:20:00")}, {}},
       {"rejoin:1002 Li Na", "rename:1002 Li Na<李娜"}},
      {"same name, another member",
       {{emma}, {}},
       {{member("1009", "Emma Wilson")}, {}},
       {"leave:1003 Emma Wilson", "join:1009 Emma Wilson"}},
      {"only the order changed", {{zhang, li, emma}, {}}, {{emma, zhang, li}, {}}, {}},
      {"members without a userID are told apart by telephone",
       {{noIdA}, {}},
       {{noIdA, noIdB}, {}},
       {"join:tel:13800138010 Guest"}},
      {"a key twice in one list counts once", {{zhang}, {}}, {{zhang, li, li}, {}}, {"join:1002 李娜"}},
      {"departures first, then arrivals in the later poll's order",
       {{zhang, emma}, {}},
       {{li, zhang, member("1004", "David Chen")}, {emmaGone}},
       {"leave:1003 Emma Wilson@09:30:00", "join:1002 李娜", "join:1004 David Chen"}},
      {"the conference emptied", {{zhang, li}, {}}, {}, {"leave:1001 张伟", "leave:1002 李娜"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are compared in order, so the order of the changes is part of what is checked.
    EXPECT_EQ(describe(RosterDiff::between(c.before, c.after)), c.expected);
  }
}

// Roster::of puts the member whose right is "1" first, then the others by join time, earliest
// first. It lists the departed by leaving time, latest first.
TEST(RosterDiff, RosterOfAModelKeepsTheLiveScreensOrder) {
  ConfRealTimeModel model;
  model.action = "default";
  model.jsonToModel(R"({"result":"000","confProperty":{},
    "onlineUserInfo":[{"userID":"1","userName":"late","joinDateTime":"09:30:00"},
                      {"userID":"2","userName":"chair","right":"1","joinDateTime":"09:40:00"},
                      {"userID":"3","userName":"early","joinDateTime":"09:10:00"}],
    "offUserInfo":[{"userID":"4","userName":"gone long ago","leftTime":"08:00:00"},
                   {"userID":"5","userName":"just gone","leftTime":"09:45:00"}]})");
  Roster roster = Roster::of(model);
  std::vector<std::string> present, departed;
  for (const auto& m : roster.present) present.push_back(m.strUserName);
  for (const auto& m : roster.departed) departed.push_back(m.strUserName);
  EXPECT_EQ(present, (std::vector<std::string>{"chair", "early", "late"}));
  EXPECT_EQ(departed, (std::vector<std::string>{"just gone", "gone long ago"}));

  // Roster::ordered applies the same order to lists given directly, so the 09:10:00 joiner comes
  // before the 09:30:00 one.
  Roster again = Roster::ordered({member("1", "late", "09:30:00"), member("3", "early", "09:10:00")}, {});
  EXPECT_EQ(again.present.front().strUserName, "early");
}

// describe() builds its lines from these names, so the expectations in the diff table depend on
// them.
TEST(RosterDiff, KindsHaveStableNames) {
  EXPECT_STREQ(RosterChange::name(RosterChange::Kind::kJoined), "join");
  EXPECT_STREQ(RosterChange::name(RosterChange::Kind::kRejoined), "rejoin");
  EXPECT_STREQ(RosterChange::name(RosterChange::Kind::kLeft), "leave");
  EXPECT_STREQ(RosterChange::name(RosterChange::Kind::kRenamed), "rename");
}

}  // namespace
}  // namespace dialbridge
