#pragma once

#include <string>
#include <string_view>

#include "ConferenceService.h"
#include "GatewayCrypto.h"
#include "platform/Json.h"

namespace dialbridge::sim {

// Turns one request text posted to the gateway endpoint into its reply text: checks the
// envelope (JSON object, known command, sender, timestamp form and age, verifyData), reads
// the command's fields, asks the ConferenceService and writes the reply. Every reply has
// "result", "desc", "serialId" (the request's) and "respSerialId"; a refused request gets a
// result other than "000". Thread-safe; never throws.
class GatewayDispatcher {
 public:
  static constexpr char kSender[] = "TORVAN_MOBILEAPP";
  static constexpr double kMaxClockSkew = 600;  // seconds a timestamp may be off the gateway's clock

  GatewayDispatcher(ConferenceService& service, GatewayCrypto& crypto);

  std::string handle(std::string_view body);

 private:
  struct Request;
  using Handler = ServiceResult (GatewayDispatcher::*)(const Request&, Json&);

  ServiceResult dispatch(const Json& body, Json& reply);

  ServiceResult loginAuthen(const Request& r, Json& reply);
  ServiceResult oneKeyEnterConf(const Request& r, Json& reply);
  ServiceResult outboundNotify(const Request& r, Json& reply);
  ServiceResult queryConfRealtimeInfo(const Request& r, Json& reply);
  ServiceResult callMember(const Request& r, Json& reply);
  ServiceResult kickMember(const Request& r, Json& reply);
  ServiceResult controlMember(const Request& r, Json& reply);
  ServiceResult lockConference(const Request& r, Json& reply);
  ServiceResult muteConference(const Request& r, Json& reply);
  ServiceResult recordConference(const Request& r, Json& reply);
  ServiceResult promptSwitch(const Request& r, Json& reply);
  // The four on/off conference switches: conferenceId plus an action of onWord or offWord.
  ServiceResult switchConference(const Request& r, const char* onWord, const char* offWord,
                                 ServiceResult (ConferenceService::*set)(const std::string&, bool));
  ServiceResult orderConf(const Request& r, Json& reply);
  ServiceResult queryConfList(const Request& r, Json& reply);
  ServiceResult endConference(const Request& r, Json& reply);
  ServiceResult sendNotifyEmail(const Request& r, Json& reply);
  ServiceResult queryConfContacts(const Request& r, Json& reply);
  ServiceResult queryAccountContacts(const Request& r, Json& reply);
  ServiceResult distributeAuthCode(const Request& r, Json& reply);
  ServiceResult verifyAuthCode(const Request& r, Json& reply);

  ConferenceService& service_;
  GatewayCrypto& crypto_;
};

}  // namespace dialbridge::sim
