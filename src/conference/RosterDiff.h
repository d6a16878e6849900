#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/OnlineUserInfo.h"

namespace dialbridge {

class ConfRealTimeModel;

// One poll's members of a conference, in the order the live screen shows them:
// chairpersons first, then present members by joining time, earliest first, and departed
// members by leaving time, latest first.
struct Roster {
  std::vector<OnlineUserInfo> present;   // in the call (rpOnlineUsers)
  std::vector<OnlineUserInfo> departed;  // left the call (rpOfflineUsers)
  // When the conference began ("createTime"); none when the reply does not say. A gateway
  // that restarts a conference gives it a new start, and may give its ids to other people.
  std::optional<double> started{};

  // The lists of the model's last successful state reply (already in order).
  static Roster of(const ConfRealTimeModel& model);
  // Members given in reply order, put in the live screen's order.
  static Roster ordered(std::vector<OnlineUserInfo> presentInReplyOrder,
                        std::vector<OnlineUserInfo> departedInReplyOrder);
};

// A poll's roster kept by several readers (the ledger, the announcements) without a copy each.
using SharedRoster = std::shared_ptr<const Roster>;

// What happened to one member between two polls.
struct RosterChange {
  enum class Kind { kJoined, kRejoined, kLeft, kRenamed };

  Kind kind = Kind::kJoined;
  // As the later poll shows it; for kLeft its entry in the later poll's departed list when
  // it has one, else as the earlier poll showed it.
  OnlineUserInfo member;
  std::string previousName;  // kRenamed: the name in the earlier poll
  // kRejoined of a member in both polls (left and came back between them): the earlier poll's
  // entry, and the later poll's departed entry of the stay that ended, when it lists one.
  std::optional<OnlineUserInfo> earlier;
  std::optional<OnlineUserInfo> ended;

  // "join", "rejoin", "leave", "rename".
  static const char* name(Kind kind);
};

// The roster diff between two polls of one conference, keyed by member (keyOf, or the key given).
// Use: keep the last Roster; when a poll succeeds, act on between(last, now), then keep now.
// Against an empty Roster (the first poll) everyone present has joined.
//   leave   present before, not now
//   join    present now, not before, and not among the earlier poll's departed
//   rejoin  present now and among the earlier poll's departed; or present in both polls
//           with another joining time (left and came back between the polls)
//   rename  present in both polls under another name (after the member's rejoin, if any)
// Departures come first, in the earlier poll's order; then arrivals and renames in the
// later poll's order. A key seen twice in one list counts once, at its first place.
class RosterDiff {
 public:
  using KeyOf = std::string (*)(const OnlineUserInfo&);
  static std::vector<RosterChange> between(const Roster& before, const Roster& after, KeyOf key = &keyOf);

  // The member's key: its userID, or "tel:" and its telephone when it has no userID.
  static std::string keyOf(const OnlineUserInfo& member);
  // keyOf and the telephone: one person's key where the gateway may give an id to another.
  static std::string personKeyOf(const OnlineUserInfo& member);
};

}  // namespace dialbridge
