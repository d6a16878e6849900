/*
 * Simulates the conference gateway in memory: accounts, conferences, phone lines, pending
 * call-ins, announced dial-ins, verification codes, sent mail and texts, all guarded by one mutex.
 * Most public methods take the lock, call advance() so that every timed change up to now() has
 * happened, then validate their input and act, returning a ServiceResult that carries a result
 * code on failure. A conference moves from Booked to Running to Ended. Members arrive through due
 * pending joins from callMembers, through dial-in lines matched to an announceEntry, or through
 * answered call-backs, and they all enter through admit and leave through removeMember. The
 * contact lookups, latestAuthCode and the snapshot accessors at the end do not call advance().
 */
#include "ConferenceService.h"

#include <algorithm>
#include <chrono>
#include <regex>

#include "ShanghaiTime.h"
#include "app/ServiceConstants.h"
#include "platform/Log.h"
#include "platform/Uuid.h"

namespace dialbridge::sim {

namespace {

constexpr double kAnnouncementLifetime = 600;  // an announced entry waits this long for the dial-in
constexpr double kRingTimeout = 60;            // an unanswered call-back gives up
constexpr double kForgetDisconnected = 10;     // an ended call stays visible this long
constexpr double kCodeLifetime = 600;          // a verification code is valid this long
constexpr int kCodeAttempts = 5;               // wrong codes before a verification is void
// A request that would grow one of these tables past its cap fails with kTooMany; kMaxOutbox and
// kMaxLogLines instead drop the oldest entry once exceeded.
constexpr size_t kMaxVerifications = 1000;
constexpr size_t kMaxAnnouncements = 1000;
constexpr size_t kMaxLines = 1000;
constexpr size_t kMaxCallees = 50;
constexpr size_t kMaxReceivers = 50;
// An address longer than this fails as a malformed e-mail, not as kTooMany.
constexpr size_t kMaxAddressLength = 254;
constexpr size_t kMaxBookings = 100;  // not yet ended, per account
constexpr size_t kMaxConferences = 2000;
constexpr size_t kMaxSalutatory = 2000;     // bytes
constexpr double kForgetEnded = 24 * 3600;  // an ended conference is known this long
constexpr size_t kMaxOutbox = 200;
constexpr size_t kMaxLogLines = 200;
constexpr int kMaxChurnSteps = 5;  // comings and goings replayed after a quiet spell

// Strips spaces, tabs, CR and LF from both ends; an all-whitespace or empty text gives an empty
// string.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives one empty piece, so
// callers see every gap between separators.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const auto pos = text.find(separator, start);
    parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

// The start of a text quoted back in a reply's "desc".
// The start of a text on one line (line breaks become spaces), cut between characters.
std::string oneLineExcerpt(const std::string& text) {
  // kMax counts bytes already copied, not characters.
  constexpr std::size_t kMax = 60;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Cuts only before a byte that starts a UTF-8 character (not 10xxxxxx), so a multibyte
    // character that straddles byte 60 is finished before "..." is appended.
    if (out.size() >= kMax && (c & 0xC0) != 0x80) return out + "...";
    out += c == '\n' || c == '\r' || c == '\t' ? ' ' : text[i];
  }
  return out;
}

// Cuts at byte 40 with no regard to character boundaries; texts of 40 bytes or fewer come back
// whole.
std::string excerpt(const std::string& text) { return text.size() <= 40 ? text : text.substr(0, 40) + "..."; }

// The literal text "(null)" counts as no value, the same as an empty string.
bool isAbsent(const std::string& value) { return value.empty() || value == "(null)"; }

// Only the chairperson role gets right 1; every other role, including an empty one, gets 0.
int rightOfRole(const std::string& role) { return role == kRoleChairperson ? 1 : 0; }
// Listen-only members start listening; every other role starts talking.
int statusOfRole(const std::string& role) { return role == kRoleListenOnly ? kStatusListen : kStatusTalk; }

}  // namespace

// Keeps digits and one leading '+', drops spaces, dashes and parentheses, and rejects anything
// else: " (010) 123-4567 " becomes "0101234567", while "12a45" is rejected.
std::optional<std::string> normalizePhone(const std::string& text) {
  std::string out;
  const std::string value = trim(text);
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c >= '0' && c <= '9') {
      out += c;
    } else if (c == '+' && out.empty() && i == 0) {
      out += c;
    } else if (c != ' ' && c != '-' && c != '(' && c != ')') {
      return std::nullopt;
    }
  }
  // The length bound counts digits only: "+12345" has 5 and passes, "1234" has 4 and fails, and an
  // empty result has 0 and fails.
  const size_t count = out.size() - (out.starts_with('+') ? 1 : 0);
  if (count < 5 || count > 20) return std::nullopt;
  return out;
}

// An empty access number in the options falls back to the service default, and a seed of 0 asks
// std::random_device for one, so only a nonzero seed makes codes, passwords and churn repeatable.
ConferenceService::ConferenceService(ServiceOptions options)
    : options_(std::move(options)),
      accessNumber_(options_.accessNumber.empty() ? service::kDefaultAccessNumber : options_.accessNumber),
      random_(options_.seed != 0 ? options_.seed : std::random_device{}()) {
  // Demo data loads before the large conference, so the large conference sees the demo accounts
  // and conferences already in place.
  if (options_.demoData) loadDemoData();
  if (options_.largeConference.members > 0) loadLargeConference();
}

// Seconds since the epoch as a double; an injected clock replaces the system clock, which lets
// tests move time and thereby drive advance().
double ConferenceService::now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// While quiet_ is set nothing is kept or forwarded. Otherwise the line joins a ring of the last
// kMaxLogLines entries and goes to the injected sink, or to the debug log when none is set.
void ConferenceService::log(const std::string& line) {
  if (quiet_) return;
  logLines_.push_back(line);
  if (logLines_.size() > kMaxLogLines) logLines_.pop_front();
  if (options_.log) {
    options_.log(line);
  } else {
    Log::debug("gateway: " + line);
  }
}

