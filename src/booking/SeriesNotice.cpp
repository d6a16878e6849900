/*
 * Turns a SeriesBooking's entries into the notice's list rows, its summary line and the texts sent
 * for every booked conference at once. Rows are Records matching rowKey: a leading whole-series
 * row with number 0, then one per occurrence. Each occurrence row carries its place, local start
 * and state, plus the conference id and passwords only once booked. messageForAll and linksForAll
 * walk the entries in order and skip each one that is not booked.
 */
#include "booking/SeriesNotice.h"

#include "app/LocalizationManager.h"
#include "booking/CalendarInvite.h"
#include "gateway/ConferenceTime.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

using State = SeriesBooking::State;

// Local text of the occurrence's start, shared by headings, message lines and link lines.
std::string startText(const SeriesBooking::Entry& entry) { return ConferenceTime::toLocal(entry.occurrence.start); }

std::string heading(const SeriesBooking::Entry& entry) {
  return formatText(localized("series_occurrence"), {std::to_string(entry.occurrence.number), startText(entry)});
}

// Booked entries have no state line; a refusal carries the reason stored with it.
std::string stateText(const SeriesBooking::Entry& entry) {
  switch (entry.state) {
    case State::kBooked:
      return {};
    case State::kBooking:
      return localized("series_state_booking");
    case State::kRefused:
      return formatText(localized("series_state_refused"), {entry.reason});
    case State::kNoAnswer:
      return localized("series_state_noanswer");
    case State::kWaiting:
      break;
  }
  return localized("series_state_waiting");
}

// Fixed, unlocalized state names for the row's state field, unlike the localized stateText.
const char* stateName(State state) {
  switch (state) {
    case State::kBooked:
      return "booked";
    case State::kBooking:
      return "booking";
    case State::kRefused:
      return "refused";
    case State::kNoAnswer:
      return "noAnswer";
    case State::kWaiting:
      break;
  }
  return "waiting";
}

}  // namespace

const std::string& SeriesNotice::password(const MConfModel& conference, int peopleType) {
  // Any peopleType other than 0 or 1 selects the listen-only password.
  return peopleType == 0   ? conference.strEmceePwd
         : peopleType == 1 ? conference.strGeneralPwd
                           : conference.strNovotePwd;
}

Record SeriesNotice::allRow(bool selected) {
  // The whole-series row counts as booked and has empty conference and passwords fields, so it has
  // the same shape as an occurrence row.
  return Record{{"number", 0},      {"heading", localized("series_all")},
                {"state", "all"},   {"stateText", localized("series_all_hint")},
                {"booked", true},   {"selected", selected},
                {"conference", ""}, {"passwords", ""}};
}

Record SeriesNotice::occurrenceRow(const SeriesBooking::Entry& entry, bool selected) {
  const bool booked = entry.state == State::kBooked;
  const MConfModel& c = entry.conference;
  std::string passwords;
  // Passwords are only filled in once the conference is booked; every other state leaves the field
  // empty.
  if (booked) {
    passwords = formatText(localized("series_passwords"), {c.strEmceePwd, c.strGeneralPwd, c.strNovotePwd});
  }
  return Record{{"number", entry.occurrence.number},
                {"heading", heading(entry)},
                {"state", stateName(entry.state)},
                {"stateText", stateText(entry)},
                {"booked", booked},
                {"selected", selected},
                {"conference", booked ? c.strConferenceId : std::string()},
                {"passwords", passwords}};
}

std::string SeriesNotice::summary(const SeriesBooking& series) {
  const int total = static_cast<int>(series.entries().size());
  // Counts booked entries against all entries; 3 booked out of 4 gives the pair 3 and 4.
  std::string text =
      formatText(localized("series_summary"), {std::to_string(series.count(State::kBooked)), std::to_string(total)});
  // While a run is going on, its place and total are appended after a separator.
  if (series.running()) {
    text += " · " + formatText(localized("series_progress"),
                               {std::to_string(series.runPlace()), std::to_string(series.runTotal())});
  }
  return text;
}

std::string SeriesNotice::messageForAll(const SeriesBooking& series, int peopleType, const std::string& accessNumber) {
  std::string text = formatText(localized("series_message_head"), {accessNumber});
  for (const auto& entry : series.entries()) {
    // Waiting, booking, refused and unanswered entries add no line.
    if (entry.state != State::kBooked) continue;
    text += "\n" + formatText(localized("series_message_line"), {startText(entry), entry.conference.strConferenceId,
                                                                 password(entry.conference, peopleType)});
  }
  return text;
}

std::string SeriesNotice::linksForAll(const SeriesBooking& series, const std::string& accessNumber) {
  std::string text;
  for (const auto& entry : series.entries()) {
    if (entry.state != State::kBooked) continue;
    const std::string link = CalendarInvite::dialLink(accessNumber, entry.conference.strConferenceId);
    // Conferences without a dial link are left out.
    if (link.empty()) continue;
    // The newline only goes between lines, so the text has no leading or trailing break and stays
    // empty when nothing is booked or linkable.
    if (!text.empty()) text += "\n";
    text += startText(entry) + " " + link;
  }
  return text;
}

}  // namespace dialbridge
