#pragma once

#include <cstdint>
#include <string>

namespace dialbridge {

// One conference as the gateway lists it (QueryConfList) or returns it from a booking.
// Absent texts are empty.
struct MConfModel {
  std::int32_t type = 0;        // "type", its leading integer; 2 is shown specially
  std::string strConferenceId;  // "conferenceId"
  std::string strEmceePwd;      // "emceePwd", decrypted: chairperson password
  std::string strEndTime;       // "endTime"
  std::string strGeneralPwd;    // "generalPwd", decrypted: participant password
  std::string strHaveRecord;    // "haveRecord"
  std::string strNovotePwd;     // "novotePwd", decrypted: listen-only password
  std::string strPartCount;     // "onlineUserCount"
  std::string strSalutatory;    // "salutatory"
  std::string strStartTime;     // "startTime"
};

}  // namespace dialbridge
