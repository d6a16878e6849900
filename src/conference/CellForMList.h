#pragma once

#include "gateway/MConfModel.h"
#include "platform/ui/Outlets.h"

namespace dialbridge {

// The row of both conference lists, as the record a table row shows: the conference number
// as the title, and for a running conference its member count and start time, for a booked
// one its start and end (or the special text of type 2). Times show in the machine's zone;
// a time that does not parse shows as the gateway sent it.
class CellForMList {
 public:
  static constexpr double kHeight = 105;

  // {"lbTitle", "lbContent", "vStart", "vUnStart"} (the two markers as shown flags).
  static Record running(const MConfModel& conference);
  // {"lbTitle", "lbTime", "lbTimeNotice", "vStart", "vUnStart"}.
  static Record booked(const MConfModel& conference);

  // "HH:mm" of a gateway time in the machine's zone; the text itself when it does not parse.
  static std::string startClock(const std::string& shanghaiTime);
  // "yyyy-MM-dd HH:mm" likewise.
  static std::string dateAndClock(const std::string& shanghaiTime);
};

}  // namespace dialbridge
