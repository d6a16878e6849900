#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// OutboundNotify: asks the service to call this phone into a conference.
class WaitSysCallModel : public CommonRequest {
 public:
  WaitSysCallModel();

  Text accessCode;    // the dial-in access number in use
  Text telephone;     // the number the service calls
  Text conferenceId;  // the meeting code

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
