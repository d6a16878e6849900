#pragma once

#include <vector>

#include "gateway/CommonRequest.h"
#include "gateway/ConfProperty.h"
#include "gateway/OnlineUserInfo.h"

namespace dialbridge {

// The live conference: the state query and the seven control commands. Set command and
// action before each send; modelToJson picks the template from action and userId:
//   action "default"           -> conferenceId only (the state query)
//   action "ACTION_KICKMEMBER" -> conferenceId, userId
//   action "ACTION_CALLMEMBER" -> conferenceId, telephone
//   userId "default"           -> conferenceId, action (conference-wide commands)
//   otherwise                  -> conferenceId, userId, action (ControlMember)
class ConfRealTimeModel : public CommonRequest {
 public:
  static constexpr char kQueryCommand[] = "Command_TORVAN_QueryConfRealtimeInfo";
  static constexpr char kDefault[] = "default";
  static constexpr char kActionKickMember[] = "ACTION_KICKMEMBER";
  static constexpr char kActionCallMember[] = "ACTION_CALLMEMBER";

  ConfRealTimeModel();

  Text conferenceId;
  Text action = std::string(kDefault);
  Text userId = std::string(kDefault);
  Text telephone;  // CallMember: a number, or "name:number|name:number"

  // From the last state reply with "000"; untouched by any other reply.
  ConfProperty rpConfProperty;
  std::vector<OnlineUserInfo> rpOfflineUsers;  // latest leaver first, chairpersons in front
  std::vector<OnlineUserInfo> rpOnlineUsers;   // earliest joiner first, chairpersons in front

  std::string modelToJson() override;
  // The common keys; then, for a state query (action "default") answered "000", the
  // conference state and both member lists, replacing the previous ones.
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
