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

  // A reply text read and its member lists ordered, not yet taken in: the costly part of
  // jsonToModel, safe on any thread.
  struct Reply {
    Json rest;  // the reply without its member lists
    std::vector<OnlineUserInfo> online, offline;
  };
  // `expectOnline` and `expectOffline`: about how many members the lists will hold.
  static Reply readReply(std::string_view text, std::size_t expectOnline = 0, std::size_t expectOffline = 0);

  std::string modelToJson() override;
  // The common keys; then, for a state query (action "default") answered "000", the
  // conference state and both member lists, replacing the previous ones.
  void jsonToModel(std::string_view text) override;
  // The same for a reply already read.
  void takeReply(Reply reply);
};

}  // namespace dialbridge
