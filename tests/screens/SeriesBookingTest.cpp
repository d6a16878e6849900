// Booking a series one conference at a time: what each answer leaves behind, and that a
// retry or a run after a cancel books only what is not booked yet.
#include <gtest/gtest.h>

#include "booking/SeriesBooking.h"
#include "gateway/ConferenceTime.h"
#include "screens/ScreenTest.h"

namespace dialbridge {
namespace {

using State = SeriesBooking::State;

class SeriesBookingTest : public test::ScreenTest {
 protected:
  static constexpr double kFirst = 1900000800;  // 2030-03-17 in Shanghai

  // Builds occurrences one week apart, numbered from 1 and each an hour long: count 3 starts them
  // at kFirst, kFirst + 604800 and kFirst + 1209600.
  std::shared_ptr<SeriesBooking> series(int count) {
    std::vector<ConferenceSeries::Occurrence> occurrences;
    for (int i = 0; i < count; ++i)
      occurrences.push_back({i + 1, kFirst + i * 7 * 86400.0, kFirst + i * 7 * 86400.0 + 3600});
    auto booking = std::make_shared<SeriesBooking>("host", "Weekly", "0", occurrences);
    // The listener captures a raw pointer, not the shared_ptr, so the booking does not own itself.
    // It records only while running, as place * 100 + total: place 2 of 3 gives 203.
    booking->setListener([this, raw = booking.get()] {
      if (raw->running()) progress.push_back(raw->runPlace() * 100 + raw->runTotal());
    });
    return booking;
  }
  // The start each OrderConf sent asked for, as its place in the series.
  std::vector<int> bookedPlaces() const {
    std::vector<int> places;
    for (const auto& exchange : http.exchanges()) {
      // Turns each request's start back into its place: kFirst + 1209600 gives 1209600 / 604800 +
      // 1 = 3. A start that is missing or cannot be read counts as 0.
      const auto start = ConferenceTime::fromShanghai(field(*exchange, "startTime"));
      places.push_back(start ? static_cast<int>((*start - kFirst) / (7 * 86400)) + 1 : 0);
    }
    return places;
  }
  static std::string booked(const char* id) {
    return std::string(R"({"result":"000","conferenceId":")") + id +
           R"(","emceepwd":"","generalpwd":"","novotepwd":""})";
  }
  std::vector<int> progress;  // place * 100 + total, as the listener saw them
};

TEST_F(SeriesBookingTest, ARetryBooksOnlyTheRefusedAndUnansweredOnes) {
  auto booking = series(5);
  // Each respondToLast answers the pending request, and the booking then sends the next one.
  // failLast ends the run, so the fifth request is never sent and stays waiting.
  booking->start();
  http.respondToLast(booked("70001"));
  http.respondToLast(R"({"result":"105","desc":"too\nmany conferences at once"})");
  http.respondToLast(booked("70003"));
  http.failLast();  // no answer: the run stops before the fifth
  EXPECT_FALSE(booking->running());
  EXPECT_EQ(bookedPlaces(), (std::vector<int>{1, 2, 3, 4}));
  const std::vector<State> after = {State::kBooked, State::kRefused, State::kBooked, State::kNoAnswer, State::kWaiting};
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(booking->entries()[i].state, after[i]);
  }
  // The reason joins the code and the description, with the description's line break read as a
  // space.
  EXPECT_EQ(booking->entry(2)->reason, "105 too many conferences at once");
  EXPECT_EQ(booking->entry(1)->conference.strConferenceId, "70001");
  // entry takes a 1-based place, so entry 3 starts two weeks after kFirst.
  EXPECT_EQ(booking->entry(3)->conference.strStartTime, ConferenceTime::toLocal(kFirst + 14 * 86400, true));

  http.clear();
  progress.clear();
  booking->start();
  http.respondToLast(booked("70002"));
  http.respondToLast(R"({"result":"105"})");
  http.respondToLast(booked("70005"));
  EXPECT_EQ(bookedPlaces(), (std::vector<int>{2, 4, 5})) << "nothing booked twice";
  // The progress counts places within this run's three requests, not the series' five.
  EXPECT_EQ(progress, (std::vector<int>{103, 203, 303}));
  EXPECT_EQ(booking->count(State::kBooked), 4);
  EXPECT_EQ(booking->entry(4)->state, State::kRefused);
  // A refusal without a description keeps only the code.
  EXPECT_EQ(booking->entry(4)->reason, "105");

  http.clear();
  booking->start();
  http.respondToLast(booked("70004"));
  EXPECT_EQ(bookedPlaces(), (std::vector<int>{4}));
  EXPECT_EQ(booking->count(State::kBooked), 5);
  http.clear();
  booking->start();
  EXPECT_EQ(http.count(), 0u) << "a booked series sends nothing";
}

TEST_F(SeriesBookingTest, CancelLetsTheOneOnItsWayFinishAndBooksNoMore) {
  auto booking = series(4);
  booking->start();
  http.respondToLast(booked("70001"));
  // Cancelling while a request is out lets its answer arrive and be kept, and sends nothing after
  // it.
  booking->cancel();
  EXPECT_TRUE(booking->cancelling());
  http.respondToLast(booked("70002"));
  EXPECT_FALSE(booking->running());
  EXPECT_EQ(bookedPlaces(), (std::vector<int>{1, 2}));
  EXPECT_EQ(booking->entry(2)->state, State::kBooked) << "its answer is kept";
  EXPECT_EQ(booking->entry(3)->state, State::kWaiting);

  http.clear();
  // A later start takes up only the occurrences still waiting.
  booking->start();
  http.respondToLast(booked("70003"));
  http.respondToLast(booked("70004"));
  EXPECT_EQ(bookedPlaces(), (std::vector<int>{3, 4}));
}

TEST_F(SeriesBookingTest, AHugeOrOddReplyIsRefusedWithAShortReason) {
  auto booking = series(2);
  booking->start();
  // A 10000-character description must come out at most 200 characters long, and text that is not
  // JSON still gives a refusal with some reason.
  http.respondToLast(R"({"result":"999","desc":")" + std::string(10000, 'x') + R"("})");
  http.respondToLast("not json at all");
  EXPECT_EQ(booking->entry(1)->state, State::kRefused);
  EXPECT_LE(booking->entry(1)->reason.size(), 200u);
  EXPECT_EQ(booking->entry(2)->state, State::kRefused);
  EXPECT_FALSE(booking->entry(2)->reason.empty());
}

}  // namespace
}  // namespace dialbridge
