#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ConferenceService.h"
#include "GatewayCrypto.h"
#include "platform/Json.h"

namespace dialbridge::sim {

// Replies keep their keys in the order written ("result" first), as a gateway writes them.
using ReplyJson = nlohmann::ordered_json;

// Turns one request text posted to the gateway endpoint into its reply text: checks the
// envelope (JSON object, known command, sender, timestamp form and age, verifyData), reads
// the command's fields, asks the ConferenceService and writes the reply. Every reply has
// "result", "desc", "serialId" (the request's) and "respSerialId"; a refused request gets a
// result other than "000". Thread-safe; never throws.
class GatewayDispatcher {
 public:
  static constexpr char kSender[] = "TORVAN_MOBILEAPP";
  static constexpr double kMaxClockSkew = 600;  // seconds a timestamp may be off the gateway's clock
  // Requests with more keys and values are refused unparsed: a request holds a few dozen,
  // and a parse costs time per value (a 1 MiB body could hold half a million).
  static constexpr std::size_t kMaxRequestValues = 1000;

  GatewayDispatcher(ConferenceService& service, GatewayCrypto& crypto);

  std::string handle(std::string_view body);

 private:
  struct Request;
  using Handler = ServiceResult (GatewayDispatcher::*)(const Request&, ReplyJson&);

  ServiceResult dispatch(const Json& body, ReplyJson& reply);

  ServiceResult loginAuthen(const Request& r, ReplyJson& reply);
  ServiceResult oneKeyEnterConf(const Request& r, ReplyJson& reply);
  ServiceResult outboundNotify(const Request& r, ReplyJson& reply);
  ServiceResult queryConfRealtimeInfo(const Request& r, ReplyJson& reply);
  ServiceResult callMember(const Request& r, ReplyJson& reply);
  ServiceResult kickMember(const Request& r, ReplyJson& reply);
  ServiceResult controlMember(const Request& r, ReplyJson& reply);
  ServiceResult lockConference(const Request& r, ReplyJson& reply);
  ServiceResult muteConference(const Request& r, ReplyJson& reply);
  ServiceResult recordConference(const Request& r, ReplyJson& reply);
  ServiceResult promptSwitch(const Request& r, ReplyJson& reply);
  // The four on/off conference switches: conferenceId plus an action of onWord or offWord.
  ServiceResult switchConference(const Request& r, const char* onWord, const char* offWord,
                                 ServiceResult (ConferenceService::*set)(const std::string&, bool));
  ServiceResult orderConf(const Request& r, ReplyJson& reply);
  ServiceResult queryConfList(const Request& r, ReplyJson& reply);
  ServiceResult endConference(const Request& r, ReplyJson& reply);
  ServiceResult sendNotifyEmail(const Request& r, ReplyJson& reply);
  ServiceResult queryConfContacts(const Request& r, ReplyJson& reply);
  ServiceResult queryAccountContacts(const Request& r, ReplyJson& reply);
  ServiceResult distributeAuthCode(const Request& r, ReplyJson& reply);
  ServiceResult verifyAuthCode(const Request& r, ReplyJson& reply);

  ConferenceService& service_;
  GatewayCrypto& crypto_;
};

}  // namespace dialbridge::sim
