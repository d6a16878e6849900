#include "gateway/ConfRealTimeModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

namespace {

std::vector<OnlineUserInfo> members(const Json& reply, const char* key, bool online) {
  std::vector<OnlineUserInfo> list;
  const Json* array = ReplyReader::member(reply, key);
  if (!array || !array->is_array()) return list;
  list.reserve(array->size());
  for (const Json& element : *array) {
    if (!element.is_object()) continue;
    list.push_back(online ? OnlineUserInfo::online(element) : OnlineUserInfo::offline(element));
  }
  if (online) {
    OnlineUserInfo::orderOnline(list);
  } else {
    OnlineUserInfo::orderOffline(list);
  }
  return list;
}

}  // namespace

ConfRealTimeModel::ConfRealTimeModel() : CommonRequest(kQueryCommand) {}

std::string ConfRealTimeModel::modelToJson() {
  stampAndSign();
  RequestWriter w;
  w.field("sender", sender).field("command", command).field("conferenceId", conferenceId);
  if (action == kDefault) {
    // the state query: nothing more
  } else if (action == kActionKickMember) {
    w.field("userId", userId);
  } else if (action == kActionCallMember) {
    w.field("telephone", telephone);
  } else if (userId == kDefault) {
    w.field("action", action);
  } else {
    w.field("userId", userId).field("action", action);
  }
  w.field("timestamp", timestamp).field("serialId", serialId).field("verifyData", verifyData);
  return sent(w.text());
}

void ConfRealTimeModel::jsonToModel(std::string_view text) {
  Json reply = ReplyReader::parseReply(text);
  readCommon(reply, kAllReplyKeys);
  if (rpresult != kResultSuccess || action != kDefault) return;
  const Json* property = ReplyReader::member(reply, "confProperty");
  rpConfProperty = property ? ConfProperty::fromJson(*property) : ConfProperty();
  rpOnlineUsers = members(reply, "onlineUserInfo", true);
  rpOfflineUsers = members(reply, "offUserInfo", false);
}

}  // namespace dialbridge
