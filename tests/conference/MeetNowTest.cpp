// Meet now without a screen: the booking's times, the wait for the start by polling the
// running list, the call-back, and how each step fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conference/MeetNow.h"
#include "gateway/ConferenceTime.h"
#include "platform/SettingsStore.h"
#include "support/FakeHttpClient.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using Stage = MeetNow::Stage;
using Failure = MeetNow::Failure;

// The booking reply, carrying the new conference's id.
constexpr char kBooked[] = R"({"result":"000","conferenceId":"70001"})";
// A running-list reply that names only another conference, so the wait goes on.
constexpr char kNotYet[] = R"({"result":"000","confListData":[{"conferenceId":"80001","type":"2"}]})";
// A reply listing the booked conference, which ends the wait.
constexpr char kRunning[] = R"({"result":"000","confListData":[{"conferenceId":"70001","type":"1"}]})";

// The fixture is the delegate, so stages holds every stage the MeetNow reports, in order.
class MeetNowTest : public ::testing::Test, public MeetNow::Delegate {
 protected:
  // Call-backs go to the phone bound in settings; the no-phone test removes it.
  void SetUp() override { SettingsStore::standard().set("telephone", "13912345678"); }
  void meetNowChanged(MeetNow& meetNow) override { stages.push_back(meetNow.stage()); }
  // Empty when nothing has been sent yet.
  std::string lastBody() const { return http.count() ? http.last().request().body : std::string(); }

  test::TempHome home;
  test::FakeHttpClient http;
  std::vector<Stage> stages;
};

TEST_F(MeetNowTest, TimesStartAMinuteAheadAndFollowTheBookingsChecks) {
  struct Case {
    int minutes;
    bool booked;
  };
  for (const Case& c : std::vector<Case>{
           {60, true}, {16, true}, {15, false}, {0, false}, {-30, false}, {24 * 60, true}, {24 * 60 + 1, false}}) {
    SCOPED_TRACE(c.minutes);
    // From 1000.4 s the start is 1061 whatever the length, and the end adds the length, so 60
    // minutes gives 4661. Lengths above 15 minutes up to 1440 book; 15 or less, negative or 1441
    // do not.
    auto times = MeetNow::timesFor(1000.4, c.minutes);
    ASSERT_EQ(times.has_value(), c.booked);
    if (!times) continue;
    EXPECT_EQ(times->start, 1061);
    EXPECT_EQ(times->end, 1061 + c.minutes * 60);
  }
}

TEST_F(MeetNowTest, BooksWaitsPolitelyForTheStartThenCallsTheHostIn) {
  MeetNow meetNow(*this);
  const double now = home.loop().now();
  ASSERT_TRUE(meetNow.book("host", 30));
  EXPECT_NE(lastBody().find("Command_TORVAN_OrderConf"), std::string::npos);
  // Start and end go out as Shanghai time strings: a minute from now, and 30 minutes after that.
  EXPECT_NE(lastBody().find(ConferenceTime::toShanghai(now + 60)), std::string::npos) << lastBody();
  EXPECT_NE(lastBody().find(ConferenceTime::toShanghai(now + 60 + 30 * 60)), std::string::npos);
  http.respondToLast(kBooked);
  EXPECT_EQ(meetNow.stage(), Stage::kWaiting);
  EXPECT_EQ(meetNow.conference().strConferenceId, "70001");
  EXPECT_EQ(meetNow.conference().strStartTime, ConferenceTime::toShanghai(now + 60));
  EXPECT_EQ(http.count(), 1u) << "nothing more until the first poll";

  // Polls every 5 s; one not yet running, one unanswered, one refused: still waiting.
  home.loop().advance(5);
  // The first poll goes out at 5 s and asks for the running list with status "1".
  ASSERT_EQ(http.count(), 2u);
  EXPECT_NE(lastBody().find("Command_TORVAN_QueryConfList"), std::string::npos);
  EXPECT_NE(lastBody().find(R"("status":"1")"), std::string::npos) << lastBody();
  http.respondToLast(kNotYet);
  home.loop().advance(5);
  http.failLast();
  home.loop().advance(5);
  http.respondToLast(R"({"result":"999"})");
  home.loop().advance(4);
  // By 19 s the booking and three polls make four requests. The fifth, at 20 s, is answered with
  // the running list.
  EXPECT_EQ(http.count(), 4u);
  EXPECT_EQ(meetNow.stage(), Stage::kWaiting);
  home.loop().advance(1);
  http.respondToLast(kRunning);
  // Finding 70001 running sends the call-back at once, with the bound phone and the conference id.
  EXPECT_EQ(meetNow.stage(), Stage::kCallingBack);
  EXPECT_NE(lastBody().find("Command_TORVAN_OutboundNotify"), std::string::npos);
  EXPECT_NE(lastBody().find(R"("telephone":"13912345678")"), std::string::npos) << lastBody();
  EXPECT_NE(lastBody().find(R"("conferenceId":"70001")"), std::string::npos);
  http.respondToLast(R"({"result":"000"})");
  EXPECT_EQ(meetNow.stage(), Stage::kDone);
  // Each stage is reported once, in order, from booking to done.
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::kBooking, Stage::kWaiting, Stage::kCallingBack, Stage::kDone}));
  home.loop().advance(60);
  // Six requests in all: the booking, four polls and one call-back. Nothing follows once done.
  EXPECT_EQ(http.count(), 6u) << "no poll after the call";
}

