#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace dialbridge {

// One conference member from the real-time reply. Absent texts are empty.
struct OnlineUserInfo {
  std::int32_t itStatus = 0;     // "status" (present members): 1 listen only, 2 talk, else non-voting
  std::int32_t intRight = 0;     // "right": 1 chairperson, else participant
  double height = 21.0;          // display height of the name as shown, at least 21 (set by the screen)
  std::int32_t intOrder = 0;     // sort key: seconds since midnight of the join or leave time
  std::string strCollegeStatus;  // "collegeStatus" (present members)
  std::string strGroupNo;        // "groupNo"
  std::string strJoinDateTime;   // "joinDateTime", "HH:mm:ss" in UTC+8
  std::string strRight;          // "right" as text
  std::string strSerialNo;       // "serialNo"
  std::string strSubConfName;    // "subConfName"
  std::string strTelephone;      // "telephone"
  std::string strUserID;         // "userID": addressed by KickMember and ControlMember
  std::string strUserName;       // "userName"
  std::string strLeftTime;       // "leftTime" (departed members)

  // A present member ("onlineUserInfo" element); intOrder from the join time.
  static OnlineUserInfo online(const Json& object);
  // A departed member ("offUserInfo" element); intOrder from the leave time.
  static OnlineUserInfo offline(const Json& object);

  // The same built member by member, as a streamed reply hands them over
  // (ReplyElementReader): each member of the element, then finish.
  void readField(bool online, std::string_view key, std::string* text, const Json* value);
  void finish(bool online);

  // Seconds of a time text: split at ":", the leading integer of each part, the first part
  // times 3600, the second times 60, every further part once. Empty text gives 0.
  static std::int32_t orderOf(std::string_view time);
  // Height of a member's name as a row shows it (with its speaking state, when in the call)
  // in the 17-point system font wrapped between words at 147 points (a word wider than that
  // breaks where it must; TextMetrics::shared()), never below 21.
  static double heightOf(const std::string& shownName);

  // The member list orders. Present members: chairpersons first (the last one in the reply
  // in front), then the others by joining time, earliest first. Departed members:
  // chairpersons first likewise, then the others by leaving time, latest first. Among equal
  // times a later element of the reply comes first. Exactly the order of inserting the
  // members one by one in reply order (a chairperson at the front, any other before the
  // first non-chairperson with a time at or after its own, or at or before it for departed
  // members), in O(n log n).
  // Times are compared as seconds after `dayTurn` (a time of day, seconds since midnight),
  // so that a conference that goes on past midnight keeps its members in the order they came:
  // with dayTurnOf the conference's start, a call of up to 23 hours orders exactly.
  static void orderOnline(std::vector<OnlineUserInfo>& membersInReplyOrder, std::int32_t dayTurn = 0);
  static void orderOffline(std::vector<OnlineUserInfo>& membersInReplyOrder, std::int32_t dayTurn = 0);
  // Where the conference's day begins for the orders: an hour before its start time of day
  // (createTime, "yyyy-MM-dd HH:mm:ss" in UTC+8); midnight when the text is no time.
  static std::int32_t dayTurnOf(std::string_view createTime);
  // A member's order (intOrder) as seconds after `dayTurn`: what the orders compare. A value
  // that is no time of day (a malformed text) keeps its place before or after the whole day.
  static std::int64_t afterTurn(std::int32_t order, std::int32_t dayTurn);
};

}  // namespace dialbridge