// Each character is drawn on its own from 0 to 9, so leading zeros occur and the length is always
// count.
std::string ConferenceService::digits(int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + digit(random_));
  return out;
}

// Draws six digits until one is not in avoid; book uses this to make a conference's three
// passwords differ from each other.
std::string ConferenceService::freshPassword(const std::vector<std::string>& avoid) {
  while (true) {
    std::string candidate = digits(6);
    if (std::find(avoid.begin(), avoid.end(), candidate) == avoid.end()) return candidate;
  }
}

// Steps past any number already used as a conference id, so ids loaded from demo data are never
// handed out again.
std::string ConferenceService::freshConferenceId() {
  while (conferences_.count(std::to_string(nextConferenceNumber_))) ++nextConferenceNumber_;
  return std::to_string(nextConferenceNumber_++);
}

ConferenceService::Conference* ConferenceService::find(const std::string& conferenceId) {
  auto it = conferences_.find(conferenceId);
  return it == conferences_.end() ? nullptr : &it->second;
}

const ConferenceService::Conference* ConferenceService::find(const std::string& conferenceId) const {
  auto it = conferences_.find(conferenceId);
  return it == conferences_.end() ? nullptr : &it->second;
}

// Sets out whenever the conference exists, even when it then reports kNotInProgress; callers read
// out only after ok().
ServiceResult ConferenceService::runningConference(const std::string& conferenceId, Conference*& out) {
  out = find(conferenceId);
  if (!out) return ServiceResult::fail(result::kUnknownConference, "unknown conference");
  if (out->phase != Phase::Running) return ServiceResult::fail(result::kNotInProgress, "conference not in progress");
  return {};
}

// The emcee password is checked first, so if two passwords were equal the higher role wins. An
// empty password never matches, even a conference whose password is empty.
std::string ConferenceService::roleOf(const Conference& conference, const std::string& password) const {
  if (password.empty()) return {};
  if (password == conference.emceePassword) return kRoleChairperson;
  if (password == conference.generalPassword) return kRoleParticipant;
  if (password == conference.listenPassword) return kRoleListenOnly;
  return {};
}

// Looks for the number in the conference's own contacts, then in its owner's account contacts, and
// falls back to the telephone itself as the name.
std::string ConferenceService::nameFor(const Conference& conference, const std::string& telephone) const {
  auto matches = [&](const Contact& c) {
    for (const std::string* number : {&c.telephone, &c.phone1, &c.phone2}) {
      if (number->empty()) continue;
      // Contact numbers are normalized before comparing, and a number that does not normalize is
      // compared as written.
      if (normalizePhone(*number).value_or(*number) == telephone) return true;
    }
    return false;
  };
  for (const Contact& c : conference.contacts)
    if (matches(c)) return c.userName;
  if (auto owner = accounts_.find(conference.owner); owner != accounts_.end())
    for (const Contact& c : owner->second.contacts)
      if (matches(c)) return c.userName;
  return telephone;
}

// --- Timed changes ---

void ConferenceService::startConference(Conference& conference, double at) {
  // Recording starts as booked, and the first churn comes one churn interval after the start time
  // given.
  conference.phase = Phase::Running;
  conference.created = at;
  conference.record = conference.haveRecord;
  conference.nextChurn = at + options_.churnInterval;
  log("conference " + conference.id + " started");
}

void ConferenceService::finishConference(Conference& conference, double at) {
  while (!conference.online.empty()) removeMember(conference, conference.online.size() - 1, at);
  conference.phase = Phase::Ended;
  conference.ended = at;
  conference.lock = conference.mute = conference.record = false;
  // Call-ins still waiting and announced dial-ins for this conference are dropped so they cannot
  // admit anyone after the end.
  std::erase_if(pendingJoins_, [&](const PendingJoin& p) { return p.conferenceId == conference.id; });
  std::erase_if(announcements_, [&](const auto& entry) { return entry.second.conferenceId == conference.id; });
  // This catches lines still Dialing into or ringing for the conference; connected members' lines
  // were already disconnected by removeMember.
  for (auto& [phone, line] : lines_) {
    if (line.conferenceId == conference.id && line.state != LineState::Disconnected) {
      line.state = LineState::Disconnected;
      line.due = at + kForgetDisconnected;
    }
  }
  log("conference " + conference.id + " ended");
}

void ConferenceService::admit(Conference& conference, const std::string& name, const std::string& telephone, int right,
                              int status, double at) {
  // A telephone already online is not admitted twice. An empty telephone skips this check, so
  // several members without numbers can be online together.
  if (!telephone.empty() && std::any_of(conference.online.begin(), conference.online.end(),
                                        [&](const Member& m) { return m.telephone == telephone; }))
    return;
  Member member;
  // A returning caller gets the userId of their most recent offline record, which is removed so
  // the member is not listed online and offline at once.
  auto previous = std::find_if(conference.offline.begin(), conference.offline.end(),
                               [&](const Member& m) { return !telephone.empty() && m.telephone == telephone; });
  if (previous != conference.offline.end()) {
    member.userId = previous->userId;
    conference.offline.erase(previous);
  } else {
    member.userId = "U" + std::to_string(nextMemberId_++);
  }
  member.name = name;
  member.telephone = telephone;
  member.right = right;
  member.status = status;
  member.joined = at;
  member.serialNo = nextSerialNo_++;
  // Under a conference-wide mute a new talker who is not a chairperson enters listening, and is
  // recorded so that unmuting gives back their voice.
  if (conference.mute && right != 1 && status == kStatusTalk) {
    member.status = kStatusListen;
    conference.mutedByConference.insert(member.userId);
  }
  // The stay stays open (left 0) until removeMember closes it; past maxStays the oldest stay is
  // dropped.
  conference.stays.push_back({member.userId, name, telephone, at, 0});
  if (conference.stays.size() > conference.maxStays) conference.stays.pop_front();
  conference.online.push_back(std::move(member));
  log(name + " (" + telephone + ") joined conference " + conference.id);
}

