#include "conference/RosterDiff.h"

#include <unordered_map>
#include <utility>

#include "gateway/ConfRealTimeModel.h"

namespace dialbridge {

namespace {

using Index = std::unordered_map<std::string, const OnlineUserInfo*>;

Index indexOf(const std::vector<OnlineUserInfo>& members) {
  Index index;
  index.reserve(members.size());
  for (const OnlineUserInfo& member : members) index.emplace(RosterDiff::keyOf(member), &member);
  return index;
}

const OnlineUserInfo* find(const Index& index, const std::string& key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

Roster Roster::of(const ConfRealTimeModel& model) { return Roster{model.rpOnlineUsers, model.rpOfflineUsers}; }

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

std::vector<RosterChange> RosterDiff::between(const Roster& before, const Roster& after) {
  const Index wasPresent = indexOf(before.present);
  const Index wasDeparted = indexOf(before.departed);
  const Index isPresent = indexOf(after.present);
  const Index isDeparted = indexOf(after.departed);

  std::vector<RosterChange> changes;
  for (const OnlineUserInfo& member : before.present) {
    const std::string key = keyOf(member);
    if (find(wasPresent, key) != &member || find(isPresent, key)) continue;
    const OnlineUserInfo* gone = find(isDeparted, key);
    changes.push_back({RosterChange::Kind::kLeft, gone ? *gone : member, {}});
  }
  for (const OnlineUserInfo& member : after.present) {
    const std::string key = keyOf(member);
    if (find(isPresent, key) != &member) continue;
    const OnlineUserInfo* earlier = find(wasPresent, key);
    if (!earlier) {
      bool back = find(wasDeparted, key) != nullptr;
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
