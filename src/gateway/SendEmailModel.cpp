/*
 * Builds the SendNotifyEmail request from the invitation fields, each written as a quoted string
 * after the common fields are signed, and reads every common key of the reply.
 */
#include "gateway/SendEmailModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

SendEmailModel::SendEmailModel() : CommonRequest("Command_TORVAN_SendNotifyEmail") {}

std::string SendEmailModel::modelToJson() {
  stampAndSign();
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("conferenceId", conferenceId)
                  .field("receiver", receiver)
                  .field("topic", topic)
                  .field("idType", idType)
                  .field("accessCode", accessCode)
                  .field("confStartTime", confStartTime)
                  .field("organizer", organizer)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .text());
}

// A reply that is refused parses as an empty object, so every common key then reads as absent.
void SendEmailModel::jsonToModel(std::string_view text) { readCommon(ReplyReader::parseReply(text), kAllReplyKeys); }

}  // namespace dialbridge
