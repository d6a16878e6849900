/*
 * Builds the QueryConfList request and turns the reply's conference list into records. jsonToModel
 * keeps only the object elements of a "confListData" array and hands each one to record. record
 * reads plain members as text and passes the three passwords through the RSA singleton with the
 * public key.
 */
#include "gateway/QueryConfListModel.h"

#include "gateway/ReplyReader.h"
#include "gateway/RequestWriter.h"
#include "unity/RSA/CRSA.h"

namespace dialbridge {

QueryConfListModel::QueryConfListModel() : CommonRequest("Command_TORVAN_QueryConfList") {}

std::string QueryConfListModel::modelToJson() {
  stampAndSign();
  return sent(RequestWriter()
                  .field("sender", sender)
                  .field("command", command)
                  .field("account", account)
                  .field("status", status)
                  .field("timestamp", timestamp)
                  .field("serialId", serialId)
                  .field("verifyData", verifyData)
                  .text());
}

MConfModel QueryConfListModel::record(const Json& element) {
  MConfModel m;
  // Absent, null, object or array members read as the empty text; numbers come back in their JSON
  // form.
  auto text = [&](const char* key) { return ReplyReader::text(element, key).value_or(""); };
  auto decrypt = [&](const char* key) {
    // A password that does not decrypt reads as the empty text.
    return CRSA::shareInstance().decryptByRsa(text(key), CRSA::kPublicKey).value_or("");
  };
  m.strConferenceId = text("conferenceId");
  m.strHaveRecord = text("haveRecord");
  m.strPartCount = text("onlineUserCount");
  m.strSalutatory = text("salutatory");
  m.strStartTime = text("startTime");
  m.strEndTime = text("endTime");
  const Json* type = ReplyReader::member(element, "type");
  // A missing type reads as 0; a text such as "2" reads as 2 through intValue.
  m.type = type ? ReplyReader::intValue(*type) : 0;
  m.strEmceePwd = decrypt("emceePwd");
  m.strNovotePwd = decrypt("novotePwd");
  m.strGeneralPwd = decrypt("generalPwd");
  return m;
}

void QueryConfListModel::jsonToModel(std::string_view text) {
  Json reply = ReplyReader::parseReply(text);
  readCommon(reply, kResult | kDesc | kSerialId);
  std::vector<MConfModel> list;
  const Json* data = ReplyReader::member(reply, "confListData");
  if (data && data->is_array()) {
    list.reserve(data->size());
    for (const Json& element : *data) {
      if (element.is_object()) list.push_back(record(element));
    }
  }
  rpConfListData = std::move(list);
}

}  // namespace dialbridge