void ConferenceService::removeMember(Conference& conference, size_t index, double at) {
  // The member is moved out before erasing, so the record survives to be timestamped and kept
  // offline.
  Member member = std::move(conference.online[index]);
  conference.online.erase(conference.online.begin() + static_cast<std::ptrdiff_t>(index));
  conference.mutedByConference.erase(member.userId);
  member.left = at;
  // Searching from the newest stay closes this visit, not an earlier stay of the same userId.
  for (auto stay = conference.stays.rbegin(); stay != conference.stays.rend(); ++stay) {
    if (stay->userId == member.userId && stay->left == 0) {
      stay->left = at;
      break;
    }
  }
  // The caller's line is hung up only if it is connected to this conference; a line that has since
  // dialled elsewhere is left alone.
  if (auto line = lines_.find(member.telephone); line != lines_.end() && line->second.conferenceId == conference.id &&
                                                 line->second.state == LineState::Connected) {
    line->second.state = LineState::Disconnected;
    line->second.due = at + kForgetDisconnected;
  }
  log(member.name + " (" + member.telephone + ") left conference " + conference.id);
  // The offline list is newest-first, so past maxOffline the oldest departure falls off the back.
  conference.offline.push_front(std::move(member));
  if (conference.offline.size() > conference.maxOffline) conference.offline.pop_back();
}

// Applies every change due by now in a fixed order: conferences start and end, long-ended ones are
// forgotten, due call-ins are put through, lines change state, churn is replayed, and stale
// announcements and codes expire. Each public method calls this under the lock before acting.
void ConferenceService::advance() {
  const double t = now();

  for (auto& [id, conference] : conferences_) {
    // Changes are stamped with their scheduled times, not t: a conference booked from 100 to 200
    // and first seen at t = 500 starts at 100 and ends at 200 within one call.
    if (conference.phase == Phase::Booked && conference.start <= t) startConference(conference, conference.start);
    // Type 2 conferences, and any with no end time, never end on their own, only through
    // endConference.
    if (conference.phase == Phase::Running && conference.type != 2 && conference.end > 0 && conference.end <= t)
      finishConference(conference, conference.end);
  }

  // An ended conference stays findable for kForgetEnded (a day) and is then erased entirely, after
  // which its id reads as unknown.
  std::erase_if(conferences_, [&](const auto& entry) {
    return entry.second.phase == Phase::Ended && entry.second.ended + kForgetEnded <= t;
  });

  if (!pendingJoins_.empty()) {
    std::vector<PendingJoin> due;
    std::vector<PendingJoin> later;
    // Due joins leave the queue whether or not they succeed, so a join into a locked or finished
    // conference is dropped, not retried.
    for (auto& p : pendingJoins_) (p.due <= t ? due : later).push_back(std::move(p));
    pendingJoins_ = std::move(later);
    // Admitting in due order keeps serial numbers and join times in the order callers would have
    // picked up; stable_sort keeps the request order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    for (const PendingJoin& p : due) {
      Conference* conference = find(p.conferenceId);
      if (!conference || conference->phase != Phase::Running) continue;
      if (conference->lock) {
        log("call to " + p.telephone + " not put through: conference " + p.conferenceId + " is locked");
        continue;
      }
      // The member joins at the scheduled due time, which can be earlier than t.
      admit(*conference, p.name, p.telephone, p.right, p.status, p.due);
    }
  }

  for (auto it = lines_.begin(); it != lines_.end();) {
    const std::string& phone = it->first;
    Line& line = it->second;
    // Dialing lines connect after dialConnectDelay. A line that dialled anything but the access
    // number, or no announced entry, simply stays Connected with no conference.
    if (line.state == LineState::Dialing && line.due <= t) {
      line.state = LineState::Connected;
      if (!line.conferenceId.empty()) {
        Conference* conference = find(line.conferenceId);
        if (!conference || conference->phase != Phase::Running) {
          log(phone + " waits on the access number: conference " + line.conferenceId + " is not in progress");
          // The caller stays connected to the access number with no conference, rather than being
          // hung up.
          line.conferenceId.clear();
        } else if (conference->lock) {
          log(phone + " refused: conference " + line.conferenceId + " is locked");
          line.state = LineState::Disconnected;
          line.due = t + kForgetDisconnected;
        } else {
          // The role comes from the announcement consumed in phoneDialled, so the announced
          // password decides right and talking status.
          admit(*conference, nameFor(*conference, phone), phone, rightOfRole(line.role), statusOfRole(line.role),
                line.due);
        }
      }
    } else if (line.state == LineState::Incoming && line.due <= t) {
      // An Incoming line is a ringing call-back; past kRingTimeout unanswered it drops.
      log("call-back to " + phone + " not answered");
      line.state = LineState::Disconnected;
      line.due = t + kForgetDisconnected;
    } else if (line.state == LineState::Disconnected && line.due <= t) {
      // Disconnected lines linger kForgetDisconnected so phoneCall can still report the hang-up,
      // then are erased; continue skips the increment because erase already advanced the iterator.
      it = lines_.erase(it);
      continue;
    }
    ++it;
  }

  for (auto& [id, conference] : conferences_) {
    // Only lively running conferences churn; a crowd conference uses the large-conference
    // interval, the others the general churn interval, and a non-positive interval turns churn
    // off.
    if (!conference.lively || conference.phase != Phase::Running) continue;
    const double interval = conference.crowd ? options_.largeConference.interval : options_.churnInterval;
    if (interval <= 0) continue;
    // At most kMaxChurnSteps steps are replayed per call: with interval 30, nextChurn 100 and t
    // 400, steps run at 100, 130, 160, 190 and 220, and nextChurn then jumps to 430 instead of
    // replaying the rest.
    for (int step = 0; step < kMaxChurnSteps && conference.nextChurn <= t; ++step) {
      if (conference.crowd) {
        runCrowdChurn(conference, conference.nextChurn);
      } else {
        runChurn(conference, conference.nextChurn);
      }
      conference.nextChurn += interval;
    }
    if (conference.nextChurn <= t) conference.nextChurn = t + interval;
  }

  std::erase_if(announcements_, [&](const auto& entry) { return entry.second.expires <= t; });
  for (auto it = verifications_.begin(); it != verifications_.end();) {
    if (it->second.expires <= t) {
      // The per-telephone pointer is removed only if it still names this expiring code, so a newer
      // code for the same telephone keeps its entry.
      if (auto latest = latestCodes_.find(it->second.telephone);
          latest != latestCodes_.end() && latest->second == it->first)
        latestCodes_.erase(latest);
      it = verifications_.erase(it);
    } else {
      ++it;
    }
  }
}

