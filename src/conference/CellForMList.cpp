/*
 * Builds the record each row of the two conference lists shows from a gateway conference model.
 * Running rows carry the member count and the start clock; booked rows carry a start-to-end span,
 * or a fixed localized text for one type. Gateway times are converted to the machine's zone and
 * shown as sent when they do not parse.
 */
#include "conference/CellForMList.h"

#include "app/LocalizationManager.h"
#include "gateway/ConferenceTime.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

// A booked conference of this type has no start and end to show, so booked() puts the localized
// text in lbTime instead of a span.
constexpr int kTypeWithoutTimes = 2;

}  // namespace

std::string CellForMList::startClock(const std::string& shanghaiTime) {
  auto instant = ConferenceTime::fromShanghai(shanghaiTime);
  // toLocal yields "yyyy-MM-dd HH:mm", so substr(11) drops the date and its space: "2014-10-20
  // 09:30" becomes "09:30".
  return instant ? ConferenceTime::toLocal(*instant).substr(11) : shanghaiTime;
}

std::string CellForMList::dateAndClock(const std::string& shanghaiTime) {
  // The gateway sends booked times with a fraction ("2014-10-20 09:30:00.0"); the parse
  // takes them with or without it.
  auto instant = ConferenceTime::fromShanghai(shanghaiTime);
  return instant ? ConferenceTime::toLocal(*instant) : shanghaiTime;
}

Record CellForMList::running(const MConfModel& conference) {
  return Record{{"lbTitle", conference.strConferenceId},
                {"lbContent",
                 formatText(localized("mlist_cell0"), {conference.strPartCount, startClock(conference.strStartTime)})},
                {"vStart", true},
                {"vUnStart", false}};
}

Record CellForMList::booked(const MConfModel& conference) {
  std::string time =
      conference.type == kTypeWithoutTimes
          ? localized("meetingUS_cell_type")
          : formatText("%@~%@", {dateAndClock(conference.strStartTime), dateAndClock(conference.strEndTime)});
  return Record{{"lbTitle", conference.strConferenceId},
                {"lbTime", time},
                {"lbTimeNotice", localized("meetingUS_cell_time")},
                {"vStart", false},
                {"vUnStart", true}};
}

}  // namespace dialbridge
