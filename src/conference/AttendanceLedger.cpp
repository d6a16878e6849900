/*
 * Turns each poll's roster into JSON lines appended to one file per conference and local day, and
 * turns such files back into per-person stays. AttendanceLedger::record compares the poll with the
 * roster kept in last_ through RosterDiff::between and emits join, rejoin, leave and rename
 * events. When a file or run begins, it writes a snapshot of present and departed members instead.
 * append then cuts off a torn last line and writes the whole batch. read parses lines back into
 * AttendanceEvent values; AttendanceReport::of replays them in order into Attendee stays, merging
 * repeated records of one stay and carrying people across runs by telephone, and csv prints one
 * row per stay.
 */
#include "conference/AttendanceLedger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "gateway/ConferenceTime.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace dialbridge {

namespace {

// Two starts within this many seconds are one stay, so repeated records from several writers
// collapse into one; a start later than an open stay by more than this begins a new stay.
constexpr double kSameStay = 2;                        // seconds: two records of one stay's start
// Passed to Files::read as the size limit of one ledger; 64u << 20 is 64 MiB.
constexpr std::uintmax_t kMaxLedgerBytes = 64u << 20;  // a day of polls is far smaller

// A conference code as a folder name: letters, digits, "-" and "_" as they are, any other
// byte as "%XX".
std::string safeName(const std::string& code) {
  // Example: code "ab c" becomes "ab%20c"; each escaped byte costs three characters.
  std::string out;
  for (unsigned char c : code) {
    // The byte is taken as unsigned char before std::isalnum, which the C library requires for
    // bytes above 127.
    if (std::isalnum(c) != 0 || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      // escaped holds '%', two hex digits and the terminator; %02X keeps small values two digits
      // wide, e.g. byte 0x0A gives "%0A".
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  // An empty code maps to "%" so the folder name is never empty; a longer result keeps only its
  // first 120 characters.
  return out.empty() ? std::string("%") : out.substr(0, 120);
}

// The instant's calendar date in the machine's zone, used as the ledger file's name.
std::string localDate(double instant) {
  const std::time_t seconds = static_cast<std::time_t>(std::floor(instant));
  std::tm tm{};
  // Makes localtime_r use the current zone setting.
  tzset();
  localtime_r(&seconds, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// One person in a ledger: the member key and the telephone.
std::string personOf(const AttendanceEvent& e) { return e.key + "\ntel:" + e.phone; }

// t is the poll time and at the event time; chairperson is set only when intRight equals 1.
AttendanceEvent eventOf(const char* kind, const OnlineUserInfo& member, double t, double at) {
  AttendanceEvent e;
  e.event = kind;
  e.t = t;
  e.at = at;
  e.key = RosterDiff::keyOf(member);
  e.name = member.strUserName;
  e.phone = member.strTelephone;
  e.chairperson = member.intRight == 1;
  return e;
}

// The member's join time parsed from strJoinDateTime, or now when ConferenceTime::memberInstant
// gives nothing.
double joinedAt(const OnlineUserInfo& member, double now) {
  return ConferenceTime::memberInstant(member.strJoinDateTime, now).value_or(now);
}

// A departed member's stay: when it began (if the reply says) and when it ended.
AttendanceEvent leaving(const char* kind, const OnlineUserInfo& member, double now) {
  // at is the parsed leave time, or now when strLeftTime gives none.
  AttendanceEvent e = eventOf(kind, member, now, ConferenceTime::memberInstant(member.strLeftTime, now).value_or(now));
  e.joined = ConferenceTime::memberInstant(member.strJoinDateTime, now);
  // A start later than the end cannot bound a stay, so it is dropped; the report then only closes
  // an open stay for this event or ignores it.
  if (e.joined && *e.joined > e.at) e.joined.reset();
  return e;
}

}  // namespace

AttendanceLedger::AttendanceLedger(std::string code) : code_(std::move(code)) {}

std::filesystem::path AttendanceLedger::fileFor(const std::string& code, double instant) {
  // home/attendance/<safeName(code)>/<yyyy-mm-dd>.jsonl; append creates both folders when missing.
  return Paths::home() / "attendance" / safeName(code) / (localDate(instant) + ".jsonl");
}

std::optional<std::filesystem::path> AttendanceLedger::fileFor(const std::string& code, const std::string& date) {
  // The text must be ten characters with '-' at index 4 and 7 and a digit at every other index.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
  return Paths::home() / "attendance" / safeName(code) / (date + ".jsonl");
}

bool AttendanceLedger::record(const Roster& roster, double now) {
  // Wraps a copy in a shared pointer so it can be kept as last_ for the next poll's diff.
  return record(std::make_shared<const Roster>(roster), now);
}

bool AttendanceLedger::record(SharedRoster shared, double now) {
  // A null roster writes nothing and reports failure.
  if (!shared) return false;
  const Roster& roster = *shared;
  std::vector<AttendanceEvent> events;
  // A new run needs a start from both the previous and this poll, and the two must differ; a poll
  // without a start leaves run_ as it was.
  const bool newRun = run_ && roster.started && *roster.started != *run_;
  if (roster.started) run_ = roster.started;
  // A snapshot replaces the diff when nothing was written yet, a new run began, or now maps to
  // another day's file than the last append. Example: the first poll after local midnight opens
  // the next file with present and left lines. A failed append leaves started_ false, so the next
  // poll writes a snapshot again.
  const bool newFile = !started_ || newRun || fileFor(code_, now) != file_;
  if (newFile) {
    // Where the ledger or a run begins (or a new day's file): who is in, who already left.
    if (run_) {
      // The run line goes first so that readers see the new start before its members.
      AttendanceEvent run;
      run.event = "run";
      run.t = now;
      run.at = *run_;
      events.push_back(run);
    }
    for (const OnlineUserInfo& member : roster.present)
      events.push_back(eventOf("present", member, now, joinedAt(member, now)));
    for (const OnlineUserInfo& member : roster.departed) events.push_back(leaving("left", member, now));
  } else {
    // Members are matched by RosterDiff::personKeyOf. After recordEnd last_ is empty, so everyone
    // present at the next poll of the same run and day is recorded as a join.
    for (const RosterChange& change : RosterDiff::between(*last_, roster, &RosterDiff::personKeyOf)) {
      switch (change.kind) {
        case RosterChange::Kind::kJoined:
          events.push_back(eventOf("join", change.member, now, joinedAt(change.member, now)));
          break;
        case RosterChange::Kind::kRejoined: {
          // Left and came back between two polls: the departure first, at its time when this
          // poll's departed list still has it, else at the return.
          const double back = joinedAt(change.member, now);
          // The departure takes its time from this poll's departed record when there is one, else
          // the return time. Its start is the earlier record's join time. at is capped at back so
          // the leave never follows the rejoin. Example: joined 100, left reported 250, back 240
          // gives a leave at 240 and a rejoin at 240.
          if (change.earlier) {
            AttendanceEvent leave =
                change.ended ? leaving("leave", *change.ended, now) : eventOf("leave", *change.earlier, now, back);
            leave.joined = joinedAt(*change.earlier, now);
            if (leave.at > back) leave.at = back;
            events.push_back(std::move(leave));
          }
          events.push_back(eventOf("rejoin", change.member, now, back));
          break;
        }
        case RosterChange::Kind::kLeft:
          events.push_back(leaving("leave", change.member, now));
          break;
        case RosterChange::Kind::kRenamed:
          // Renames carry the poll time; the report uses them only to update the person's name,
          // phone and chairperson flag.
          events.push_back(eventOf("rename", change.member, now, now));
          break;
      }
    }
  }
  last_ = std::move(shared);
  if (events.empty()) {
    // A poll with nothing new is noted too: open stays count up to the last poll of any
    // writer.
    AttendanceEvent mark;
    mark.event = "poll";
    mark.t = now;
    mark.at = now;
    events.push_back(mark);
  }
  return append(events, now);
}

bool AttendanceLedger::recordEnd(double now) {
  // Before any poll reached a file there is nothing to close, and that counts as success.
  if (!started_) return true;
  AttendanceEvent end;
  end.event = "end";
  end.t = now;
  end.at = now;
  // Empties the baseline so the next poll diffs against nobody.
  last_ = std::make_shared<const Roster>();
  return append({end}, now);
}

bool AttendanceLedger::append(const std::vector<AttendanceEvent>& events, double now) {
  // The file is chosen from now again, so a poll or end after midnight goes into the new day's
  // file.
  const std::filesystem::path file = fileFor(code_, now);
  std::string text;
  for (const AttendanceEvent& e : events) text += line(e) + "\n";

  // Only the first failure in a row is logged, with errno's text; a successful append clears
  // failed_ so the next failure is logged again.
  auto fail = [&](const std::string& what) {
    if (!failed_) Log::debug("attendance ledger " + file.string() + ": " + what + ": " + std::strerror(errno));
    failed_ = true;
    return false;
  };
  // The attendance folder is created first, then the conference folder inside it.
  if (!Files::ensureDirectory(file.parent_path().parent_path()) || !Files::ensureDirectory(file.parent_path()))
    return fail("no folder");
  // O_APPEND puts each write at the current end, even when another writer appended meanwhile; a
  // new file gets mode 0600.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot open");
  // A line cut short by a crash goes, so that this poll's lines start on a line of their own.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    char lastByte = '\n';
    // Only a file whose last byte is not a newline is scanned.
    if (::pread(fd, &lastByte, 1, info.st_size - 1) == 1 && lastByte != '\n') {
      off_t keep = info.st_size - 1;
      constexpr off_t kChunk = 4096;
      char buffer[kChunk];
      bool found = false;
      // Scans backwards in 4096-byte chunks for the last newline; keep becomes the byte after it.
      // Example: a 10000-byte file whose last newline is at offset 9000 is cut to 9001 bytes.
      while (keep > 0 && !found) {
        const off_t from = std::max<off_t>(0, keep - kChunk);
        const ssize_t got = ::pread(fd, buffer, static_cast<std::size_t>(keep - from), from);
        if (got <= 0) break;
        for (ssize_t i = got - 1; i >= 0; --i) {
          if (buffer[i] == '\n') {
            keep = from + i + 1;
            found = true;
            break;
          }
        }
        if (!found) keep = from;
      }
      // Without any newline the whole file is one torn line and is cut to zero bytes.
      if (::ftruncate(fd, found ? keep : 0) != 0) {
        ::close(fd);
        return fail("cannot cut the last line");
      }
    }
  }
  const char* data = text.data();
  std::size_t left = text.size();
  // Writes until every byte is out, resuming after a partial write and retrying on EINTR.
  while (left > 0) {
    const ssize_t wrote = ::write(fd, data, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ::close(fd);
      return fail("cannot write");
    }
    data += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  ::close(fd);
  // started_ and file_ are set only here, after a complete write; record compares against them.
  file_ = file;
  started_ = true;
  failed_ = false;
  return true;
}

std::string AttendanceLedger::line(const AttendanceEvent& e) {
  // run, poll and end lines carry only event, t and at, plus joined when set; member fields are
  // added only when there is a key.
  Json json = {{"event", e.event}, {"t", e.t}, {"at", e.at}};
  if (e.joined) json["joined"] = *e.joined;
  if (!e.key.empty()) {
    json["key"] = e.key;
    json["name"] = e.name;
    json["phone"] = e.phone;
    json["chairperson"] = e.chairperson;
  }
  return dumpJson(json);
}

std::vector<AttendanceEvent> AttendanceLedger::read(const std::filesystem::path& file) {
  std::vector<AttendanceEvent> events;
  auto text = Files::read(file, kMaxLedgerBytes);
  // A file that cannot be read yields no events.
  if (!text) return events;
  std::size_t start = 0;
  while (start < text->size()) {
    const std::size_t end = text->find('\n', start);
    if (end == std::string::npos) break;  // cut short: not a whole line
    auto json = parseJson(std::string_view(*text).substr(start, end - start));
    start = end + 1;
    // A line that is not a JSON object is skipped, so one bad line does not hide the lines after
    // it.
    if (!json || !json->is_object()) continue;
    auto number = [&](const char* key) -> std::optional<double> {
      auto it = json->find(key);
      if (it == json->end() || !it->is_number()) return std::nullopt;
      const double value = it->get<double>();
      // A missing, non-numeric or non-finite value counts as absent.
      return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    auto string = [&](const char* key) {
      auto it = json->find(key);
      return it != json->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AttendanceEvent e;
    e.event = string("event");
    auto t = number("t");
    auto at = number("at");
    // A line needs an event name and finite t and at.
    if (e.event.empty() || !t || !at) continue;
    e.t = *t;
    e.at = *at;
    e.joined = number("joined");
    e.key = string("key");
    e.name = string("name");
    e.phone = string("phone");
    auto chair = json->find("chairperson");
    e.chairperson = chair != json->end() && chair->is_boolean() && chair->get<bool>();
    // Only end, poll and run may stand without a member key.
    if (e.event != "end" && e.event != "poll" && e.event != "run" && e.key.empty()) continue;
    events.push_back(std::move(e));
  }
  return events;
}

// --- the report ----------------------------------------------------------------------------

double Attendee::seconds(double until) const {
  double total = 0;
  // Each stay counts from joined to left, or to until while open, never below zero; e.g. a stay
  // from 100 still open at until 400 counts 300 seconds.
  for (const Stay& stay : stays) total += std::max(0.0, stay.left.value_or(std::max(until, stay.joined)) - stay.joined);
  return total;
}

std::vector<Attendee> AttendanceReport::of(const std::vector<AttendanceEvent>& events) {
  std::vector<Attendee> people;
  // Keys are personOf values (member key and telephone) and values are indices into people;
  // cleared at each new run.
  std::map<std::string, std::size_t> index;  // this run's people
  // People of earlier runs by telephone: ids do not outlive a run, numbers do.
  std::multimap<std::string, std::size_t> earlier;
  auto person = [&](const AttendanceEvent& e) -> Attendee& {
    // On first sight in a run, a non-empty phone that matches someone from an earlier run takes
    // over that Attendee, so both runs' stays add up under one person; each earlier entry is
    // claimed once.
    auto [it, added] = index.emplace(personOf(e), people.size());
    if (added) {
      if (auto back = earlier.find(e.phone); back != earlier.end() && !e.phone.empty()) {
        it->second = back->second;
        earlier.erase(back);
      } else {
        people.push_back({});
        people.back().key = e.key;
      }
    }
    Attendee& a = people[it->second];
    // A non-empty name replaces the stored one; an empty name is kept only while none is known.
    if (!e.name.empty() || a.name.empty()) a.name = e.name;
    if (!e.phone.empty()) a.phone = e.phone;
    // Once seen as chairperson, a person stays chairperson.
    a.chairperson = a.chairperson || e.chairperson;
    return a;
  };
  // At most one stay is open per person: a start is only added when none is open, and a leave
  // closes the open one first.
  auto open = [](Attendee& a) -> Attendee::Stay* {
    for (auto& stay : a.stays)
      if (!stay.left) return &stay;
    return nullptr;
  };
  // True when some stay began within kSameStay of joined, so a repeated present or join record
  // adds nothing.
  auto known = [](const Attendee& a, double joined) {
    return std::any_of(a.stays.begin(), a.stays.end(),
                       [&](const Attendee::Stay& s) { return std::fabs(s.joined - joined) <= kSameStay; });
  };

  std::optional<double> run;  // the conference's start in the run being read
  double lastPoll = 0;
  for (const AttendanceEvent& e : events) {
    // The latest poll time before this event, where stays close when a new run begins.
    const double polledBefore = lastPoll;
    lastPoll = std::max(lastPoll, e.t);
    if (e.event == "end") {
      for (Attendee& a : people)
        if (Attendee::Stay* stay = open(a)) stay->left = std::max(e.at, stay->joined);
      continue;
    }
    if (e.event == "run") {
      // The conference started again: what was open ended with the old one, as last seen.
      if (run && *run != e.at) {
        for (Attendee& a : people)
          if (Attendee::Stay* stay = open(a)) stay->left = std::max(polledBefore, stay->joined);
        index.clear();
        earlier.clear();
        // Everyone seen so far becomes findable by phone in the next run; entries with an empty
        // phone are never matched, since person requires a non-empty phone.
        for (std::size_t i = 0; i < people.size(); ++i) earlier.emplace(people[i].phone, i);
      }
      run = e.at;
      continue;
    }
    // poll lines only advance lastPoll.
    if (e.key.empty()) continue;
    Attendee& a = person(e);
    if (e.event == "present" || e.event == "join" || e.event == "rejoin") {
      Attendee::Stay* stay = open(a);
      // A stay that began later than the open one: the person left and came back unseen.
      if (stay != nullptr && e.at > stay->joined + kSameStay) {
        stay->left = e.at;
        ++a.leaves;
        stay = nullptr;
      }
      // A start near an existing stay's start adds nothing, which keeps a repeated record of a
      // closed stay from reopening it.
      if (stay == nullptr && !known(a, e.at)) a.stays.push_back({e.at, std::nullopt});
    } else if (e.event == "left" || e.event == "leave") {
      // With no open stay, a leave adds a closed stay from its own start unless that stay is
      // already known, e.g. someone who had left before the ledger began.
      if (Attendee::Stay* stay = open(a)) {
        stay->left = std::max(e.at, stay->joined);
        ++a.leaves;
      } else if (e.joined && !known(a, *e.joined)) {
        a.stays.push_back({*e.joined, std::max(e.at, *e.joined)});
        ++a.leaves;
      }
    }
  }
  // Stays in time order; a person seen only by name changes has none.
  for (Attendee& a : people)
    std::sort(a.stays.begin(), a.stays.end(), [](const auto& x, const auto& y) { return x.joined < y.joined; });
  // stable_sort keeps first-seen order among equal starts; people with no stays sort last.
  std::stable_sort(people.begin(), people.end(), [](const Attendee& x, const Attendee& y) {
    const double fx = x.stays.empty() ? INFINITY : x.stays.front().joined;
    const double fy = y.stays.empty() ? INFINITY : y.stays.front().joined;
    return fx < fy;
  });
  return people;
}

double AttendanceReport::lastPoll(const std::vector<AttendanceEvent>& events) {
  double last = 0;
  for (const AttendanceEvent& e : events) last = std::max(last, e.t);
  return last;
}

std::string AttendanceReport::csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // Each quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string AttendanceReport::csv(const std::vector<Attendee>& attendees, double until) {
  std::string out = "name,phone,role,joined,left,minutes\r\n";
  for (const Attendee& a : attendees) {
    // A name a spreadsheet would run as a formula is kept as text.
    std::string name = a.name;
    if (!name.empty() && std::strchr("=+-@\t\r", name[0]) != nullptr) name.insert(0, "'");
    for (const Attendee::Stay& stay : a.stays) {
      // An open stay ends at until but never before it began; minutes keep one decimal, e.g. 90
      // seconds gives 1.5.
      const double end = stay.left.value_or(std::max(until, stay.joined));
      char minutes[32];
      std::snprintf(minutes, sizeof minutes, "%.1f", std::max(0.0, end - stay.joined) / 60);
      out += csvField(name) + "," + csvField(a.phone) + "," + (a.chairperson ? "chairperson" : "participant") + "," +
             ConferenceTime::toLocal(stay.joined, true) + "," +
             (stay.left ? ConferenceTime::toLocal(*stay.left, true) : std::string()) + "," + minutes + "\r\n";
    }
  }
  return out;
}

}  // namespace dialbridge