// --- Identities and entry ---

std::vector<Credential> ConferenceService::credentials(const std::string& loginId) const {
  // The login id is looked up both as an account and as a conference id; an account's password
  // comes first, then the conference's three passwords with their roles.
  std::lock_guard lock(mutex_);
  std::vector<Credential> out;
  if (auto account = accounts_.find(loginId); account != accounts_.end())
    out.push_back({account->second.password, kLoginAccount});
  if (const Conference* conference = find(loginId)) {
    out.push_back({conference->emceePassword, kRoleChairperson});
    out.push_back({conference->generalPassword, kRoleParticipant});
    out.push_back({conference->listenPassword, kRoleListenOnly});
  }
  return out;
}

ServiceResult ConferenceService::announceEntry(const std::string& conferenceId, const std::string& password,
                                               const std::string& telephone) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = find(conferenceId);
  if (!conference) return ServiceResult::fail(result::kUnknownConference, "unknown conference");
  // A booked conference accepts announcements as well as a running one; only ended ones are
  // refused.
  if (conference->phase == Phase::Ended) return ServiceResult::fail(result::kConferenceEnded, "conference ended");
  const std::string role = roleOf(*conference, password);
  if (role.empty()) return ServiceResult::fail(result::kLoginFailed, "wrong password");
  // Locking is a running conference's flag, so a conference still only booked is not checked here.
  if (conference->phase == Phase::Running && conference->lock)
    return ServiceResult::fail(result::kLocked, "conference locked");
  // Without a telephone the entry succeeds but nothing is stored, so no later dial-in is matched
  // to it.
  if (isAbsent(telephone)) {
    log("entry to conference " + conferenceId + " announced without a telephone");
    return {};
  }
  const auto phone = normalizePhone(telephone);
  if (!phone) return ServiceResult::fail(result::kBadTelephone, "telephone malformed");
  // Replacing the announcement of a telephone already waiting is allowed even at the cap.
  if (announcements_.size() >= kMaxAnnouncements && !announcements_.count(*phone))
    return ServiceResult::fail(result::kTooMany, "too many entries waiting");
  // One announcement per telephone: a newer one replaces the older, and phoneDialled consumes it
  // when that telephone dials the access number.
  announcements_[*phone] = {conferenceId, role, now() + kAnnouncementLifetime};
  log("entry to conference " + conferenceId + " announced for " + *phone + " as " + role);
  return {};
}

// Starts a ringing call-back to the telephone; answerPhone admits it to the conference, and
// advance drops it after kRingTimeout.
ServiceResult ConferenceService::requestCallBack(const std::string& conferenceId, const std::string& telephone,
                                                 const std::string& accessCode) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  if (conference->lock) return ServiceResult::fail(result::kLocked, "conference locked");
  const auto phone = normalizePhone(telephone);
  if (!phone) return ServiceResult::fail(result::kBadTelephone, "telephone malformed");
  if (lines_.size() >= kMaxLines && !lines_.count(*phone))
    return ServiceResult::fail(result::kTooMany, "too many calls on the line");
  // This inserts a line for an unknown telephone, which is why the cap above lets through
  // telephones already present.
  Line& line = lines_[*phone];
  if (line.state == LineState::Connected || line.state == LineState::Dialing)
    return ServiceResult::fail(result::kBadTelephone, "telephone busy");
  // A call-back always carries the chairperson role, so answering it admits the caller with right
  // 1; the access code is only logged.
  line = Line{LineState::Incoming, accessNumber_, conferenceId, kRoleChairperson, now() + kRingTimeout};
  log("call-back to " + *phone + " for conference " + conferenceId + " (access number " + trim(accessCode) + ")");
  return {};
}

// --- Live conference ---

ServiceResult ConferenceService::state(const std::string& conferenceId, ConferenceState& out) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  // Takes a snapshot after advance, so members who joined or left by now are already in the right
  // list.
  out.conferenceId = conference->id;
  out.createTime = ShanghaiTime::dateTime(conference->created);
  out.promptTone = conference->promptTone;
  out.lock = conference->lock;
  out.mute = conference->mute;
  out.record = conference->record;
  // Join and leave are shown as times of day in Shanghai time; online members have an empty leave
  // time.
  auto record = [](const Member& m, bool left) {
    return MemberRecord{m.userId,
                        m.name,
                        m.telephone,
                        m.right,
                        m.status,
                        ShanghaiTime::timeOfDay(m.joined),
                        left ? ShanghaiTime::timeOfDay(m.left) : std::string(),
                        std::to_string(m.serialNo)};
  };
  // Output lists are cleared first, so a reused out holds only this conference.
  out.online.clear();
  out.offline.clear();
  for (const Member& m : conference->online) out.online.push_back(record(m, false));
  for (const Member& m : conference->offline) out.offline.push_back(record(m, true));
  return {};
}

