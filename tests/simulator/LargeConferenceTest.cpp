/*
 * Tests LargeConference::parse on "code:members:churn" texts, then a ConferenceService configured
 * with a large conference "90001" under a clock the test controls. The fixture's clock lambda
 * reads clock_ on every call, so advancing clock_ and then calling state() applies the churn for
 * the intervals that have passed. The tests check the initial roster, churn every 5 s, the effect
 * of a lock and the case with no churn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "simulator/ConferenceService.h"

namespace dialbridge::sim {
namespace {

// A fixed start time, which together with the fixed seed makes the rosters and times repeatable.
constexpr double kStart = 1765000000.0;

TEST(LargeConferenceTest, ReadsCodeMembersAndChurn) {
  struct Case {
    const char* text;
    bool ok;
    const char* code;
    int members;
    int churn;
  } cases[] = {
      {"90001:10000:50", true, "90001", 10000, 50},
      {"7:1:0", true, "7", 1, 0},
      {"123456789012:20000:20000", true, "123456789012", 20000, 20000},
      {"90001:20001:5", false, "", 0, 0},  // past the most members
      {"90001:0:0", false, "", 0, 0},
      {"90001:100:101", false, "", 0, 0},  // more churn than members
      {"80001:3000:10", false, "", 0, 0},  // the demo's conference
      {"90001:3000", false, "", 0, 0},
      {"90001:3000:10:1", false, "", 0, 0},
      {"9a:3000:10", false, "", 0, 0},
      {":3000:10", false, "", 0, 0},
      {"90001:-5:1", false, "", 0, 0},
      {"90001: 300:1", false, "", 0, 0},
      {"90001:99999999999999999999:1", false, "", 0, 0},
  };
  // Accepted: 1 to 20000 members, churn from 0 up to the member count, and a code of 1 to 12
  // digits. Rejected: a wrong number of fields, non-digits, spaces, negative or overflowing
  // numbers, and code 80001. Every rejection must fill in error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto got = LargeConference::parse(c.text, error);
    ASSERT_EQ(got.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(got->code, c.code);
    EXPECT_EQ(got->members, c.members);
    EXPECT_EQ(got->churn, c.churn);
  }
}

class LargeConferenceServiceTest : public ::testing::Test {
 protected:
  ServiceOptions options(int members, int churn) {
    ServiceOptions o;
    o.clock = [this] { return clock_; };
    o.seed = 11;
    // With churnInterval 0 the demo conference never changes, so any movement comes from the large
    // conference alone.
    o.churnInterval = 0;  // the demo stays put; the large conference has its own churn
    o.log = [this](const std::string& line) { log_.push_back(line); };
    o.largeConference.code = "90001";
    o.largeConference.members = members;
    o.largeConference.churn = churn;
    return o;
  }
  ConferenceState stateOf(ConferenceService& service) {
    ConferenceState s;
    EXPECT_EQ(service.state("90001", s).code, "000");
    return s;
  }
  static std::set<std::string> ids(const std::vector<MemberRecord>& members) {
    std::set<std::string> out;
    for (const auto& m : members) out.insert(m.userId);
    return out;
  }

  double clock_ = kStart;
  std::vector<std::string> log_;
};

TEST_F(LargeConferenceServiceTest, StartsWithTheMembersAndAQuarterWhoLeft) {
  ConferenceService service(options(3000, 40));
  const ConferenceState s = stateOf(service);
  ASSERT_EQ(s.online.size(), 3000u);
  // 750 is a quarter of 3000. Only online[0], the chairperson, has right 1.
  ASSERT_EQ(s.offline.size(), 750u);
  EXPECT_EQ(s.online[0].right, 1);
  EXPECT_EQ(std::count_if(s.online.begin(), s.online.end(), [](const auto& m) { return m.right == 1; }), 1);

  std::set<std::string> userIds, phones, names;
  std::size_t chinese = 0;
  for (const auto* list : {&s.online, &s.offline}) {
    for (const MemberRecord& m : *list) {
      userIds.insert(m.userId);
      phones.insert(m.telephone);
      names.insert(m.userName);
      // A first byte of 0x80 or above marks a name that does not start with ASCII. Exactly half of
      // the 3750 members, 1875, must have one.
      if (static_cast<unsigned char>(m.userName[0]) >= 0x80) ++chinese;
    }
  }
  // userId and telephone must be unique across the online and offline lists together, while names
  // may repeat.
  EXPECT_EQ(userIds.size(), 3750u);
  EXPECT_EQ(phones.size(), 3750u);
  EXPECT_GT(names.size(), 3000u);  // a few names come twice, as in any large company
  EXPECT_EQ(chinese, 3750u / 2);
  // The most recent departure first, each after its arrival.
  EXPECT_GT(s.offline.front().leftTime, s.offline.back().leftTime);
  for (const MemberRecord& m : s.offline) EXPECT_LT(m.joinTime, m.leftTime) << m.userName;

  // The rest of the service is the demo's, and the host lists the large conference.
  std::vector<ConferenceSummary> running;
  ASSERT_TRUE(service.listConferences("host", "1", running).ok());
  EXPECT_TRUE(std::any_of(running.begin(), running.end(),
                          [](const auto& c) { return c.conferenceId == "90001" && c.onlineCount == 3000; }));
  ConferenceState demo;
  EXPECT_TRUE(service.state("80001", demo).ok());
}

TEST_F(LargeConferenceServiceTest, EveryIntervalTheChurnLeavesAndAsManyJoin) {
  ConferenceService service(options(3000, 40));
  ConferenceState before = stateOf(service);
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    // Each 5 s step must move exactly 40 members out and 40 in, leaving the chairperson and the
    // 3000 count unchanged.
    clock_ += 5;
    const ConferenceState after = stateOf(service);
    ASSERT_EQ(after.online.size(), 3000u);
    EXPECT_EQ(after.offline.size(), 750u);  // the left list keeps the latest quarter
    const std::set<std::string> was = ids(before.online), is = ids(after.online);
    std::vector<std::string> left, joined;
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(left));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(joined));
    EXPECT_EQ(left.size(), 40u);
    EXPECT_EQ(joined.size(), 40u);
    EXPECT_EQ(after.online[0].userId, before.online[0].userId);  // the chairperson stays
    // Those who left head the left list.
    const std::set<std::string> latest = ids({after.offline.begin(), after.offline.begin() + 40});
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [&](const auto& id) { return latest.count(id) == 1; }));
    before = after;
  }
  EXPECT_EQ(log_.back(), "conference 90001: 40 left, 40 joined, 3000 present");

  // A lock lets nobody in; members still leave, down to half.
  ASSERT_TRUE(service.lock("90001", true).ok());
  clock_ += 5;
  // While locked, the first step removes 40 and adds none: 3000 − 40 = 2960.
  EXPECT_EQ(stateOf(service).online.size(), 2960u);
  for (int step = 0; step < 60; ++step) {
    clock_ += 5;
    stateOf(service);
  }
  // 60 more steps could remove 2400 more members, but departures stop at 1500 (half of 3000) plus
  // the chairperson, which needs about 37 steps.
  EXPECT_EQ(stateOf(service).online.size(), 1501u);  // half, and the chairperson

  // The demo's cap on members does not hold here.
  ASSERT_TRUE(service.lock("90001", false).ok());
  std::string numbers;
  // Fifty numbers, 15900001000 to 15900001049 joined by "|", all accepted in a single call.
  for (int i = 0; i < 50; ++i) numbers += (i ? "|" : "") + std::string("1590000") + std::to_string(1000 + i);
  EXPECT_TRUE(service.callMembers("90001", numbers).ok());
}

TEST_F(LargeConferenceServiceTest, NoChurnKeepsTheMembersStill) {
  ConferenceService service(options(1000, 0));
  const auto before = ids(stateOf(service).online);
  // 60 s is twelve 5 s intervals, yet with churn 0 the online set stays the same.
  clock_ += 60;
  EXPECT_EQ(ids(stateOf(service).online), before);
}

}  // namespace
}  // namespace dialbridge::sim
