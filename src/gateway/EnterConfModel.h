#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// OneKeyEnterConf: announces that this phone is about to dial into a conference.
class EnterConfModel : public CommonRequest {
 public:
  EnterConfModel();

  Text conferenceId;  // the meeting code
  Text password;      // the stored form: RSA-encrypted with the public key, Base64
  Text telephone;     // this phone's verified number
  Text language;      // "zh_CN"

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
