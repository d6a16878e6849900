/*
 * Turns the gateway's member, conference and switch records into the JSON objects and text lines
 * the command line prints. Every time goes through ConferenceTime: the gateway's Shanghai-zone
 * strings are placed as instants and shown in the machine's zone. A time that cannot be placed is
 * passed on exactly as the gateway wrote it. member() switches on its present flag: a present
 * member gets "speaking", a departed one gets "left".
 */
#include "CliRecords.h"

#include "gateway/ConfProperty.h"
#include "gateway/ConferenceTime.h"
#include "gateway/MConfModel.h"
#include "gateway/OnlineUserInfo.h"
#include "gateway/ReplyReader.h"

namespace dialbridge::cli {

// Only 1 and 2 are named. Every other value, e.g. 0 or 3, reads as "nonvote".
std::string CliRecords::speaking(int status) {
  if (status == 1) return "listen";
  if (status == 2) return "talk";
  return "nonvote";
}

Json CliRecords::memberTimeJson(const std::string& timeOfDay, double now) {
  // An empty time, such as a member who has not left, becomes JSON null rather than an empty
  // string.
  if (timeOfDay.empty()) return nullptr;
  auto instant = ConferenceTime::memberInstant(timeOfDay, now);
  return instant ? Json(ConferenceTime::toIso8601(*instant)) : Json(timeOfDay);
}

std::string CliRecords::memberTimeText(const std::string& timeOfDay, double now) {
  // Unlike the JSON form there is no null case here; a time that memberInstant cannot place comes
  // back unchanged.
  auto instant = ConferenceTime::memberInstant(timeOfDay, now);
  return instant ? ConferenceTime::toLocalTimeOfDay(*instant) : timeOfDay;
}

Json CliRecords::conferenceTimeJson(const std::string& text) {
  if (text.empty()) return nullptr;
  auto instant = ConferenceTime::fromShanghai(text);
  return instant ? Json(ConferenceTime::toIso8601(*instant)) : Json(text);
}

std::string CliRecords::conferenceTimeText(const std::string& text) {
  auto instant = ConferenceTime::fromShanghai(text);
  return instant ? ConferenceTime::toLocal(*instant) : text;
}

// "joined" is always set, and is null when empty. "speaking" and "left" exclude each other by
// present, so a present member's object has no "left" key at all.
Json CliRecords::member(const OnlineUserInfo& m, bool present, double now) {
  Json out = Json::object();
  out["userId"] = m.strUserID;
  out["name"] = m.strUserName;
  out["telephone"] = m.strTelephone;
  // Only a right of exactly 1 counts as chairperson.
  out["chairperson"] = m.intRight == 1;
  if (present) out["speaking"] = speaking(m.itStatus);
  out["joined"] = memberTimeJson(m.strJoinDateTime, now);
  if (!present) out["left"] = memberTimeJson(m.strLeftTime, now);
  return out;
}

Json CliRecords::conference(const MConfModel& c) {
  Json out = Json::object();
  out["code"] = c.strConferenceId;
  out["type"] = c.type;
  out["start"] = conferenceTimeJson(c.strStartTime);
  out["end"] = conferenceTimeJson(c.strEndTime);
  // The part count and record flag arrive as strings and are parsed by ReplyReader, so JSON gets a
  // number and a boolean.
  out["members"] = ReplyReader::intValue(std::string_view(c.strPartCount));
  out["record"] = ReplyReader::boolValue(std::string_view(c.strHaveRecord));
  out["welcome"] = c.strSalutatory;
  out["passwords"] = {{"chairperson", c.strEmceePwd}, {"participant", c.strGeneralPwd}, {"listenOnly", c.strNovotePwd}};
  return out;
}

Json CliRecords::switches(const ConfProperty& p) {
  Json out = Json::object();
  out["started"] = conferenceTimeJson(p.strCreateTime);
  out["locked"] = p.blLock;
  out["muted"] = p.blMute;
  out["recording"] = p.blRecord;
  // The prompt-tone state is read from blCount.
  out["promptTone"] = p.blCount;
  return out;
}

}  // namespace dialbridge::cli
