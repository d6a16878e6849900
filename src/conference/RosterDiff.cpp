/*
 * Builds each poll's Roster and diffs two of them. between() indexes the four lists (present and
 * departed, before and after) by key in a flat open-addressed Index. It then walks the earlier
 * present list for departures, and the later present list for arrivals, rejoins and renames. Each
 * Index refers to the list it was built from and must not outlive it.
 */
#include "conference/RosterDiff.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

#include "gateway/ConfRealTimeModel.h"
#include "gateway/ConferenceTime.h"

namespace dialbridge {

namespace {

// One list's members by key, each key worked out once; the first of a key seen twice wins.
// Open addressing in two flat arrays: a poll diffs thousands of members, and a node per
// member would be most of the work.
class Index {
 public:
  Index(const std::vector<OnlineUserInfo>& members, RosterDiff::KeyOf key) : members_(members) {
    keys.reserve(members.size());
    hashes_.reserve(members.size());
    for (const OnlineUserInfo& member : members) {
      keys.push_back(key(member));
      hashes_.push_back(std::hash<std::string_view>{}(keys.back()));
    }
    // The table is a power of two, at least twice the member count and at least 8. For example, 5
    // members give max(8, 10), rounded up to 16 slots with mask 15. It is at most half full, so
    // every probe reaches an empty slot.
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(8, 2 * members.size()));
    mask_ = size - 1;
    slots_.assign(size, 0);
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      std::size_t slot = hashes_[i] & mask_;
      while (slots_[slot] != 0 && !same(slots_[slot] - 1, hashes_[i], keys[i])) slot = (slot + 1) & mask_;
      // Probing stops at an empty slot or at the same key. A same key leaves the slot as it is, so
      // the first member with that key stays.
      if (slots_[slot] == 0) slots_[slot] = i + 1;
    }
  }

  const OnlineUserInfo* find(std::string_view key) const {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    // Probing runs linearly from the hash's slot until an empty one, and the hash is compared
    // before the string.
    for (std::size_t slot = hash & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_)
      if (same(slots_[slot] - 1, hash, key)) return &members_[slots_[slot] - 1];
    return nullptr;
  }

  // keys[i] is member i's key, read by between() so that no key is worked out twice.
  std::vector<std::string> keys;  // in list order

 private:
  bool same(std::uint32_t i, std::size_t hash, std::string_view key) const {
    return hashes_[i] == hash && keys[i] == key;
  }

  const std::vector<OnlineUserInfo>& members_;
  std::vector<std::size_t> hashes_;
  std::vector<std::uint32_t> slots_;  // place in the list + 1; 0: empty
  std::size_t mask_ = 0;
};

}  // namespace

Roster Roster::of(const ConfRealTimeModel& model) {
  return Roster{model.rpOnlineUsers, model.rpOfflineUsers,
                ConferenceTime::fromShanghai(model.rpConfProperty.strCreateTime)};
}

Roster Roster::ordered(std::vector<OnlineUserInfo> present, std::vector<OnlineUserInfo> departed) {
  OnlineUserInfo::orderOnline(present);
  OnlineUserInfo::orderOffline(departed);
  // started is left empty.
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
  // This is reached only for a value outside the four kinds.
  return "";
}

std::string RosterDiff::keyOf(const OnlineUserInfo& member) {
  if (!member.strUserID.empty()) return member.strUserID;
  return "tel:" + member.strTelephone;
}

std::string RosterDiff::personKeyOf(const OnlineUserInfo& member) {
  // Example: id "u7" and telephone "555" give "u7\ntel:555"; with no id the result is the same as
  // keyOf.
  return member.strUserID.empty() ? keyOf(member) : member.strUserID + "\ntel:" + member.strTelephone;
}

std::vector<RosterChange> RosterDiff::between(const Roster& before, const Roster& after, KeyOf key) {
  const Index wasPresent(before.present, key);
  const Index wasDeparted(before.departed, key);
  const Index isPresent(after.present, key);
  const Index isDeparted(after.departed, key);

  std::vector<RosterChange> changes;
  auto add = [&](RosterChange::Kind kind, const OnlineUserInfo& member) -> RosterChange& {
    RosterChange& change = changes.emplace_back();
    change.kind = kind;
    change.member = member;
    return change;
  };
  for (std::size_t i = 0; i < before.present.size(); ++i) {
    const OnlineUserInfo& member = before.present[i];
    const std::string_view memberKey = wasPresent.keys[i];
    // When find returns another address, this member is a later duplicate, and the key counts only
    // at its first place. Members still present are not a departure.
    if (wasPresent.find(memberKey) != &member || isPresent.find(memberKey)) continue;
    const OnlineUserInfo* gone = isDeparted.find(memberKey);
    add(RosterChange::Kind::kLeft, gone ? *gone : member);
  }
  for (std::size_t i = 0; i < after.present.size(); ++i) {
    const OnlineUserInfo& member = after.present[i];
    const std::string_view memberKey = isPresent.keys[i];
    if (isPresent.find(memberKey) != &member) continue;
    const OnlineUserInfo* earlier = wasPresent.find(memberKey);
    if (!earlier) {
      const bool back = wasDeparted.find(memberKey) != nullptr;
      add(back ? RosterChange::Kind::kRejoined : RosterChange::Kind::kJoined, member);
      continue;
    }
    // Both checks can fire for one member, with the rejoin added before the rename.
    if (earlier->strJoinDateTime != member.strJoinDateTime) {
      RosterChange& change = add(RosterChange::Kind::kRejoined, member);
      change.earlier = *earlier;
      if (const OnlineUserInfo* ended = isDeparted.find(memberKey)) change.ended = *ended;
    }
    if (earlier->strUserName != member.strUserName) {
      add(RosterChange::Kind::kRenamed, member).previousName = earlier->strUserName;
    }
  }
  return changes;
}

}  // namespace dialbridge
