#include "gateway/ConfRealTimeModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

namespace {

// The members of the two lists, as the parse reaches them.
class MemberLists : public ReplyElementReader {
 public:
  static constexpr std::size_t kOnline = 0;
  std::vector<OnlineUserInfo> lists[2];

  void restart(std::size_t array) override { lists[array].clear(); }
  void beginElement(std::size_t array) override {
    array_ = array;
    current_ = OnlineUserInfo();
  }
  void field(std::string_view key, std::string* text, const Json* value) override {
    current_.readField(array_ == kOnline, key, text, value);
  }
  void endElement() override {
    current_.finish(array_ == kOnline);
    lists[array_].push_back(std::move(current_));
  }

 private:
  std::size_t array_ = kOnline;
  OnlineUserInfo current_;
};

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

ConfRealTimeModel::Reply ConfRealTimeModel::readReply(std::string_view text, std::size_t expectOnline,
                                                      std::size_t expectOffline) {
  // A running conference's reply is mostly its member lists: they are read as the parse
  // goes, without a tree of every member.
  static const std::vector<std::string_view> kLists = {"onlineUserInfo", "offUserInfo"};
  MemberLists members;
  members.lists[MemberLists::kOnline].reserve(expectOnline);
  members.lists[1].reserve(expectOffline);
  Reply reply;
  reply.rest = ReplyReader::parseReply(text, kLists, members);
  // Times of day count from the conference's start, so that its lists keep their order past midnight.
  const Json* property = ReplyReader::member(reply.rest, "confProperty");
  const std::int32_t dayTurn =
      property ? OnlineUserInfo::dayTurnOf(ConfProperty::fromJson(*property).strCreateTime) : 0;
  reply.online = std::move(members.lists[MemberLists::kOnline]);
  OnlineUserInfo::orderOnline(reply.online, dayTurn);
  reply.offline = std::move(members.lists[1]);
  OnlineUserInfo::orderOffline(reply.offline, dayTurn);
  return reply;
}

void ConfRealTimeModel::jsonToModel(std::string_view text) {
  // Most polls bring about as many members as the last one.
  takeReply(readReply(text, rpOnlineUsers.size(), rpOfflineUsers.size()));
}

void ConfRealTimeModel::takeReply(Reply reply) {
  readCommon(reply.rest, kAllReplyKeys);
  if (rpresult != kResultSuccess || action != kDefault) return;
  const Json* property = ReplyReader::member(reply.rest, "confProperty");
  rpConfProperty = property ? ConfProperty::fromJson(*property) : ConfProperty();
  rpOnlineUsers = std::move(reply.online);
  rpOfflineUsers = std::move(reply.offline);
}

}  // namespace dialbridge
