/*
 * Builds and reads the two steps of binding a phone number, which share one set of fields. Both
 * request builders go through prepare, which picks the command, stamps the time from the main loop
 * clock and signs. It also fixes the service type and delivery way, so those two fields never keep
 * values a caller set. The first reply is read with every common key, which supplies the
 * respSerialId that the second request sends back as distributeRespSerialId, so the first reply
 * must be parsed before the second text is built.
 */
#include "gateway/PhoneSetModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"
#include "platform/MainLoop.h"

namespace dialbridge {

PhoneSetModel::PhoneSetModel() : CommonRequest(nullptr) {}

void PhoneSetModel::prepare(const char* commandName) {
  command = commandName;
  timestamp = formatTimestamp(MainLoop::main().now());
  setVerifyData();
  serviceType = "bindMobileNumber";
  distributeWay = "voice";
}

std::string PhoneSetModel::modelToJson() {
  prepare(kDistributeCommand);
  // Only this step sends the device identifier, nested as extData.
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("serviceType", serviceType)
                  .field("telephone", telephone)
                  .field("distributeWay", distributeWay)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .terminateId(deviceId())
                  .field("verifyData", verifyData)
                  .text());
}

void PhoneSetModel::jsonToModel(std::string_view text) { readCommon(ReplyReader::parseReply(text), kAllReplyKeys); }

std::string PhoneSetModel::modelToJsonForCode() {
  // authCode goes out as "(null)" when unset, as any unset field does.
  prepare(kVerifyCommand);
  std::string text = RequestWriter()
                         .field("sender", sender)
                         .field("command", command)
                         .field("distributeRespSerialId", respSerialId)
                         .field("authCode", authCode)
                         .field("serviceType", serviceType)
                         .field("telephone", telephone)
                         .field("distributeWay", distributeWay)
                         .field("timestamp", timestamp)
                         .field("serialId", serialId)
                         .field("verifyData", verifyData)
                         .text();
  rpresult = std::string();
  return sent(std::move(text));
}

void PhoneSetModel::jsonToModelForCode(std::string_view text) {
  readCommon(ReplyReader::parseReply(text), kResult | kDesc | kSerialId | kExtRespData);
}

}  // namespace dialbridge
