/*
 * Builds the OrderConf request text and reads its reply. modelToJson signs the common fields, then
 * builds extData from the stored telephone setting or the device identifier, and writes every
 * field as a quoted string except extData, which goes in as a nested object. jsonToModel parses
 * the reply once and reads the common keys in two passes, one before and one after the password
 * decryption. It takes the conference code through ReplyReader::text, so a numeric code arrives in
 * its JSON form.
 */
#include "gateway/OrderConfModel.h"

#include "app/SettingsKeys.h"
#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"
#include "platform/SettingsStore.h"
#include "unity/RSA/CRSA.h"

namespace dialbridge {

OrderConfModel::OrderConfModel() : CommonRequest("Command_TORVAN_OrderConf") {}

void OrderConfModel::setTheExtData() {
  auto phone = SettingsStore::standard().get(settings::kTelephone);
  RequestWriter w;
  if (phone) {
    w.field("telephone", phone).field("terminateId", std::string()).field("ipAddress", std::string());
  } else {
    w.field("telephone", std::string()).field("terminateId", deviceId()).field("ipAddress", std::string());
  }
  extData = w.text();
}

std::string OrderConfModel::modelToJson() {
  stampAndSign();
  // extData is rebuilt on each call, so a change to the telephone setting between calls shows in
  // the next request text.
  setTheExtData();
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("account", account)
                  .field("startTime", startTime)
                  .field("endTime", endTime)
                  .field("salutatory", salutatory)
                  .field("recordFlag", recordFlag)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .raw("extData", extData)
                  .text());
}

void OrderConfModel::jsonToModel(std::string_view text) {
  Json reply = ReplyReader::parseReply(text);
  readCommon(reply, kResult | kDesc | kSerialId);
  CRSA& rsa = CRSA::shareInstance();
  auto decrypt = [&](const char* key) {
    return rsa.decryptByRsa(ReplyReader::text(reply, key).value_or(""), CRSA::kPublicKey);
  };
  rpEmceepwd = decrypt("emceepwd");
  rpGeneralpwd = decrypt("generalpwd");
  rpNovotepwd = decrypt("novotepwd");
  readCommon(reply, kRespSerialId | kExtRespData);
  rpConferenceId = ReplyReader::text(reply, "conferenceId");
}

}  // namespace dialbridge
