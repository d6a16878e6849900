/*
 * Turns one JSON request body into one JSON reply text. handle parses and catches errors. dispatch
 * checks the command, sender, timestamp skew and HMAC signature in that order, then calls a
 * member-function handler from a static table. Each handler reads its required string fields
 * through Request::fields, calls ConferenceService, and writes command-specific members into a
 * ReplyJson. handle merges those members only on success, and then only after it has written
 * result, desc, serialId and a fresh respSerialId. Passwords are RSA-decrypted on the way in and
 * encrypted on the way out through GatewayCrypto.
 */
#include "GatewayDispatcher.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

#include "ShanghaiTime.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

namespace dialbridge::sim {

// body refers to the parsed request owned by handle, so a Request must not outlive that call.
// dispatch fills command and timestamp before any handler sees it.
struct GatewayDispatcher::Request {
  const Json& body;
  std::string command;
  std::string timestamp;

  // Reads each named member as text into its target; fails on the first that is absent or
  // not a string.
  ServiceResult fields(std::initializer_list<std::pair<const char*, std::string*>> wanted) const {
    // Fields are read in list order, so targets before a failing key have already been written
    // when the failure returns.
    for (const auto& [key, target] : wanted) {
      auto it = body.find(key);
      if (it == body.end() || !it->is_string())
        return ServiceResult::fail(result::kMissingField, std::string(key) + " missing");
      *target = it->get<std::string>();
    }
    // An empty ServiceResult is the success value that every handler in this file returns.
    return {};
  }
};

namespace {

// Matching is exact and case-sensitive; out is left untouched when the action is neither word.
ServiceResult onOff(const std::string& action, const char* on, const char* off, bool& out) {
  if (action == on) {
    out = true;
  } else if (action == off) {
    out = false;
  } else {
    return ServiceResult::fail(result::kBadAction, std::string("action must be ") + on + " or " + off);
  }
  return {};
}

// Every contact becomes an object of six string members, in the order the Contact initializers
// below use.
ReplyJson contactsJson(const std::vector<Contact>& contacts) {
  ReplyJson list = ReplyJson::array();
  for (const Contact& c : contacts) {
    list.push_back(ReplyJson{{"userId", c.userId},
                             {"userName", c.userName},
                             {"telephone", c.telephone},
                             {"phone1", c.phone1},
                             {"phone2", c.phone2},
                             {"email", c.email}});
  }
  return list;
}

// Flags go out as the strings "1" and "0", not as JSON booleans.
const char* flag(bool on) { return on ? "1" : "0"; }

}  // namespace

GatewayDispatcher::GatewayDispatcher(ConferenceService& service, GatewayCrypto& crypto)
    : service_(service), crypto_(crypto) {}

std::string GatewayDispatcher::handle(std::string_view body) {
  ReplyJson reply = ReplyJson::object();
  ServiceResult outcome;
  ReplyJson specific = ReplyJson::object();
  std::string serialId;
  try {
    // Parsing is bounded by kMaxRequestValues; a body that fails or is not an object gets kNotJson
    // without reaching dispatch.
    std::optional<Json> request = parseJsonLenient(body, kMaxRequestValues);
    if (!request || !request->is_object()) {
      outcome = ServiceResult::fail(result::kNotJson, "request is not a JSON object");
    } else {
      // serialId is read before dispatch, so it is echoed even when the command is later rejected;
      // a missing or non-string value echoes as empty.
      if (auto it = request->find("serialId"); it != request->end() && it->is_string())
        serialId = it->get<std::string>();
      outcome = dispatch(*request, specific);
    }
  } catch (const std::exception& e) {
    Log::debug(std::string("gateway: request failed: ") + e.what());
    outcome = ServiceResult::fail(result::kInternal, "internal error");
    specific = ReplyJson::object();
  }
  reply["result"] = outcome.code;
  reply["desc"] = outcome.desc;
  reply["serialId"] = serialId;
  reply["respSerialId"] = makeUuid();
  // Handler members are merged last, so a handler key with the same name replaces the envelope
  // value; distributeAuthCode relies on this for respSerialId.
  if (outcome.ok()) {
    for (auto& [key, value] : specific.items()) reply[key] = std::move(value);
  }
  // The replace handler makes dump substitute invalid UTF-8 instead of throwing; this matters
  // because the call sits outside the try block.
  return reply.dump(-1, ' ', false, ReplyJson::error_handler_t::replace);
}

ServiceResult GatewayDispatcher::dispatch(const Json& body, ReplyJson& reply) {
  // Built once on first use. std::less<> allows lookups without building a new key.
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"Command_TORVAN_LoginAuthen", &GatewayDispatcher::loginAuthen},
      {"Command_TORVAN_OneKeyEnterConf", &GatewayDispatcher::oneKeyEnterConf},
      {"Command_TORVAN_OutboundNotify", &GatewayDispatcher::outboundNotify},
      {"Command_TORVAN_QueryConfRealtimeInfo", &GatewayDispatcher::queryConfRealtimeInfo},
      {"Command_TORVAN_CallMember", &GatewayDispatcher::callMember},
      {"Command_TORVAN_KickMember", &GatewayDispatcher::kickMember},
      {"Command_TORVAN_ControlMember", &GatewayDispatcher::controlMember},
      {"Command_TORVAN_LockConference", &GatewayDispatcher::lockConference},
      {"Command_TORVAN_MuteConference", &GatewayDispatcher::muteConference},
      {"Command_TORVAN_RecordConference", &GatewayDispatcher::recordConference},
      {"Command_TORVAN_PromptSwitch", &GatewayDispatcher::promptSwitch},
      {"Command_TORVAN_OrderConf", &GatewayDispatcher::orderConf},
      {"Command_TORVAN_QueryConfList", &GatewayDispatcher::queryConfList},
      {"Command_TORVAN_EndConference", &GatewayDispatcher::endConference},
      {"Command_TORVAN_SendNotifyEmail", &GatewayDispatcher::sendNotifyEmail},
      {"Command_TORVAN_QueryConfContacts", &GatewayDispatcher::queryConfContacts},
      {"Command_TORVAN_QueryAccountContacts", &GatewayDispatcher::queryAccountContacts},
      {"Command_TORVAN_DistributeAuthCode", &GatewayDispatcher::distributeAuthCode},
      {"Command_TORVAN_VerifyAuthCode", &GatewayDispatcher::verifyAuthCode},
  };

  Request r{body, {}, {}};
  auto command = body.find("command");
  // A missing command is reported with the same code as an unknown one.
  if (command == body.end() || !command->is_string())
    return ServiceResult::fail(result::kUnknownCommand, "command missing");
  r.command = command->get<std::string>();
  auto handler = handlers.find(r.command);
  if (handler == handlers.end()) return ServiceResult::fail(result::kUnknownCommand, "unknown command");

  // The sender must equal kSender exactly; the check comes before any field other than command is
  // read.
  auto sender = body.find("sender");
  if (sender == body.end() || !sender->is_string() || *sender != kSender)
    return ServiceResult::fail(result::kBadSender, "unknown sender");

  std::string serialId, verifyData;
  // An absent timestamp maps to kBadTimestamp rather than the generic missing-field code, which
  // keeps all timestamp faults under one code.
  if (auto missing = r.fields({{"timestamp", &r.timestamp}}); !missing.ok())
    return ServiceResult::fail(result::kBadTimestamp, "timestamp missing");
  const auto sent = ShanghaiTime::parseCompact(r.timestamp);
  if (!sent) return ServiceResult::fail(result::kBadTimestamp, "timestamp is not yyyyMMddHHmmss");
  // The skew is absolute, so timestamps too far in the future are refused just like stale ones.
  if (std::fabs(service_.now() - *sent) > kMaxClockSkew)
    return ServiceResult::fail(result::kStaleTimestamp, "timestamp more than 10 minutes off");
  if (auto missing = r.fields({{"serialId", &serialId}, {"verifyData", &verifyData}}); !missing.ok()) return missing;
  // The signature is recomputed from the received fields and compared in constant time. Because
  // timestamp is part of it, editing the timestamp to get past the skew check also breaks the
  // match.
  if (!GatewayCrypto::sameText(verifyData, GatewayCrypto::signature(kSender, r.command, r.timestamp, serialId)))
    return ServiceResult::fail(result::kBadSignature, "verifyData does not match");

  // Calls the handler found above through its member pointer on this dispatcher.
  return (this->*(handler->second))(r, reply);
}

