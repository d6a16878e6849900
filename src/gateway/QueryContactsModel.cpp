/*
 * Builds one of two contact queries from a single field and keeps the reply's contact objects as
 * they are. queryType chooses both the command and the key under which conferenceId is sent, and
 * both are set before signing.
 */
#include "gateway/QueryContactsModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"
#include "platform/MainLoop.h"

namespace dialbridge {

QueryContactsModel::QueryContactsModel() : CommonRequest(nullptr) {}

std::string QueryContactsModel::modelToJson() {
  timestamp = formatTimestamp(MainLoop::main().now());
  command = queryType == 0 ? kConfContactsCommand : kAccountContactsCommand;
  setVerifyData();
  RequestWriter w;
  w.field("sender", sender).field("command", command).field(queryType == 0 ? "conferenceId" : "account", conferenceId);
  w.field("timestamp", timestamp).field("serialId", serialId).field("verifyData", verifyData);
  return sent(w.text());
}

void QueryContactsModel::jsonToModel(std::string_view text) {
  Json reply = ReplyReader::parseReply(text);
  readCommon(reply, kAllReplyKeys);
  std::vector<Json> list;
  auto data = reply.find("contactData");
  if (data != reply.end() && data->is_array()) {
    for (Json& element : *data) {
      // Elements are moved out of the local reply tree rather than copied; non-object elements are
      // dropped.
      if (element.is_object()) list.push_back(std::move(element));
    }
  }
  rpContactDatas = std::move(list);
}

}  // namespace dialbridge
