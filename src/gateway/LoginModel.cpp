/*
 * Builds the LoginAuthen command text and reads its reply. modelToJson signs, replaces the
 * password with a salted digest tied to the new timestamp, then writes the fields and a terminal
 * id. jsonToModel reads the common keys plus loginType.
 */
#include "gateway/LoginModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"

namespace dialbridge {

LoginModel::LoginModel() : CommonRequest("Command_TORVAN_LoginAuthen") {}

std::string LoginModel::passwordDigest(const Text& loginId, const Text& password, const Text& timestamp) {
  std::string m;
  // The signed text is loginId, password, the fixed salt, then timestamp, each through orNull, in
  // that order.
  m.append(orNull(loginId)).append(orNull(password)).append("WELDRAMOXQUN").append(orNull(timestamp));
  return signText(m);
}

std::string LoginModel::modelToJson() {
  stampAndSign();
  // After stampAndSign, so the digest uses the timestamp that is sent beside it.
  password = passwordDigest(loginId, password, timestamp);
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("loginId", loginId)
                  .field("password", password)
                  .field("language", language)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .terminateId(deviceId())
                  .field("verifyData", verifyData)
                  .text());
}

void LoginModel::jsonToModel(std::string_view text) {
  Json reply = ReplyReader::parseReply(text);
  readCommon(reply, kAllReplyKeys);
  // Read from the already parsed reply, so the text is parsed once.
  rpLoginType = ReplyReader::text(reply, "loginType");
}

}  // namespace dialbridge