// telephones is a '|'-separated list of entries, each "number" or "name:number", for example
// "Li:138 0000 0000|13900000000". Every valid new number becomes a pending join due callInDelay
// from now, and advance admits it then.
ServiceResult ConferenceService::callMembers(const std::string& conferenceId, const std::string& telephones) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  if (conference->lock) return ServiceResult::fail(result::kLocked, "conference locked");

  struct Callee {
    std::string name;
    std::string telephone;
  };
  std::vector<Callee> callees;
  for (const std::string& item : split(telephones, '|')) {
    // The last colon splits name from number, so a name may itself contain colons.
    const auto colon = item.rfind(':');
    const std::string name = colon == std::string::npos ? std::string() : trim(item.substr(0, colon));
    const std::string number = colon == std::string::npos ? item : item.substr(colon + 1);
    const auto phone = normalizePhone(number);
    // One malformed entry, including an empty one from a stray '|', fails the whole call before
    // anything is queued.
    if (!phone) return ServiceResult::fail(result::kBadTelephone, "telephone malformed: " + excerpt(trim(number)));
    if (std::none_of(callees.begin(), callees.end(), [&](const Callee& c) { return c.telephone == *phone; }))
      callees.push_back({name, *phone});
    // Duplicates are collapsed before counting, so up to kMaxCallees distinct numbers are accepted
    // and the next distinct one fails.
    if (callees.size() > kMaxCallees) return ServiceResult::fail(result::kTooMany, "too many numbers in one call");
  }

  // Numbers already online or already queued for this conference are dropped silently rather than
  // failing.
  std::erase_if(callees, [&](const Callee& c) {
    return std::any_of(conference->online.begin(), conference->online.end(),
                       [&](const Member& m) { return m.telephone == c.telephone; }) ||
           std::any_of(pendingJoins_.begin(), pendingJoins_.end(), [&](const PendingJoin& p) {
             return p.conferenceId == conferenceId && p.telephone == c.telephone;
           });
  });
  const auto pending = std::count_if(pendingJoins_.begin(), pendingJoins_.end(),
                                     [&](const PendingJoin& p) { return p.conferenceId == conferenceId; });
  // Capacity counts members online, joins already queued for this conference and the new callees:
  // with maxOnline 10, 7 online and 2 queued, two more callees fail as full while one is accepted.
  if (conference->online.size() + static_cast<size_t>(pending) + callees.size() > conference->maxOnline)
    return ServiceResult::fail(result::kTooMany, "conference full");

  const double due = now() + options_.callInDelay;
  for (const Callee& c : callees) {
    const std::string name = c.name.empty() ? nameFor(*conference, c.telephone) : c.name;
    // Called-in members join with right 0 and talking; admit still sends them to listening under a
    // conference-wide mute.
    pendingJoins_.push_back({due, conferenceId, name, c.telephone, 0, kStatusTalk});
    log("calling " + c.telephone + " into conference " + conferenceId);
  }
  return {};
}

// Removing the member also disconnects their connected line and moves them to the offline list.
ServiceResult ConferenceService::kickMember(const std::string& conferenceId, const std::string& userId) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  for (size_t i = 0; i < conference->online.size(); ++i) {
    if (conference->online[i].userId == userId) {
      removeMember(*conference, i, now());
      return {};
    }
  }
  return ServiceResult::fail(result::kUnknownMember, "no such member in the conference");
}

ServiceResult ConferenceService::controlMember(const std::string& conferenceId, const std::string& userId,
                                               const std::string& action) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  int status;
  if (action == "listen") {
    status = kStatusListen;
  } else if (action == "talk") {
    status = kStatusTalk;
  } else if (action == "nonvote") {
    status = kStatusNonVoting;
  } else {
    return ServiceResult::fail(result::kBadAction, "action must be listen, talk or nonvote");
  }
  for (Member& m : conference->online) {
    if (m.userId == userId) {
      m.status = status;
      // An explicit status overrides the conference mute, so unmuting will not change this member
      // back.
      conference->mutedByConference.erase(m.userId);
      return {};
    }
  }
  return ServiceResult::fail(result::kUnknownMember, "no such member in the conference");
}

// Shared setter for the plain on/off flags, choosing the field through a pointer to member.
// Locking only blocks later entry, since the entry paths check the flag; members already online
// stay.
ServiceResult ConferenceService::setSwitch(const std::string& conferenceId, const char* what, bool on,
                                           bool Conference::*flag) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  conference->*flag = on;
  log(std::string(what) + (on ? " on" : " off") + " in conference " + conferenceId);
  return {};
}

ServiceResult ConferenceService::lock(const std::string& conferenceId, bool on) {
  return setSwitch(conferenceId, "lock", on, &Conference::lock);
}

ServiceResult ConferenceService::record(const std::string& conferenceId, bool on) {
  return setSwitch(conferenceId, "recording", on, &Conference::record);
}

ServiceResult ConferenceService::promptTone(const std::string& conferenceId, bool on) {
  return setSwitch(conferenceId, "prompt tone", on, &Conference::promptTone);
}

ServiceResult ConferenceService::mute(const std::string& conferenceId, bool on) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = nullptr;
  if (auto r = runningConference(conferenceId, conference); !r.ok()) return r;
  // Only a change of state acts on members, so muting twice does not record members who chose to
  // listen on their own.
  if (on && !conference->mute) {
    // Everyone but the chairpersons goes to listening; unmuting gives them back their voice.
    for (Member& m : conference->online) {
      if (m.right != 1 && m.status == kStatusTalk) {
        m.status = kStatusListen;
        conference->mutedByConference.insert(m.userId);
      }
    }
  } else if (!on && conference->mute) {
    // Only members silenced by the mute and still listening get their voice back; anyone given a
    // status since is left as is.
    for (Member& m : conference->online)
      if (conference->mutedByConference.count(m.userId) && m.status == kStatusListen) m.status = kStatusTalk;
    conference->mutedByConference.clear();
  }
  conference->mute = on;
  log(std::string("mute") + (on ? " on" : " off") + " in conference " + conferenceId);
  return {};
}

// A booked conference can be ended before it starts; either way it is stamped as ended now and
// forgotten after kForgetEnded.
ServiceResult ConferenceService::endConference(const std::string& conferenceId) {
  std::lock_guard lock(mutex_);
  advance();
  Conference* conference = find(conferenceId);
  if (!conference) return ServiceResult::fail(result::kUnknownConference, "unknown conference");
  if (conference->phase == Phase::Ended) return ServiceResult::fail(result::kConferenceEnded, "conference ended");
  finishConference(*conference, now());
  return {};
}

// --- Bookings and lists ---