// --- Login and entry ---

ServiceResult GatewayDispatcher::loginAuthen(const Request& r, ReplyJson& reply) {
  std::string loginId, digest, language;
  if (auto e = r.fields({{"loginId", &loginId}, {"password", &digest}}); !e.ok()) return e;
  // An empty list means the loginId matched nothing. That gets its own message, distinct from a
  // wrong password below.
  const auto credentials = service_.credentials(loginId);
  if (credentials.empty()) return ServiceResult::fail(result::kLoginFailed, "unknown account or code");
  for (const Credential& c : credentials) {
    // The expected digest mixes in this request's timestamp, so a digest from an earlier request
    // fails once the timestamp changes. The first matching credential decides loginType.
    if (GatewayCrypto::sameText(digest, GatewayCrypto::loginDigest(loginId, c.password, r.timestamp))) {
      reply["loginType"] = c.loginType;
      return {};
    }
  }
  return ServiceResult::fail(result::kLoginFailed, "wrong password");
}

ServiceResult GatewayDispatcher::oneKeyEnterConf(const Request& r, ReplyJson&) {
  std::string conferenceId, password, telephone;
  if (auto e = r.fields({{"conferenceId", &conferenceId}, {"password", &password}, {"telephone", &telephone}}); !e.ok())
    return e;
  // No value means the private key could not be loaded. An undecryptable password yields empty
  // text, which is passed on for announceEntry to judge.
  const auto clear = crypto_.decryptPassword(password);
  if (!clear) return ServiceResult::fail(result::kInternal, "gateway key unavailable");
  return service_.announceEntry(conferenceId, *clear, telephone);
}

