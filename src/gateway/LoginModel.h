#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// LoginAuthen: checks an account or meeting code and its password.
// Set language, loginId and the clear password before every send: modelToJson replaces
// password with its digest.
class LoginModel : public CommonRequest {
 public:
  LoginModel();

  Text language;     // "zh_CN"
  Text loginId;      // account name or meeting code
  Text password;     // clear before sending, the digest after
  Text telephone;    // kept for the caller; not sent
  Text rpLoginType;  // reply "loginType": "account", "conf_emcee", ...

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;

  // Base64 of HMAC-SHA1 under the signing key over loginId + password + salt + timestamp.
  static std::string passwordDigest(const Text& loginId, const Text& password, const Text& timestamp);
};

}  // namespace dialbridge
