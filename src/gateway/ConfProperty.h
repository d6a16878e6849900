#pragma once

#include <string>

#include "platform/Json.h"

namespace dialbridge {

// The state of a running conference, from the real-time reply's "confProperty".
struct ConfProperty {
  std::string strConferenceId;  // "conferenceId"
  bool blCount = false;         // "count": prompt tone on
  std::string strCreateTime;    // "createTime": "yyyy-MM-dd HH:mm:ss" in UTC+8
  bool blLock = false;          // "lock"
  bool blMute = false;          // "mute"
  bool blRecord = false;        // "record"

  // From the reply object; anything that is not an object gives empty texts and false flags.
  static ConfProperty fromJson(const Json& object);
};

}  // namespace dialbridge
