/*
 * Builds the OneKeyEnterConf command text and reads its reply. modelToJson signs, then writes the
 * conference, password, telephone and language fields between the sender and signature fields.
 * jsonToModel reads every common reply key.
 */
#include "gateway/EnterConfModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

EnterConfModel::EnterConfModel() : CommonRequest("Command_TORVAN_OneKeyEnterConf") {}

std::string EnterConfModel::modelToJson() {
  // Must come before the writer, which copies timestamp, serialId and verifyData as they stand
  // afterwards.
  stampAndSign();
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("conferenceId", conferenceId)
                  .field("password", password)
                  .field("telephone", telephone)
                  .field("language", language)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .text());
}

// Unlike EndConference, this reads the full key set, extRespData included.
void EnterConfModel::jsonToModel(std::string_view text) { readCommon(ReplyReader::parseReply(text), kAllReplyKeys); }

}  // namespace dialbridge