TEST_F(MeetNowTest, EachStepFailsWithItsReason) {
  struct Case {
    const char* name;
    std::vector<const char*> replies;  // answers in turn; "fail" for no answer
    double waitFor;                    // then this long
    Failure failure;
  };
  // An accepted reply lacking conferenceId counts as refused. The never-started case waits 60 s
  // plus kGiveUpSeconds with no running reply.
  const std::vector<Case> cases = {
      {"booking refused", {R"({"result":"999"})"}, 0, Failure::kRefused},
      {"booked without a number", {R"({"result":"000"})"}, 0, Failure::kRefused},
      {"no answer to the booking", {"fail"}, 0, Failure::kUnreachable},
      {"never started", {kBooked}, 60 + MeetNow::kGiveUpSeconds, Failure::kNeverStarted},
      {"call-back refused", {kBooked, kRunning, R"({"result":"015"})"}, 0, Failure::kCallBackRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the fake's requests, so counts and lastBody belong to this case alone.
    http.clear();
    MeetNow meetNow(*this);
    ASSERT_TRUE(meetNow.book("host", 60));
    for (std::size_t i = 0; i < c.replies.size(); ++i) {
      // Five seconds between replies lets the next poll go out to be answered.
      if (i > 0) home.loop().advance(5);
      if (std::string(c.replies[i]) == "fail") {
        http.failLast();
      } else {
        http.respondToLast(c.replies[i]);
      }
    }
    home.loop().advance(c.waitFor);
    EXPECT_EQ(meetNow.stage(), Stage::kFailed);
    EXPECT_EQ(meetNow.failure(), c.failure);
    const std::size_t sent = http.count();
    home.loop().advance(60);
    EXPECT_EQ(http.count(), sent) << "nothing sent after the end";
    // Only a refused call-back may be asked again (the phone is free now).
    ASSERT_EQ(meetNow.retryCallBack(), c.failure == Failure::kCallBackRefused);
    if (c.failure != Failure::kCallBackRefused) continue;
    EXPECT_NE(lastBody().find("Command_TORVAN_OutboundNotify"), std::string::npos);
    // The retried call-back is accepted, so the run ends as done.
    http.respondToLast(R"({"result":"000"})");
    EXPECT_EQ(meetNow.stage(), Stage::kDone);
  }
}

TEST_F(MeetNowTest, WithoutABoundPhoneNothingIsSentAndCancelStopsTheWait) {
  SettingsStore::standard().remove("telephone");
  MeetNow unbound(*this);
  // Without a bound phone, book refuses before sending anything.
  EXPECT_FALSE(unbound.book("host", 60));
  EXPECT_EQ(unbound.failure(), Failure::kNoPhone);
  EXPECT_EQ(http.count(), 0u);

  SettingsStore::standard().set("telephone", "13912345678");
  MeetNow meetNow(*this);
  MConfModel booked;
  booked.strConferenceId = "70001";
  booked.strStartTime = ConferenceTime::toShanghai(home.loop().now() + 300);
  // follow takes over a conference already booked, sends no booking request, and waits for its
  // start 300 s away.
  ASSERT_TRUE(meetNow.follow("host", booked));
  EXPECT_EQ(meetNow.stage(), Stage::kWaiting);
  EXPECT_NEAR(meetNow.secondsToStart(), 300, 1);
  EXPECT_TRUE(MeetNow::isFollowing("70001")) << "its reminder would repeat what is under way";
  home.loop().advance(5);
  // The first poll is still unanswered when cancel comes.
  EXPECT_EQ(http.pendingCount(), 1u);
  meetNow.cancel();
  // Cancel drops the pending poll, clears the follow mark and stops any later poll.
  EXPECT_EQ(meetNow.stage(), Stage::kCancelled);
  EXPECT_FALSE(MeetNow::isFollowing("70001"));
  EXPECT_EQ(http.pendingCount(), 0u);
  const std::size_t sent = http.count();
  home.loop().advance(600);
  EXPECT_EQ(http.count(), sent);
}

}  // namespace
}  // namespace dialbridge
