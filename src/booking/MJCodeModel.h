#pragma once

#include <string>

namespace dialbridge {

// One dial-in access number and the label shown beside it.
struct MJCodeModel {
  std::string mJCode;     // the number as dialled, digits only
  std::string mJCountry;  // the label

  bool operator==(const MJCodeModel&) const = default;
};

}  // namespace dialbridge
