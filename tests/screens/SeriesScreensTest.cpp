// A series from the booking form: the repeat and its end on the form, the progress while it
// books, and the notice that lists every conference, books the rest and acts on one or all.
#include <gtest/gtest.h>

#include "BookingFormTest.h"
#include "app/SettingsKeys.h"
#include "booking/CreateMeetController.h"
#include "booking/MNoticeController.h"
#include "booking/SeriesBooking.h"
#include "contacts/MessageViewController.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Pasteboard.h"
#include "platform/ui/TextFormat.h"
#include "support/FakeSavePanel.h"
#include "support/IcsReader.h"

namespace dialbridge {
namespace {

class SeriesScreensTest : public test::BookingFormTest {
 protected:
  void SetUp() override {
    BookingFormTest::SetUp();
    // Read by the calendar links below, which dial the access code and then the conference number.
    settings().set(settings::kAccessCode, "4008190000");
  }
  static std::string booked(int id) {
    const std::string n = std::to_string(id);
    return R"({"result":"000","conferenceId":")" + n + R"(","emceepwd":"","generalpwd":"","novotepwd":""})";
  }
};

TEST_F(SeriesScreensTest, AWeeklySeriesBooksWithProgressAndTheNoticeBooksTheRestAndActsOnAll) {
  // A zone other than the wire's Shanghai time means local times and sent times differ, so both
  // conversions are exercised.
  test::Zone zone("Europe/Berlin");
  FakeSavePanel panel;
  CreateMeetController& form = open();
  EXPECT_TRUE(form.seriesForm.lbRepeatEnd.hidden) << "no repeat: nothing of a series shows";
  EXPECT_TRUE(form.seriesForm.pvSeries.hidden);
  form.invoke("chooseRepeat:");
  // Answer 3 picks the weekly repeat.
  EXPECT_EQ(sheet().buttonTitles().size(), 7u) << "six repeats and cancel";
  sheet().answer(3);
  EXPECT_EQ(form.seriesForm.btnRepeat.title, text("series_repeat_weekly"));
  EXPECT_FALSE(form.seriesForm.tfRepeatCount.hidden);
  // A count of 1 is too few: the note says so, saving shows it as a notice, and no request is
  // sent.
  form.setText("tfRepeatCount", "1");
  EXPECT_EQ(form.seriesForm.lbSeriesNote.text, text("series_note_toofew"));
  form.invoke("saveMeetInfo:");
  expectNotice("series_note_toofew");
  EXPECT_EQ(http.count(), 0u);
  // Clears that notice before the form is used again.
  Presenter::shared().reset();
  form.setText("tfRepeatCount", "3");
  const double first = *form.startDate();
  // With three weekly occurrences the note names the last start, first + 14 days.
  EXPECT_EQ(form.seriesForm.lbSeriesNote.text,
            formatText(text("series_note_plan"), {"3", ConferenceTime::toLocal(first + 14 * 86400)}));

  // Only one request goes out at a time: progress shows 1 of 3, and commit stays disabled until
  // the run ends.
  form.invoke("saveMeetInfo:");
  ASSERT_EQ(http.count(), 1u);
  EXPECT_FALSE(form.seriesForm.pvSeries.hidden);
  EXPECT_EQ(form.seriesForm.lbSeriesProgress.text, formatText(text("series_progress"), {"1", "3"}));
  EXPECT_FALSE(form.btnCommit.enabled);
  http.respondToLast(booked(70001));
  EXPECT_EQ(form.seriesForm.lbSeriesProgress.text, formatText(text("series_progress"), {"2", "3"}));
  http.respondToLast(R"({"result":"105","desc":"busy"})");
  http.respondToLast(booked(70003));
  EXPECT_EQ(http.count(), 3u);
  // Advancing the loop lets the deferred move to the notice screen happen.
  home.loop().advance(0);

  auto* notice = dynamic_cast<MNoticeController*>(nav->top());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->selectType, 1);
  EXPECT_EQ(notice->lbSeries.text, formatText(text("series_summary"), {"2", "3"}));
  EXPECT_FALSE(notice->btnSeriesRetry.hidden);
  ASSERT_EQ(notice->numberOfRows(notice->tbOccurrences, 0), 4);
  // Rows are indexed by place, so row 2 is the refused second occurrence and row 3 holds 70003.
  const Record refused = notice->rowContent(notice->tbOccurrences, 0, 2);
  EXPECT_EQ(refused["state"], "refused");
  EXPECT_EQ(refused["stateText"], formatText(text("series_state_refused"), {"105 busy"}));
  EXPECT_EQ(notice->rowContent(notice->tbOccurrences, 0, 3)["conference"], "70003");

