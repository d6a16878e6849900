#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// Binding the phone number: DistributeAuthCode (modelToJson / jsonToModel) has the service
// call the phone with a code; VerifyAuthCode (modelToJsonForCode / jsonToModelForCode)
// returns the code together with the first reply's respSerialId, which the second reply
// does not overwrite.
class PhoneSetModel : public CommonRequest {
 public:
  static constexpr char kDistributeCommand[] = "Command_TORVAN_DistributeAuthCode";
  static constexpr char kVerifyCommand[] = "Command_TORVAN_VerifyAuthCode";

  PhoneSetModel();

  Text telephone;
  Text serviceType;    // "bindMobileNumber", set when the text is built
  Text distributeWay;  // "voice", set when the text is built
  Text authCode;       // the code the user heard (VerifyAuthCode)

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
  // VerifyAuthCode; leaves rpresult as the empty text until the reply is parsed.
  std::string modelToJsonForCode();
  void jsonToModelForCode(std::string_view text);

 private:
  void prepare(const char* commandName);
};

}  // namespace dialbridge
