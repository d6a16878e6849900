#pragma once

#include "gateway/CommonRequest.h"

namespace dialbridge {

// EndConference: ends a running conference. Its reply parse leaves extRespData alone.
class EndConfModel : public CommonRequest {
 public:
  EndConfModel();

  Text conferenceId;

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
