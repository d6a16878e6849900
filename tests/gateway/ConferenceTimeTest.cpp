// Conference times: Asia/Shanghai on the wire, the machine's zone for people.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "gateway/ConferenceTime.h"
#include "support/Zone.h"

namespace dialbridge {
namespace {

using test::Zone;

constexpr double kNoonInShanghai = 1772424000;  // 2026-03-02 12:00:00 +08:00 (04:00 UTC)

TEST(ConferenceTime, ShanghaiTextsRoundTrip) {
  EXPECT_EQ(ConferenceTime::toShanghai(kNoonInShanghai), "2026-03-02 12:00:00");
  EXPECT_EQ(ConferenceTime::fromShanghai("2026-03-02 12:00:00"), kNoonInShanghai);
  // The not-started list's texts carry a fraction.
  EXPECT_EQ(ConferenceTime::fromShanghai("2026-03-02 12:00:00.0"), kNoonInShanghai);
}

TEST(ConferenceTime, RefusesTextsThatAreNoTime) {
  for (const char* text : {"", "2026-03-02", "2026-03-02 12:00", "2026-02-30 12:00:00", "2026-03-02 24:00:00",
                           "2026-03-02T12:00:00", "2026-03-02 12:00:00 ", "20260302120000"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ConferenceTime::fromShanghai(text));
  }
}

TEST(ConferenceTime, TypedTimesAreReadInTheMachinesZone) {
  {
    Zone zone("UTC");
    EXPECT_EQ(ConferenceTime::fromLocal("2026-03-02 04:00"), kNoonInShanghai);
    EXPECT_EQ(ConferenceTime::fromLocal("2026-03-02T04:00:00"), kNoonInShanghai);
    EXPECT_EQ(ConferenceTime::toLocal(kNoonInShanghai), "2026-03-02 04:00");
    EXPECT_EQ(ConferenceTime::toIso8601(kNoonInShanghai), "2026-03-02T04:00:00+00:00");
  }
  {
    // One hour behind Shanghai: 09:00 typed is sent as 10:00:00, as the booking screen does.
    Zone zone("<+07>-7");
    auto nine = ConferenceTime::fromLocal("2026-03-02 09:00");
    ASSERT_TRUE(nine);
    EXPECT_EQ(ConferenceTime::toShanghai(*nine), "2026-03-02 10:00:00");
    EXPECT_EQ(ConferenceTime::toIso8601(*nine), "2026-03-02T09:00:00+07:00");
  }
  {
    Zone zone("Asia/Shanghai");
    EXPECT_EQ(ConferenceTime::toLocalTimeOfDay(kNoonInShanghai), "12:00:00");
  }
}

TEST(ConferenceTime, RefusesTypedTimesThatDoNotExist) {
  Zone zone("Europe/Berlin");
  for (const char* text : {"2026-02-30 09:00", "2026-03-02 9:00", "2026-03-02", "tomorrow", "2026-03-29 02:30"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ConferenceTime::fromLocal(text));
  }
}

TEST(ConferenceTime, MemberTimesFallOnTodaysShanghaiDate) {
  auto joined = ConferenceTime::memberTime("09:05:30", kNoonInShanghai);
  ASSERT_TRUE(joined);
  EXPECT_EQ(ConferenceTime::toShanghai(*joined), "2026-03-02 09:05:30");
  EXPECT_FALSE(ConferenceTime::memberTime("", kNoonInShanghai));
}

}  // namespace
}  // namespace dialbridge
