#pragma once

#include <cstdint>
#include <vector>

#include "gateway/CommonRequest.h"

namespace dialbridge {

// QueryConfContacts (queryType 0) and QueryAccountContacts (any other queryType): the
// contact list the service keeps for a meeting code or a host account.
class QueryContactsModel : public CommonRequest {
 public:
  static constexpr char kConfContactsCommand[] = "Command_TORVAN_QueryConfContacts";
  static constexpr char kAccountContactsCommand[] = "Command_TORVAN_QueryAccountContacts";

  QueryContactsModel();

  Text conferenceId;                 // the meeting code, or the account (sent as "account")
  std::int32_t queryType = 0;        // 0: conference contacts; else account contacts
  std::vector<Json> rpContactDatas;  // the objects of "contactData" in reply order:
                                     // "userId", "userName", "telephone", "phone1", "phone2", "email"

  std::string modelToJson() override;
  void jsonToModel(std::string_view text) override;
};

}  // namespace dialbridge