ConferenceSummary ConferenceService::summarize(const Conference& conference) const {
  ConferenceSummary s;
  s.conferenceId = conference.id;
  // A running conference reports when it actually started, a booked one its scheduled start; an
  // end time of 0 or less gives an empty endTime.
  s.startTime = ShanghaiTime::dateTime(conference.phase == Phase::Running ? conference.created : conference.start);
  s.endTime = conference.end > 0 ? ShanghaiTime::dateTime(conference.end) : std::string();
  s.salutatory = conference.salutatory;
  s.emceePassword = conference.emceePassword;
  s.generalPassword = conference.generalPassword;
  s.listenPassword = conference.listenPassword;
  // Reports a recording if one was booked or if recording is on now.
  s.haveRecord = conference.haveRecord || conference.record;
  s.running = conference.phase == Phase::Running;
  s.onlineCount = static_cast<int>(conference.online.size());
  s.type = conference.type;
  return s;
}

// Times are parsed as Shanghai date-times. The checks run in order and the first failure is
// reported, and nothing is stored unless all pass.
ServiceResult ConferenceService::book(const std::string& account, const std::string& startTime,
                                      const std::string& endTime, const std::string& salutatory,
                                      const std::string& recordFlag, ConferenceSummary& out) {
  std::lock_guard lock(mutex_);
  advance();
  if (!accounts_.count(account)) return ServiceResult::fail(result::kUnknownAccount, "unknown account");
  const auto start = ShanghaiTime::parseDateTime(startTime);
  if (!start) return ServiceResult::fail(result::kBadBookingTimes, "startTime malformed");
  const auto end = ShanghaiTime::parseDateTime(endTime);
  if (!end) return ServiceResult::fail(result::kBadBookingTimes, "endTime malformed");
  if (*start <= now()) return ServiceResult::fail(result::kBadBookingTimes, "start is not later than now");
  if (*end <= *start) return ServiceResult::fail(result::kBadBookingTimes, "end is not later than start");
  // 900 seconds is the 15 minutes: a start at 10:00 needs an end after 10:15, so 10:15 itself
  // fails.
  if (*end <= *start + 900)
    return ServiceResult::fail(result::kBadBookingTimes, "conference must last over 15 minutes");
  if (recordFlag != "0" && recordFlag != "1")
    return ServiceResult::fail(result::kBadAction, "recordFlag must be 0 or 1");
  if (salutatory.size() > kMaxSalutatory) return ServiceResult::fail(result::kTooMany, "salutatory too long");
  if (conferences_.size() >= kMaxConferences) return ServiceResult::fail(result::kTooMany, "too many conferences");
  // Ended conferences do not count toward an account's kMaxBookings; booked and running ones do.
  const auto open = std::count_if(conferences_.begin(), conferences_.end(), [&](const auto& entry) {
    return entry.second.owner == account && entry.second.phase != Phase::Ended;
  });
  if (static_cast<size_t>(open) >= kMaxBookings) return ServiceResult::fail(result::kTooMany, "too many bookings");

  Conference conference;
  conference.id = freshConferenceId();
  conference.owner = account;
  // Each password is drawn to differ from those already chosen, so roleOf can tell the three
  // apart.
  conference.emceePassword = freshPassword({});
  conference.generalPassword = freshPassword({conference.emceePassword});
  conference.listenPassword = freshPassword({conference.emceePassword, conference.generalPassword});
  conference.salutatory = salutatory;
  conference.start = *start;
  conference.end = *end;
  conference.type = 1;
  conference.haveRecord = recordFlag == "1";
  const std::string id = conference.id;
  // The summary is taken before the conference is moved into the map.
  out = summarize(conference);
  conferences_.emplace(id, std::move(conference));
  log("conference " + id + " booked by " + account + " from " + startTime + " to " + endTime);
  return {};
}

// Status "1" lists running conferences and "0" booked ones; ended conferences are never listed.
ServiceResult ConferenceService::listConferences(const std::string& account, const std::string& status,
                                                 std::vector<ConferenceSummary>& out) {
  std::lock_guard lock(mutex_);
  advance();
  if (!accounts_.count(account)) return ServiceResult::fail(result::kUnknownListed, "unknown account");
  Phase wanted;
  if (status == "1") {
    wanted = Phase::Running;
  } else if (status == "0") {
    wanted = Phase::Booked;
  } else {
    return ServiceResult::fail(result::kBadAction, "status must be 1 or 0");
  }
  out.clear();
  for (const auto& [id, conference] : conferences_)
    if (conference.owner == account && conference.phase == wanted) out.push_back(summarize(conference));
  return {};
}

ServiceResult ConferenceService::sendNotifyEmail(const std::string& conferenceId, const std::string& receivers,
                                                 const std::string& topic, const std::string& idType,
                                                 const std::string& accessCode, const std::string& confStartTime,
                                                 const std::string& organizer) {
  // Built once and shared by all calls; the top-level domain must be 2 to 4 letters.
  static const std::regex emailPattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
  std::lock_guard lock(mutex_);
  advance();
  const Conference* conference = find(conferenceId);
  if (!conference) return ServiceResult::fail(result::kUnknownConference, "unknown conference");
  if (conference->phase == Phase::Ended) return ServiceResult::fail(result::kConferenceEnded, "conference ended");
  std::string password;
  std::string roleName;
  if (idType == kRoleChairperson) {
    password = conference->emceePassword;
    roleName = "chairperson";
  } else if (idType == kRoleParticipant) {
    password = conference->generalPassword;
    roleName = "participant";
  } else if (idType == kRoleListenOnly) {
    password = conference->listenPassword;
    roleName = "listen-only participant";
  } else {
    return ServiceResult::fail(result::kBadAction, "idType must be conf_emcee, conf_general or conf_nonvote");
  }
  if (!ShanghaiTime::parseDateTime(confStartTime))
    return ServiceResult::fail(result::kMissingField, "confStartTime malformed");

  std::vector<std::string> addresses;
  for (const std::string& part : split(receivers, ',')) {
    const std::string address = trim(part);
    if (address.empty()) continue;
    // The length bound keeps the matcher's recursion shallow.
    if (address.size() > kMaxAddressLength || !std::regex_match(address, emailPattern))
      return ServiceResult::fail(result::kBadEmail, "e-mail address malformed: " + excerpt(address));
    // Duplicate addresses are sent once, and the cap counts distinct addresses only.
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
    if (addresses.size() > kMaxReceivers) return ServiceResult::fail(result::kTooMany, "too many receivers");
  }
  if (addresses.empty()) return ServiceResult::fail(result::kBadEmail, "no receiver");

  // A blank access code falls back to the service's access number, and a blank organizer to "The
  // organizer".
  const std::string dialIn = trim(accessCode).empty() ? accessNumber_ : trim(accessCode);
  const std::string from = trim(organizer).empty() ? std::string("The organizer") : trim(organizer);
  std::string body = from + " invites you to a telephone conference.\n";
  if (!topic.empty()) body += "Topic: " + topic + "\n";
  body += "Starts: " + confStartTime + " (Beijing time)\n";
  body += "Dial in: " + dialIn + "\n";
  body += "Conference: " + conferenceId + "\n";
  body += "Password (" + roleName + "): " + password + "\n";
  if (!conference->salutatory.empty()) body += "\n" + conference->salutatory + "\n";
  // One mail per receiver goes into the outbox with the same body and time; nothing is delivered
  // beyond the outbox and the log.
  const double t = now();
  for (const std::string& address : addresses) {
    outbox_.push_back({address, topic, body, conferenceId, t});
    if (outbox_.size() > kMaxOutbox) outbox_.pop_front();
    log("mail to " + address + ": " + topic);
  }
  return {};
}

