/*
 * Builds the EndConference command text and reads its reply. modelToJson signs first, then writes
 * the fields in a fixed order and passes the text through sent. jsonToModel reads only the four
 * listed common reply keys.
 */
#include "gateway/EndConfModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

EndConfModel::EndConfModel() : CommonRequest("Command_TORVAN_EndConference") {}

std::string EndConfModel::modelToJson() {
  // Runs before the writer reads timestamp, serialId and verifyData, so the text carries what it
  // leaves in them.
  stampAndSign();
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("conferenceId", conferenceId)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .text());
}

void EndConfModel::jsonToModel(std::string_view text) {
  readCommon(ReplyReader::parseReply(text), kResult | kDesc | kSerialId | kRespSerialId);
}

}  // namespace dialbridge
