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
  for (const char* text : {"9:05:30", "09:05", "24:00:00", "09:05:30 ", "x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ConferenceTime::memberTime(text, kNoonInShanghai));
  }
}

// Member times are counted from the day's midnight; a day a clock change made shorter or
// longer (Shanghai kept summer time in 1986-1991) must read as the full date does.
TEST(ConferenceTime, MemberTimesAgreeWithFullDatesAcrossClockChanges) {
  int oddDays = 0;
  for (double day = 536472000; day < 536472000 + 366 * 86400.0; day += 86400) {  // from 1987-01-01 12:00
    const std::string date = ConferenceTime::toShanghai(day).substr(0, 11);
    const bool odd =
        *ConferenceTime::fromShanghai(date + "23:59:59") - *ConferenceTime::fromShanghai(date + "00:00:00") != 86399;
    if (!odd && static_cast<long>(day) % (7 * 86400) != 0) continue;
    oddDays += odd ? 1 : 0;
    for (const char* time : {"00:00:00", "01:30:00", "02:30:00", "03:00:01", "23:59:59"}) {
      SCOPED_TRACE(date + time);
      EXPECT_EQ(ConferenceTime::memberTime(time, day), ConferenceTime::fromShanghai(date + time));
    }
  }
  EXPECT_EQ(oddDays, 2);  // the change to summer time and back
}

}  // namespace
}  // namespace dialbridge
