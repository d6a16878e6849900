#include "conference/RosterDiff.h"

#include <unordered_map>
#include <utility>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/ConferenceTime.h"

namespace dialbridge {

namespace {

using Index = std::unordered_map<std::string, const OnlineUserInfo*>;

Index indexOf(const std::vector<OnlineUserInfo>& members, RosterDiff::KeyOf key) {
  Index index;
  index.reserve(members.size());
  for (const OnlineUserInfo& member : members) index.emplace(key(member), &member);
  return index;
}

const OnlineUserInfo* find(const Index& index, const std::string& key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

Roster Roster::of(const ConfRealTimeModel& model) {
  return Roster{model.rpOnlineUsers, model.rpOfflineUsers,
                ConferenceTime::fromShanghai(model.rpConfProperty.strCreateTime)};
}

Roster Roster::ordered(std::vector<OnlineUserInfo> present, std::vector<OnlineUserInfo> departed) {
  OnlineUserInfo::orderOnline(present);
  OnlineUserInfo::orderOffline(departed);
  return Roster{std::move(present), std::move(departed)};
}

const char* RosterChange::name(Kind kind) {
  switch (kind) {
    case Kind::kJoined:
      return "join";
    case Kind::kRejoined:
      return "rejoin";
    case Kind::kLeft:
      return "leave";
    case Kind::kRenamed:
      return "rename";
  }
  return "";
}

std::string RosterDiff::keyOf(const OnlineUserInfo& member) {
  if (!member.strUserID.empty()) return member.strUserID;
  return "tel:" + member.strTelephone;
}

std::string RosterDiff::personKeyOf(const OnlineUserInfo& member) {
  return member.strUserID.empty() ? keyOf(member) : member.strUserID + "\ntel:" + member.strTelephone;
}

std::vector<RosterChange> RosterDiff::between(const Roster& before, const Roster& after, KeyOf key) {
  const Index wasPresent = indexOf(before.present, key);
  const Index wasDeparted = indexOf(before.departed, key);
  const Index isPresent = indexOf(after.present, key);
  const Index isDeparted = indexOf(after.departed, key);

  std::vector<RosterChange> changes;
  for (const OnlineUserInfo& member : before.present) {
    const std::string memberKey = key(member);
    if (find(wasPresent, memberKey) != &member || find(isPresent, memberKey)) continue;
    const OnlineUserInfo* gone = find(isDeparted, memberKey);
    changes.push_back({RosterChange::Kind::kLeft, gone ? *gone : member, {}});
  }
  for (const OnlineUserInfo& member : after.present) {
    const std::string memberKey = key(member);
    if (find(isPresent, memberKey) != &member) continue;
    const OnlineUserInfo* earlier = find(wasPresent, memberKey);
    if (!earlier) {
      bool back = find(wasDeparted, memberKey) != nullptr;
      changes.push_back({back ? RosterChange::Kind::kRejoined : RosterChange::Kind::kJoined, member, {}});
      continue;
    }
    if (earlier->strJoinDateTime != member.strJoinDateTime) {
      changes.push_back({RosterChange::Kind::kRejoined, member, {}});
    }
    if (earlier->strUserName != member.strUserName) {
      changes.push_back({RosterChange::Kind::kRenamed, member, earlier->strUserName});
    }
  }
  return changes;
}

}  // namespace dialbridge
