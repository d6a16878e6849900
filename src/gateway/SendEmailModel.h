#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// SendNotifyEmail: has the service mail an invitation.
class SendEmailModel : public CommonRequest {
 public:
  SendEmailModel();

  Text conferenceId;
  Text receiver;  // e-mail addresses joined by ","
  Text topic;
  Text idType;  // "conf_emcee", "conf_general" or "conf_nonvote"
  Text accessCode;
  Text confStartTime;  // "yyyy-MM-dd HH:mm:ss" in UTC+8
  Text organizer;

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
