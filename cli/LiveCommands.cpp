// show, call, kick, the member modes, the conference switches and end: one running
// conference, addressed by its code.
#include <map>
#include <sstream>

#include "CliRecords.h"
#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "gateway/ConfRealTimeModel.h"
#include "gateway/EndConfModel.h"

namespace dialbridge::cli {

namespace {

// A control command on the live screen's shared model: the command, the action, and the
// result cleared before sending.
void prepare(ConfRealTimeModel& model, const std::string& code, const char* command, const std::string& action) {
  // Every control uses the same model fields. command picks the gateway operation and action picks
  // its variant. userId starts as the whole-conference default, so conference switches need no
  // member; callers that address a member overwrite userId after this call.
  model.command = command;
  model.conferenceId = code;
  model.action = action;
  model.userId = ConfRealTimeModel::kDefault;
  // rpresult is emptied so an answer left from an earlier exchange on the same model cannot pass
  // for this command's answer. runCall reuses its lookup model, so it relies on this.
  model.rpresult = "";
}

Json commandJson(const Invocation& inv, const std::string& code) {
  return Json{{"command", std::string(inv.command->name)}, {"code", code}, {"result", "000"}};
}

// Builds show's human text: a state line, the four switches, then tables of present and departed
// members. A member whose intRight is 1 gets " (chairperson)" after the name. An empty list prints
// only its header with a count of 0.
std::string stateText(const std::string& code, const ConfRealTimeModel& model, double now) {
  const ConfProperty& p = model.rpConfProperty;
  auto onOff = [](bool on) { return on ? "on" : "off"; };
  std::ostringstream out;
  out << "Conference " << code << ": running";
  // Without a creation time the first line reads just "running".
  if (!p.strCreateTime.empty())
    out << " since " << TextTable::printable(CliRecords::conferenceTimeText(p.strCreateTime));
  out << "\n  locked " << (p.blLock ? "yes" : "no") << ", muted " << (p.blMute ? "yes" : "no") << ", recording "
      << (p.blRecord ? "yes" : "no") << ", prompt tone " << onOff(p.blCount) << "\n";
  out << "In the call (" << model.rpOnlineUsers.size() << "):\n";
  if (!model.rpOnlineUsers.empty()) {
    TextTable present({"USERID", "NAME", "TELEPHONE", "SPEAKING", "JOINED"});
    for (const OnlineUserInfo& m : model.rpOnlineUsers) {
      present.add({m.strUserID, m.strUserName + (m.intRight == 1 ? " (chairperson)" : ""), m.strTelephone,
                   CliRecords::speaking(m.itStatus), CliRecords::memberTimeText(m.strJoinDateTime, now)});
    }
    out << present.text(2);
  }
  out << "Left the call (" << model.rpOfflineUsers.size() << "):\n";
  if (!model.rpOfflineUsers.empty()) {
    TextTable departed({"USERID", "NAME", "TELEPHONE", "LEFT"});
    for (const OnlineUserInfo& m : model.rpOfflineUsers) {
      departed.add({m.strUserID, m.strUserName + (m.intRight == 1 ? " (chairperson)" : ""), m.strTelephone,
                    CliRecords::memberTimeText(m.strLeftTime, now)});
    }
    out << departed.text(2);
  }
  return out.str();
}

}  // namespace

// The not-running result is tested before succeeded(). It then prints as a normal answer with
// empty member arrays and exits with kExitNotRunning, instead of being reported as a refusal.
CliResult runShow(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  ConfRealTimeModel model;
  model.conferenceId = code;
  // A failed exchange is reported as unreachable, which is kept apart from a gateway refusal
  // handled below.
  if (auto failure = session.exchange(model)) return session.unreachable("show " + code, *failure);
  // now is read once, so every member's time text in both JSON and text is relative to the same
  // instant.
  const double now = session.loop().now();
  if (model.rpresult == CommonRequest::kResultNotInProgress) {
    // Not running is an answer, printed as any other; the status tells a script.
    Json json = {{"code", code}, {"running", false}, {"present", Json::array()}, {"departed", Json::array()}};
    session.print(json, "Conference " + code + " is not in progress.");
    return CliResult::failed(kExitNotRunning, "");
  }
  if (!model.succeeded()) return session.refusal(model, "show " + code);
  Json json = {{"code", code}, {"running", true}};
  json.update(CliRecords::switches(model.rpConfProperty));
  json["present"] = Json::array();
  for (const OnlineUserInfo& m : model.rpOnlineUsers) json["present"].push_back(CliRecords::member(m, true, now));
  json["departed"] = Json::array();
  for (const OnlineUserInfo& m : model.rpOfflineUsers) json["departed"].push_back(CliRecords::member(m, false, now));
  session.print(json, stateText(code, model, now));
  return CliResult::done();
}

CliResult runCall(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  std::string telephone;
  std::vector<std::string> callees;
  // Each positional after the code is a callee, given as "NUMBER" or "NAME:NUMBER". rfind splits
  // at the last colon, so any colon inside the name lands in name and is rejected below. For
  // example, "Ann:(555)1234567" gives name "Ann" and number "5551234567".
  for (std::size_t i = 1; i < inv.positionals.size(); ++i) {
    const std::string& given = inv.positionals[i];
    auto colon = given.rfind(':');
    std::string name = colon == std::string::npos ? "" : given.substr(0, colon);
    std::string number = colon == std::string::npos ? given : given.substr(colon + 1);
    std::erase_if(number, [](char c) { return c == '(' || c == ')'; });
    const std::string shown = TextTable::printable(given.substr(0, 60));
    if (colon != std::string::npos && name.empty()) return CliResult::usage("'" + shown + "' has no name before ':'");
    // The gateway reads "|" between callees and ":" between name and number.
    if (name.find_first_of(":|") != std::string::npos) {
      return CliResult::usage("the name in '" + shown + "' holds ':' or '|', which the gateway reads as separators");
    }
    if (number.find('|') != std::string::npos) return CliResult::usage("'" + shown + "' holds '|'");
    // The live screen calls a typed number only when it is longer than 7 characters.
    if (number.size() <= 7) {
      return CliResult::usage("'" + TextTable::printable(number) + "' is too short for a telephone number");
    }
    callees.push_back(name.empty() ? number : name + ":" + number);
  }
  // Callees are joined with "|": {"Ann:12345678", "87654321"} becomes "Ann:12345678|87654321".
  for (const std::string& callee : callees) telephone += (telephone.empty() ? "" : "|") + callee;

  // As on the live screen: only into a running conference that is not locked.
  ConfRealTimeModel model;
  model.conferenceId = code;
  // The state lookup runs only after every callee parsed, so a typing error sends nothing. A
  // failed lookup returns before any call is placed.
  CliResult state = session.call(model, "look up conference " + code);
  if (!state.ok()) return state;
  if (model.rpConfProperty.blLock) {
    return CliResult::refused("conference " + code + " is locked: nobody can be called in.\nUnlock it first: " +
                              "dialbridge-cli unlock " + code);
  }
  // The lookup model is reused with conferenceId still set. prepare overwrites command, action and
  // userId and clears the lookup's rpresult.
  prepare(model, code, "Command_TORVAN_CallMember", ConfRealTimeModel::kActionCallMember);
  model.telephone = telephone;
  CliResult result = session.call(model, "call into " + code);
  if (!result.ok()) return result;
  Json json = commandJson(inv, code);
  json["telephone"] = telephone;
  json["callees"] = callees;
  session.print(json, "Calling " + std::to_string(callees.size()) + (callees.size() == 1 ? " number" : " numbers") +
                          " into conference " + code + ".");
  return CliResult::done();
}

CliResult runKick(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  const std::string& userId = inv.positionals[1];
  ConfRealTimeModel model;
  prepare(model, code, "Command_TORVAN_KickMember", ConfRealTimeModel::kActionKickMember);
  // prepare set userId to the default first; it is replaced here by the member to remove.
  model.userId = userId;
  CliResult result = session.call(model, "remove member " + userId + " from " + code);
  if (!result.ok()) return result;
  Json json = commandJson(inv, code);
  json["userId"] = userId;
  session.print(json, "Removed member " + userId + " from conference " + code + ".");
  return CliResult::done();
}

CliResult runMemberMode(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  const std::string& userId = inv.positionals[1];
  const std::string action(inv.command->name);  // "talk", "listen" or "nonvote", as sent
  // The model addresses the whole conference when the user id is "default".
  if (userId == ConfRealTimeModel::kDefault) return CliResult::usage("'default' is not a member's userId");
  ConfRealTimeModel model;
  prepare(model, code, "Command_TORVAN_ControlMember", action);
  model.userId = userId;
  CliResult result = session.call(model, "switch member " + userId + " of " + code + " to " + action);
  if (!result.ok()) return result;
  Json json = commandJson(inv, code);
  json["userId"] = userId;
  json["speaking"] = action;
  // at() throws std::out_of_range for any other name, so only talk, listen and nonvote may be
  // routed to this handler.
  static const std::map<std::string, std::string, std::less<>> kDone = {
      {"talk", "may talk"}, {"listen", "listens only"}, {"nonvote", "is a non-voting participant"}};
  session.print(json, "Member " + userId + " of conference " + code + " " + kDone.at(action) + " now.");
  return CliResult::done();
}

CliResult runConferenceSwitch(CliSession& session, const Invocation& inv) {
  struct Switch {
    const char* command;
    const char* action;
    const char* done;
  };
  // Paired commands share one gateway command and differ only by action. For example, unmute sends
  // MuteConference with "nomute", and record and the prompt tone use "start" and "end".
  static const std::map<std::string, Switch, std::less<>> kSwitches = {
      {"lock", {"Command_TORVAN_LockConference", "lock", "is locked"}},
      {"unlock", {"Command_TORVAN_LockConference", "unlock", "is unlocked"}},
      {"mute", {"Command_TORVAN_MuteConference", "mute", "is muted"}},
      {"unmute", {"Command_TORVAN_MuteConference", "nomute", "is unmuted"}},
      {"record", {"Command_TORVAN_RecordConference", "start", "is being recorded"}},
      {"stop-record", {"Command_TORVAN_RecordConference", "end", "is no longer recorded"}},
      {"tone-on", {"Command_TORVAN_PromptSwitch", "start", "has its prompt tone on"}},
      {"tone-off", {"Command_TORVAN_PromptSwitch", "end", "has its prompt tone off"}},
  };
  const std::string& code = inv.positionals[0];
  // find()->second assumes the command name is one of the eight keys; only those commands may
  // dispatch here.
  const Switch& s = kSwitches.find(inv.command->name)->second;
  ConfRealTimeModel model;
  prepare(model, code, s.command, s.action);
  // userId stays the default from prepare, so the switch addresses the whole conference.
  CliResult result = session.call(model, std::string(inv.command->name) + " " + code);
  if (!result.ok()) return result;
  Json json = commandJson(inv, code);
  json["action"] = s.action;
  session.print(json, "Conference " + code + " " + s.done + ".");
  return CliResult::done();
}

CliResult runEnd(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  // Ending uses its own model, not the live screen's ConfRealTimeModel, so prepare does not apply.
  EndConfModel model;
  model.conferenceId = code;
  CliResult result = session.call(model, "end " + code);
  if (!result.ok()) return result;
  session.print(commandJson(inv, code), "Ended conference " + code + ".");
  return CliResult::done();
}

}  // namespace dialbridge::cli