ServiceResult GatewayDispatcher::outboundNotify(const Request& r, ReplyJson&) {
  std::string accessCode, telephone, conferenceId;
  if (auto e = r.fields({{"accessCode", &accessCode}, {"telephone", &telephone}, {"conferenceId", &conferenceId}});
      !e.ok())
    return e;
  // Arguments go to the service in a different order from the request fields.
  return service_.requestCallBack(conferenceId, telephone, accessCode);
}

// --- Live conference ---

ServiceResult GatewayDispatcher::queryConfRealtimeInfo(const Request& r, ReplyJson& reply) {
  std::string conferenceId;
  if (auto e = r.fields({{"conferenceId", &conferenceId}}); !e.ok()) return e;
  ConferenceState state;
  if (auto outcome = service_.state(conferenceId, state); !outcome.ok()) return outcome;
  // "count" carries the promptTone flag; createTime is passed through as the service formatted it.
  reply["confProperty"] = ReplyJson{{"conferenceId", state.conferenceId}, {"count", flag(state.promptTone)},
                                    {"createTime", state.createTime},     {"lock", flag(state.lock)},
                                    {"mute", flag(state.mute)},           {"record", flag(state.record)}};
  ReplyJson online = ReplyJson::array();
  for (const MemberRecord& m : state.online) {
    // status and right go out as decimal strings. collegeStatus, groupNo and subConfName are fixed
    // values for every member.
    online.push_back(ReplyJson{{"status", std::to_string(m.status)},
                               {"right", std::to_string(m.right)},
                               {"collegeStatus", "0"},
                               {"groupNo", "0"},
                               {"joinDateTime", m.joinTime},
                               {"serialNo", m.serialNo},
                               {"subConfName", "main"},
                               {"telephone", m.telephone},
                               {"userID", m.userId},
                               {"userName", m.userName}});
  }
  ReplyJson offline = ReplyJson::array();
  for (const MemberRecord& m : state.offline) {
    // Offline entries carry no status but add leftTime.
    offline.push_back(ReplyJson{{"right", std::to_string(m.right)},
                                {"groupNo", "0"},
                                {"joinDateTime", m.joinTime},
                                {"serialNo", m.serialNo},
                                {"subConfName", "main"},
                                {"telephone", m.telephone},
                                {"userID", m.userId},
                                {"userName", m.userName},
                                {"leftTime", m.leftTime}});
  }
  reply["onlineUserInfo"] = std::move(online);
  reply["offUserInfo"] = std::move(offline);
  return {};
}