// --- Contacts ---

ServiceResult ConferenceService::conferenceContacts(const std::string& conferenceId, std::vector<Contact>& out) const {
  // Does not call advance, so a conference due to be forgotten can still answer here until the
  // next advancing call.
  std::lock_guard lock(mutex_);
  const Conference* conference = find(conferenceId);
  if (!conference) return ServiceResult::fail(result::kUnknownListed, "unknown conference");
  out = conference->contacts;
  return {};
}

ServiceResult ConferenceService::accountContacts(const std::string& account, std::vector<Contact>& out) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return ServiceResult::fail(result::kUnknownListed, "unknown account");
  out = it->second.contacts;
  return {};
}

// --- Phone verification ---

ServiceResult ConferenceService::distributeAuthCode(const std::string& serviceType, const std::string& telephone,
                                                    const std::string& distributeWay, std::string& respSerialId) {
  // Issues a six-digit code under a fresh serial id returned in respSerialId; verifyAuthCode needs
  // that id, the same telephone and the code.
  std::lock_guard lock(mutex_);
  advance();
  if (serviceType != "bindMobileNumber")
    return ServiceResult::fail(result::kBadAction, "serviceType must be bindMobileNumber");
  if (distributeWay != "voice") return ServiceResult::fail(result::kBadAction, "distributeWay must be voice");
  const auto phone = normalizePhone(telephone);
  if (!phone) return ServiceResult::fail(result::kBadTelephone, "telephone malformed");
  // A new request for a telephone cancels its previous code, and this happens before the cap check
  // so asking again works even at the cap.
  if (auto previous = latestCodes_.find(*phone); previous != latestCodes_.end()) {
    verifications_.erase(previous->second);
    latestCodes_.erase(previous);
  }
  if (verifications_.size() >= kMaxVerifications)
    return ServiceResult::fail(result::kTooMany, "too many verifications pending");
  const std::string code = digits(6);
  respSerialId = makeUuid();
  // Each code is valid kCodeLifetime seconds and starts with no failures.
  verifications_[respSerialId] = {*phone, code, now() + kCodeLifetime, 0};
  latestCodes_[*phone] = respSerialId;
  log("voice call to " + *phone + ": code " + code);
  return {};
}

ServiceResult ConferenceService::verifyAuthCode(const std::string& distributeRespSerialId, const std::string& authCode,
                                                const std::string& serviceType, const std::string& telephone,
                                                const std::string& distributeWay) {
  // The serial id picks the verification; the telephone must normalize to the one it was issued
  // for.
  std::lock_guard lock(mutex_);
  advance();
  if (serviceType != "bindMobileNumber")
    return ServiceResult::fail(result::kBadAction, "serviceType must be bindMobileNumber");
  if (distributeWay != "voice") return ServiceResult::fail(result::kBadAction, "distributeWay must be voice");
  auto it = verifications_.find(distributeRespSerialId);
  if (it == verifications_.end())
    return ServiceResult::fail(result::kAuthCodeExpired, "no such verification, or it expired");
  Verification& v = it->second;
  // A telephone that does not normalize gives nullopt, which never equals the stored number, so it
  // reads as another telephone.
  if (normalizePhone(telephone) != v.telephone)
    return ServiceResult::fail(result::kAuthCodeExpired, "verification is for another telephone");
  // Removes the verification and, if it is still the telephone's latest, the pointer to it; v and
  // it are invalid afterwards, which is why each log comes first.
  auto forget = [&] {
    if (auto latest = latestCodes_.find(v.telephone); latest != latestCodes_.end() && latest->second == it->first)
      latestCodes_.erase(latest);
    verifications_.erase(it);
  };
  if (trim(authCode) != v.code) {
    // The fifth wrong code voids the verification, so even the right code then fails as expired;
    // each earlier wrong attempt just counts.
    if (++v.failures >= kCodeAttempts) {
      log("verification of " + v.telephone + " void after " + std::to_string(kCodeAttempts) + " wrong codes");
      forget();
    }
    return ServiceResult::fail(result::kWrongAuthCode, "wrong code");
  }
  log("telephone " + v.telephone + " verified");
  // A code is good for one successful check only.
  forget();
  return {};
}

std::optional<std::string> ConferenceService::latestAuthCode(const std::string& telephone) const {
  // Does not call advance, so expiry is checked here directly against now().
  std::lock_guard lock(mutex_);
  const auto phone = normalizePhone(telephone);
  if (!phone) return std::nullopt;
  auto latest = latestCodes_.find(*phone);
  if (latest == latestCodes_.end()) return std::nullopt;
  auto v = verifications_.find(latest->second);
  if (v == verifications_.end() || v->second.expires <= now()) return std::nullopt;
  return v->second.code;
}

