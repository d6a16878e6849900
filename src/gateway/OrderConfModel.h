#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// OrderConf: books a conference; the reply brings its code and three passwords, which
// arrive encrypted with the gateway's private key and are decrypted with the public key.
class OrderConfModel : public CommonRequest {
 public:
  OrderConfModel();

  Text account;
  Text startTime;   // "yyyy-MM-dd HH:mm:ss" in UTC+8
  Text endTime;     // same form
  Text salutatory;  // welcome text, may be empty
  Text recordFlag;  // "1" record, "0" not

  Text rpConferenceId;  // reply "conferenceId"
  Text rpEmceepwd;      // reply "emceepwd", decrypted ("" when it does not decrypt)
  Text rpGeneralpwd;    // reply "generalpwd", decrypted
  Text rpNovotepwd;     // reply "novotepwd", decrypted

  // extData := {"telephone":T,"terminateId":"","ipAddress":""} when the setting
  // "telephone" holds T, else {"telephone":"","terminateId":D,"ipAddress":""} with the
  // device identifier D.
  void setTheExtData();
  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