ServiceResult GatewayDispatcher::callMember(const Request& r, ReplyJson&) {
  std::string conferenceId, telephone;
  if (auto e = r.fields({{"conferenceId", &conferenceId}, {"telephone", &telephone}}); !e.ok()) return e;
  return service_.callMembers(conferenceId, telephone);
}

ServiceResult GatewayDispatcher::kickMember(const Request& r, ReplyJson&) {
  std::string conferenceId, userId;
  if (auto e = r.fields({{"conferenceId", &conferenceId}, {"userId", &userId}}); !e.ok()) return e;
  return service_.kickMember(conferenceId, userId);
}

ServiceResult GatewayDispatcher::controlMember(const Request& r, ReplyJson&) {
  std::string conferenceId, userId, action;
  if (auto e = r.fields({{"conferenceId", &conferenceId}, {"userId", &userId}, {"action", &action}}); !e.ok()) return e;
  return service_.controlMember(conferenceId, userId, action);
}

// Shared by the four on/off commands: it reads conferenceId and action, maps action through onOff
// with the given word pair, and calls the given ConferenceService setter.
ServiceResult GatewayDispatcher::switchConference(const Request& r, const char* onWord, const char* offWord,
                                                  ServiceResult (ConferenceService::*set)(const std::string&, bool)) {
  std::string conferenceId, action;
  bool on = false;
  if (auto e = r.fields({{"conferenceId", &conferenceId}, {"action", &action}}); !e.ok()) return e;
  if (auto e = onOff(action, onWord, offWord, on); !e.ok()) return e;
  return (service_.*set)(conferenceId, on);
}

ServiceResult GatewayDispatcher::lockConference(const Request& r, ReplyJson&) {
  return switchConference(r, "lock", "unlock", &ConferenceService::lock);
}

ServiceResult GatewayDispatcher::muteConference(const Request& r, ReplyJson&) {
  return switchConference(r, "mute", "nomute", &ConferenceService::mute);
}

ServiceResult GatewayDispatcher::recordConference(const Request& r, ReplyJson&) {
  // Recording and the prompt tone both use the words start and end.
  return switchConference(r, "start", "end", &ConferenceService::record);
}

ServiceResult GatewayDispatcher::promptSwitch(const Request& r, ReplyJson&) {
  return switchConference(r, "start", "end", &ConferenceService::promptTone);
}

// --- Bookings ---

ServiceResult GatewayDispatcher::orderConf(const Request& r, ReplyJson& reply) {
  std::string account, startTime, endTime, salutatory, recordFlag;
  if (auto e = r.fields({{"account", &account},
                         {"startTime", &startTime},
                         {"endTime", &endTime},
                         {"salutatory", &salutatory},
                         {"recordFlag", &recordFlag}});
      !e.ok())
    return e;
  ConferenceSummary booked;
  if (auto outcome = service_.book(account, startTime, endTime, salutatory, recordFlag, booked); !outcome.ok())
    return outcome;
  // All three passwords are encrypted before any reply member is written, so a key failure returns
  // an error with no partial fields.
  const auto emcee = crypto_.encryptPassword(booked.emceePassword);
  const auto general = crypto_.encryptPassword(booked.generalPassword);
  const auto listen = crypto_.encryptPassword(booked.listenPassword);
  if (!emcee || !general || !listen) return ServiceResult::fail(result::kInternal, "gateway key unavailable");
  reply["conferenceId"] = booked.conferenceId;
  reply["emceepwd"] = *emcee;
  reply["generalpwd"] = *general;
  // The listen password goes out under novotepwd.
  reply["novotepwd"] = *listen;
  return {};
}