// --- The phone line ---

void ConferenceService::phoneDialled(const std::string& phone, const std::string& number) {
  std::lock_guard lock(mutex_);
  advance();
  // A telephone that does not normalize is keyed by its trimmed text, so lines for odd inputs
  // still work consistently across these phone methods.
  const std::string key = normalizePhone(phone).value_or(trim(phone));
  // Dialling while connected to a conference first takes the caller out of it; this also inserts
  // an empty line for a new key, which is overwritten below.
  if (auto& existing = lines_[key]; existing.state == LineState::Connected && !existing.conferenceId.empty()) {
    if (Conference* conference = find(existing.conferenceId)) {
      for (size_t i = 0; i < conference->online.size(); ++i)
        if (conference->online[i].telephone == key) {
          removeMember(*conference, i, now());
          break;
        }
    }
  }
  // The new call replaces any earlier state of this line and connects after dialConnectDelay.
  Line line{LineState::Dialing, trim(number), {}, {}, now() + options_.dialConnectDelay};
  const auto dialled = normalizePhone(number);
  // An announcement is used only when the dialled number normalizes to the access number, and
  // using it removes it, so one announcement admits one call.
  if (dialled && dialled == normalizePhone(accessNumber_)) {
    if (auto announced = announcements_.find(key); announced != announcements_.end()) {
      line.conferenceId = announced->second.conferenceId;
      line.role = announced->second.role;
      announcements_.erase(announced);
    }
  }
  log(key + " dials " + line.number +
      (line.conferenceId.empty() ? std::string() : " for conference " + line.conferenceId));
  lines_[key] = std::move(line);
}

// An unknown line gives a default LineCall; the conference id is reported only once the line is
// connected.
LineCall ConferenceService::phoneCall(const std::string& phone) {
  std::lock_guard lock(mutex_);
  advance();
  const std::string key = normalizePhone(phone).value_or(trim(phone));
  auto it = lines_.find(key);
  if (it == lines_.end()) return {};
  const Line& line = it->second;
  LineCall call{line.state, line.number, {}};
  if (line.state == LineState::Connected) call.conferenceId = line.conferenceId;
  return call;
}

bool ConferenceService::answerPhone(const std::string& phone) {
  std::lock_guard lock(mutex_);
  advance();
  const std::string key = normalizePhone(phone).value_or(trim(phone));
  auto it = lines_.find(key);
  // Only a ringing call-back can be answered; anything else returns false and changes nothing.
  if (it == lines_.end() || it->second.state != LineState::Incoming) return false;
  Line& line = it->second;
  const double t = now();
  Conference* conference = find(line.conferenceId);
  // Answering still counts, so true is returned, but the line drops at once if the conference
  // ended, is missing or locked in the meantime.
  if (!conference || conference->phase != Phase::Running || conference->lock) {
    log(key + " answered, but conference " + line.conferenceId + " takes no one now");
    line.state = LineState::Disconnected;
    line.due = t + kForgetDisconnected;
    return true;
  }
  line.state = LineState::Connected;
  // Admitted at the moment of answering, with the role the call-back carried.
  admit(*conference, nameFor(*conference, key), key, rightOfRole(line.role), statusOfRole(line.role), t);
  return true;
}

void ConferenceService::hangUpPhone(const std::string& phone) {
  std::lock_guard lock(mutex_);
  advance();
  const std::string key = normalizePhone(phone).value_or(trim(phone));
  auto it = lines_.find(key);
  // Hanging up an unknown or already disconnected line does nothing, so repeated hang-ups do not
  // push back its removal time.
  if (it == lines_.end() || it->second.state == LineState::Disconnected) return;
  Line& line = it->second;
  const double t = now();
  if (line.state == LineState::Connected && !line.conferenceId.empty()) {
    if (Conference* conference = find(line.conferenceId)) {
      for (size_t i = 0; i < conference->online.size(); ++i)
        if (conference->online[i].telephone == key) {
          removeMember(*conference, i, t);
          break;
        }
    }
  }
  line.state = LineState::Disconnected;
  line.due = t + kForgetDisconnected;
  log(key + " hung up");
}

// --- What the service sent ---

bool ConferenceService::phoneTexted(const std::string& phone, const std::vector<std::string>& numbers,
                                    const std::string& body) {
  // Every number is checked before anything is stored: one malformed number, or more than
  // kMaxCallees numbers, rejects the whole text and nothing is recorded.
  std::vector<std::string> to;
  for (const std::string& number : numbers) {
    const auto normalized = normalizePhone(number);
    if (!normalized || to.size() >= kMaxCallees) return false;
    to.push_back(*normalized);
  }
  // A text with no recipients is refused too.
  if (to.empty()) return false;
  // Validation runs without the lock because it touches no shared state; advance is not called.
  std::lock_guard lock(mutex_);
  const double t = now();
  for (const std::string& number : to) {
    // One stored text per recipient, sharing sender, body and time, in a ring of the last
    // kMaxOutbox.
    texts_.push_back({phone, number, body, t});
    if (texts_.size() > kMaxOutbox) texts_.pop_front();
    log("text from " + phone + " to " + number + ": " + oneLineExcerpt(body));
  }
  return true;
}

// These accessors return copies taken under the lock, so callers can read them while the service
// keeps changing.
std::vector<TextMessage> ConferenceService::texts() const {
  std::lock_guard lock(mutex_);
  return {texts_.begin(), texts_.end()};
}

// An unknown or already forgotten conference gives an empty list rather than a failure.
std::vector<Stay> ConferenceService::attendance(const std::string& conferenceId) const {
  std::lock_guard lock(mutex_);
  const Conference* conference = find(conferenceId);
  if (!conference) return {};
  return {conference->stays.begin(), conference->stays.end()};
}

std::vector<Mail> ConferenceService::outbox() const {
  std::lock_guard lock(mutex_);
  return {outbox_.begin(), outbox_.end()};
}

std::vector<std::string> ConferenceService::logLines() const {
  std::lock_guard lock(mutex_);
  return {logLines_.begin(), logLines_.end()};
}

}  // namespace dialbridge::sim
