#pragma once

#include <string>

namespace dialbridge {

// The gateway's one endpoint: base URL + "/confmobilegw/mobile.do". The base is compiled in
// (DIALBRIDGE_DEFAULT_GATEWAY, else http://127.0.0.1:8080) and may be replaced at start-up,
// e.g. with the embedded simulator's address. Safe from any thread.
class GatewayEndpoint {
 public:
  static constexpr char kPath[] = "/confmobilegw/mobile.do";

  // "http://host[:port]"; trailing "/" characters are dropped.
  static void setBaseUrl(const std::string& base);
  // The compiled-in base, else http://127.0.0.1:8080, whatever setBaseUrl was given.
  static std::string defaultBaseUrl();
  static std::string baseUrl();
  // The absolute URL every command is posted to.
  static std::string url();
};

}  // namespace dialbridge
