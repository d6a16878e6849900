#pragma once

#include <vector>

#include "gateway/CommonRequest.h"
#include "gateway/MConfModel.h"

namespace dialbridge {

// QueryConfList: an account's conferences. The reply parse reads only "result", "desc" and
// "serialId" of the common keys, and rebuilds the list whatever the result.
class QueryConfListModel : public CommonRequest {
 public:
  QueryConfListModel();

  Text account;
  Text status;  // "1" running, "0" not started

  std::vector<MConfModel> rpConfListData;  // in reply order, passwords decrypted

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;

  // One record from a "confListData" element.
  static MConfModel record(const Json& element);
};

}  // namespace dialbridge