  notice->invoke("retrySeries:");
  ASSERT_EQ(http.count(), 4u);
  // A retry sends only the refused second occurrence, starting one week after the first, in
  // Shanghai time.
  EXPECT_EQ(field(http.last(), "startTime"), ConferenceTime::toShanghai(first + 7 * 86400)) << "only the refused one";
  http.respondToLast(booked(70002));
  // Once every occurrence is booked, retry hides and no further request goes out.
  EXPECT_TRUE(notice->btnSeriesRetry.hidden);
  EXPECT_EQ(http.count(), 4u);

  // All: one calendar file with one event per conference, each with its own number and link.
  notice->invoke("addToCalendar:", MNoticeController::kTagGeneral);
  ASSERT_EQ(panel.requests.size(), 1u);
  EXPECT_EQ(panel.requests[0].suggestedName, "conference-series-70001-general.ics");
  test::IcsReader ics(panel.requests[0].bytes);
  ASSERT_EQ(ics.count(ICAL_VEVENT_COMPONENT), 3) << panel.requests[0].bytes;
  int n = 0;
  for (icalcomponent* event = icalcomponent_get_first_component(ics.calendar(), ICAL_VEVENT_COMPONENT);
       event != nullptr; event = icalcomponent_get_next_component(ics.calendar(), ICAL_VEVENT_COMPONENT), ++n) {
    SCOPED_TRACE(n);
    const std::string code = std::to_string(70001 + n);
    EXPECT_EQ(test::IcsReader::value(event, ICAL_URL_PROPERTY), "tel:4008190000,," + code + "%23");
    icaltimetype start = icalcomponent_get_dtstart(event);
    // Converting with the event's own zone gives epoch seconds, so the check does not depend on
    // the Berlin zone.
    EXPECT_EQ(icaltime_as_timet_with_zone(start, start.zone), static_cast<time_t>(first + n * 7 * 86400));
  }
  // Cancelling the panel writes nothing.
  panel.finish(SavePanel::Outcome::kCancelled, "");

  // All by text message: one message naming every conference; e-mail is not offered.
  notice->invoke("noticePeople:", MNoticeController::kTagGeneral);
  // For the whole series the sheet offers only a text message and cancel.
  EXPECT_EQ(sheet().buttonTitles(), (std::vector<std::string>{text("notice_btn_message"), text("other_cancel")}));
  sheet().answer(0);
  auto* message = dynamic_cast<MessageViewController*>(nav->top());
  ASSERT_NE(message, nullptr);
  for (const char* code : {"70001", "70002", "70003"}) EXPECT_NE(message->tvInput.text.find(code), std::string::npos);
  // Popping returns to the notice for the single-occurrence checks.
  nav->pop();

  // One conference: the group rows are its own.
  notice->invoke("selectOccurrence:", 2);
  // Choosing place 2 narrows the scope, so the group rows and the calendar invite use 70002.
  EXPECT_EQ(notice->scope(), 2);
  EXPECT_EQ(notice->rowContent(notice->tbGroups, 0, 1)["number"], "70002");
  EXPECT_EQ(notice->calendarInvite(MNoticeController::kTagHost)->url, "tel:4008190000,,70002%23");
}

TEST_F(SeriesScreensTest, ASeriesWithNothingBookedStaysOnTheFormAndSaysWhy) {
  const struct {
    const char* name;
    bool answer;  // false: no answer at all
    const char* notice;
  } cases[] = {{"refused", true, "createM_note6"}, {"no answer", false, "home_note7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Presenter::shared().reset();
    http.clear();
    CreateMeetController& form = open();
    form.invoke("chooseRepeat:");
    // Answer 1 picks the first repeat kind, and the form's own count is kept.
    sheet().answer(1);
    form.invoke("saveMeetInfo:");
    if (c.answer) {
      // Each refusal makes the booking send the next request, so four answers run through the
      // whole series.
      http.respondToLast(R"({"result":"105"})");
      http.respondToLast(R"({"result":"105"})");
      http.respondToLast(R"({"result":"105"})");
      http.respondToLast(R"({"result":"105"})");
    } else {
      // With no answer the run stops at once, with nothing booked.
      http.failLast();
    }
    home.loop().advance(0);
    EXPECT_EQ(nav->top(), &form);
    expectNotice(c.notice);
    EXPECT_TRUE(form.btnCommit.enabled);
    // The finished booking is dropped, so the next commit builds a new series instead of resuming
    // this one.
    EXPECT_EQ(form.seriesBooking(), nullptr) << "a new commit starts afresh";
  }
}

}  // namespace
}  // namespace dialbridge