ServiceResult GatewayDispatcher::queryConfList(const Request& r, ReplyJson& reply) {
  std::string account, status;
  if (auto e = r.fields({{"account", &account}, {"status", &status}}); !e.ok()) return e;
  std::vector<ConferenceSummary> conferences;
  if (auto outcome = service_.listConferences(account, status, conferences); !outcome.ok()) return outcome;
  ReplyJson list = ReplyJson::array();
  for (const ConferenceSummary& c : conferences) {
    const auto emcee = crypto_.encryptPassword(c.emceePassword);
    const auto general = crypto_.encryptPassword(c.generalPassword);
    const auto listen = crypto_.encryptPassword(c.listenPassword);
    // A key failure on any one conference drops the whole list and fails the command.
    if (!emcee || !general || !listen) return ServiceResult::fail(result::kInternal, "gateway key unavailable");
    // The password keys here are spelled emceePwd, novotePwd and generalPwd, unlike the lower-case
    // keys in the OrderConf reply.
    list.push_back(ReplyJson{{"conferenceId", c.conferenceId},
                             {"haveRecord", flag(c.haveRecord)},
                             {"onlineUserCount", std::to_string(c.onlineCount)},
                             {"salutatory", c.salutatory},
                             {"startTime", c.startTime},
                             {"endTime", c.endTime},
                             {"type", std::to_string(c.type)},
                             {"emceePwd", *emcee},
                             {"novotePwd", *listen},
                             {"generalPwd", *general}});
  }
  reply["confListData"] = std::move(list);
  return {};
}

ServiceResult GatewayDispatcher::endConference(const Request& r, ReplyJson&) {
  std::string conferenceId;
  if (auto e = r.fields({{"conferenceId", &conferenceId}}); !e.ok()) return e;
  return service_.endConference(conferenceId);
}

ServiceResult GatewayDispatcher::sendNotifyEmail(const Request& r, ReplyJson&) {
  std::string conferenceId, receiver, topic, idType, accessCode, confStartTime, organizer;
  if (auto e = r.fields({{"conferenceId", &conferenceId},
                         {"receiver", &receiver},
                         {"topic", &topic},
                         {"idType", &idType},
                         {"accessCode", &accessCode},
                         {"confStartTime", &confStartTime},
                         {"organizer", &organizer}});
      !e.ok())
    return e;
  // All seven fields are required and go to the service unchanged.
  return service_.sendNotifyEmail(conferenceId, receiver, topic, idType, accessCode, confStartTime, organizer);
}

// --- Contacts and phone verification ---

ServiceResult GatewayDispatcher::queryConfContacts(const Request& r, ReplyJson& reply) {
  std::string conferenceId;
  if (auto e = r.fields({{"conferenceId", &conferenceId}}); !e.ok()) return e;
  std::vector<Contact> contacts;
  if (auto outcome = service_.conferenceContacts(conferenceId, contacts); !outcome.ok()) return outcome;
  // Conference and account contacts share one reply shape under contactData.
  reply["contactData"] = contactsJson(contacts);
  return {};
}

ServiceResult GatewayDispatcher::queryAccountContacts(const Request& r, ReplyJson& reply) {
  std::string account;
  if (auto e = r.fields({{"account", &account}}); !e.ok()) return e;
  std::vector<Contact> contacts;
  if (auto outcome = service_.accountContacts(account, contacts); !outcome.ok()) return outcome;
  reply["contactData"] = contactsJson(contacts);
  return {};
}

ServiceResult GatewayDispatcher::distributeAuthCode(const Request& r, ReplyJson& reply) {
  std::string serviceType, telephone, distributeWay;
  if (auto e = r.fields({{"serviceType", &serviceType}, {"telephone", &telephone}, {"distributeWay", &distributeWay}});
      !e.ok())
    return e;
  std::string link;
  if (auto outcome = service_.distributeAuthCode(serviceType, telephone, distributeWay, link); !outcome.ok())
    return outcome;
  // The link replaces the fresh respSerialId that handle writes, and the client sends it back as
  // distributeRespSerialId to VerifyAuthCode.
  reply["respSerialId"] = link;
  return {};
}

ServiceResult GatewayDispatcher::verifyAuthCode(const Request& r, ReplyJson&) {
  std::string link, authCode, serviceType, telephone, distributeWay;
  if (auto e = r.fields({{"distributeRespSerialId", &link},
                         {"authCode", &authCode},
                         {"serviceType", &serviceType},
                         {"telephone", &telephone},
                         {"distributeWay", &distributeWay}});
      !e.ok())
    return e;
  // The service gets the link together with the code, type, number and way it must match.
  return service_.verifyAuthCode(link, authCode, serviceType, telephone, distributeWay);
}

}  // namespace dialbridge::sim
