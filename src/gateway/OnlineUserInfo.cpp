/*
 * Builds conference members from reply objects and orders the member lists. A member is filled key
 * by key through readField, either from a whole JSON object or field by field from a stream.
 * finish then sets intOrder from the join or leave time. orderOnline and orderOffline move
 * chairpersons to the front and sort the rest by time counted from a day turn. The day turn is
 * taken from the conference's start through dayTurnOf. orderOf turns "H:m:s" texts into seconds,
 * and afterTurn shifts them so a call that crosses midnight keeps its order.
 */
#include "gateway/OnlineUserInfo.h"

#include <algorithm>
#include <limits>

#include "gateway/ConferenceTime.h"
#include "gateway/ReplyReader.h"
#include "platform/TextMetrics.h"

namespace dialbridge {

namespace {

enum class Kind { kOnline, kOffline };

// One pass over the member's keys: the reply objects are small and unordered for us.
OnlineUserInfo parse(const Json& object, Kind kind) {
  OnlineUserInfo u;
  // A non-object returns a default member without calling finish, so intOrder stays 0.
  if (!object.is_object()) return u;
  const bool online = kind == Kind::kOnline;
  for (const auto& item : object.get_ref<const Json::object_t&>())
    u.readField(online, item.first, nullptr, &item.second);
  u.finish(online);
  return u;
}

}  // namespace

void OnlineUserInfo::readField(bool online, std::string_view key, std::string* textValue, const Json* value) {
  // When streaming, text() moves the string out, so it may be read only once per key.
  auto text = [&] { return textValue ? std::move(*textValue) : ReplyReader::text(*value).value_or(""); };
  auto number = [&] {
    return textValue ? ReplyReader::intValue(std::string_view(*textValue)) : ReplyReader::intValue(*value);
  };
  // Dispatch on the key's first character; an empty key maps to '\0' and is ignored.
  switch (key.size() ? key[0] : '\0') {
    case 'c':
      if (online && key == "collegeStatus") strCollegeStatus = text();
      break;
    case 'g':
      if (key == "groupNo") strGroupNo = text();
      break;
    case 'j':
      if (key == "joinDateTime") strJoinDateTime = text();
      break;
    case 'l':
      if (!online && key == "leftTime") strLeftTime = text();
      break;
    case 'r':
      if (key == "right") {
        // number() must run before text(): text() moves the streamed string out, and a later
        // number() would read it emptied.
        intRight = number();
        strRight = text();
      }
      break;
    case 's':
      // "status" counts only for present members; for departed ones the key matches neither later
      // branch and is skipped.
      if (online && key == "status") {
        itStatus = number();
      } else if (key == "serialNo") {
        strSerialNo = text();
      } else if (key == "subConfName") {
        strSubConfName = text();
      }
      break;
    case 't':
      if (key == "telephone") strTelephone = text();
      break;
    case 'u':
      if (key == "userID") {
        strUserID = text();
      } else if (key == "userName") {
        strUserName = text();
      }
      break;
    default:
      break;
  }
}

void OnlineUserInfo::finish(bool online) { intOrder = orderOf(online ? strJoinDateTime : strLeftTime); }

namespace {

// Chairpersons, last in the reply first, then the others stably sorted by `before` after
// reversing them, so that among equal times the later reply element comes first.
template <typename Before>
void order(std::vector<OnlineUserInfo>& members, Before before) {
  std::vector<OnlineUserInfo> out;
  out.reserve(members.size());
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    // Chairpersons (intRight 1) are taken in reverse reply order, so the last one in the reply
    // leads.
    if (it->intRight == 1) out.push_back(std::move(*it));
  }
  // Everything from here on is non-chairpersons, also reversed, which is why stable_sort puts the
  // later reply element first among equal times.
  auto firstOther = out.size();
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (it->intRight != 1) out.push_back(std::move(*it));
  }
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(firstOther), out.end(), before);
  members = std::move(out);
}

}  // namespace

OnlineUserInfo OnlineUserInfo::online(const Json& object) { return parse(object, Kind::kOnline); }
OnlineUserInfo OnlineUserInfo::offline(const Json& object) { return parse(object, Kind::kOffline); }

std::int32_t OnlineUserInfo::orderOf(std::string_view time) {
  std::int64_t total = 0;
  int index = 0;
  std::size_t start = 0;
  // Uses <= so an empty text still parses one empty part, and a trailing ":" adds one more part;
  // e.g. "12:30" gives 12×3600 + 30×60 = 45000.
  while (start <= time.size()) {
    std::size_t end = time.find(':', start);
    if (end == std::string_view::npos) end = time.size();
    std::int64_t part = ReplyReader::intValue(time.substr(start, end - start));
    // Parts after the third weigh 1 each, e.g. "0:0:5:7" gives 12.
    std::int64_t weight = index == 0 ? 3600 : index == 1 ? 60 : 1;
    total += part * weight;
    // Bounding the running total at 4000 times the int32 range after each part keeps later
    // additions from overflowing int64.
    total = std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min() * std::int64_t{4000},
                                     std::numeric_limits<std::int32_t>::max() * std::int64_t{4000});
    ++index;
    start = end + 1;
  }
  // Final clamp to int32, so a huge hour part yields INT32_MAX rather than wrapping.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

double OnlineUserInfo::heightOf(const std::string& shownName) {
  double h = TextMetrics::shared().heightForText(shownName, 17.0, 147.0, TextMetrics::Wrap::Words);
  // The floor of 21 matches the struct's default height.
  return std::max(h, 21.0);
}

namespace {

constexpr std::int64_t kDay = 24 * 3600;

}  // namespace

std::int64_t OnlineUserInfo::afterTurn(std::int32_t order, std::int32_t dayTurn) {
  // Times outside one day keep their raw value: a negative one sorts before every shifted time and
  // one of 86400 or more after, since shifted times lie in [0, 86400).
  if (order < 0 || order >= kDay) return order;
  // With dayTurn 82800 (23:00), 01:00 (3600) gives 7200 and 23:03:20 (83000) gives 200, so the
  // earlier joiner comes first.
  return (std::int64_t{order} - dayTurn + kDay) % kDay;
}

void OnlineUserInfo::orderOnline(std::vector<OnlineUserInfo>& members, std::int32_t dayTurn) {
  order(members, [dayTurn](const OnlineUserInfo& a, const OnlineUserInfo& b) {
    // Ascending: earliest join after the turn first.
    return afterTurn(a.intOrder, dayTurn) < afterTurn(b.intOrder, dayTurn);
  });
}

void OnlineUserInfo::orderOffline(std::vector<OnlineUserInfo>& members, std::int32_t dayTurn) {
  order(members, [dayTurn](const OnlineUserInfo& a, const OnlineUserInfo& b) {
    // Descending: latest leave after the turn first.
    return afterTurn(a.intOrder, dayTurn) > afterTurn(b.intOrder, dayTurn);
  });
}

std::int32_t OnlineUserInfo::dayTurnOf(std::string_view createTime) {
  // Shanghai wall-clock time, as the members' times: the time of day is the text's own.
  if (!ConferenceTime::fromShanghai(createTime)) return 0;
  // Characters 11 to 18 of "yyyy-MM-dd HH:mm:ss" are the "HH:mm:ss" part.
  const std::int64_t start = orderOf(createTime.substr(11, 8));
  // An hour's grace: a member the gateway stamps a little before the conference's start
  // still comes first.
  return static_cast<std::int32_t>((start - 3600 + kDay) % kDay);
}

}  // namespace dialbridge
