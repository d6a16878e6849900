/*
 * Builds the OutboundNotify request, which names the access number, the phone to call and the
 * meeting code, signs it, and reads every common key from the reply.
 */
#include "gateway/WaitSysCallModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

WaitSysCallModel::WaitSysCallModel() : CommonRequest("Command_TORVAN_OutboundNotify") {}

std::string WaitSysCallModel::modelToJson() {
  stampAndSign();
  // Unset fields go out as the text (null) in quotes rather than being left out.
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("accessCode", accessCode)
                  .field("telephone", telephone)
                  .field("conferenceId", conferenceId)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .text());
}

void WaitSysCallModel::jsonToModel(std::string_view text) { readCommon(ReplyReader::parseReply(text), kAllReplyKeys); }

}  // namespace dialbridge
