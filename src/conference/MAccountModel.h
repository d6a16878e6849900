#pragma once

#include <string>

namespace dialbridge {

// One remembered host account.
struct MAccountModel {
  std::string strAccount;
  std::string strPassword;  // plain text; empty when the user did not ask to remember it

  bool operator==(const MAccountModel&) const = default;
};

}  // namespace dialbridge
