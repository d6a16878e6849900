#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conference/RosterDiff.h"

namespace dialbridge {

// One line of an attendance ledger.
struct AttendanceEvent {
  // "present" (in the call when the ledger began), "left" (had left when the ledger began),
  // "join", "rejoin", "leave", "rename", "end" (the conference ended), "poll" (a poll that
  // saw no change), "run" (before "present" and "left": the conference's start in `at`,
  // when the gateway gave it).
  std::string event;
  double t = 0;                  // the poll that saw it
  double at = 0;                 // when it happened: the join or leave time (the poll's for "end")
  std::optional<double> joined;  // "left" and "leave": the stay's start, when known
  std::string key;               // RosterDiff::keyOf
  std::string name;
  std::string phone;
  bool chairperson = false;
};

// Who attended a conference and for how long, from the roster diff of every poll. One
// append-only file per conference and day (the machine's date) under the app's home, one
// JSON object per line; each poll's lines go out in one write, and a line cut short by a
// crash is dropped (and cut off before the next append), so a crash loses at most the last
// poll. Polls that see no change are noted too, so open stays count to the last poll of any
// writer. The first poll written to a file records who is in the call (with their join times)
// and who already left (with their leave times). Several writers (the app and the command
// line) may append to one ledger: readers take repeated records of one stay once.
// A stay belongs to a member id and telephone together. When the conference's start
// changes (the gateway started it again, and may hand its ids to other people), a new run
// begins: stays still open end at the last poll before it.
class AttendanceLedger {
 public:
  explicit AttendanceLedger(std::string code);

  // The ledger of a conference for the machine's date of `instant`.
  static std::filesystem::path fileFor(const std::string& code, double instant);
  // The ledger of a conference for a date "yyyy-MM-dd"; nothing for another text.
  static std::optional<std::filesystem::path> fileFor(const std::string& code, const std::string& date);

  // A successful poll at `now`. False when the file could not be written (logged once).
  bool record(const Roster& roster, double now);
  // The same, keeping the poll's roster itself rather than a copy.
  bool record(SharedRoster roster, double now);
  // The conference has ended.
  bool recordEnd(double now);

  const std::string& code() const { return code_; }
  std::filesystem::path file() const { return file_; }

  // The complete lines of a ledger file, oldest first; an unreadable or cut-short line is
  // skipped.
  static std::vector<AttendanceEvent> read(const std::filesystem::path& file);
  // One record line (no line break).
  static std::string line(const AttendanceEvent& event);

 private:
  bool append(const std::vector<AttendanceEvent>& events, double now);

  std::string code_;
  std::filesystem::path file_;  // the file the last poll went to
  SharedRoster last_ = std::make_shared<const Roster>();
  bool started_ = false;       // a poll went into file_
  std::optional<double> run_;  // the conference's start as last seen
  bool failed_ = false;
};

// One person's stays in a conference.
struct Attendee {
  struct Stay {
    double joined = 0;
    std::optional<double> left;  // none while still in the call
  };
  std::string key;
  std::string name;
  std::string phone;
  bool chairperson = false;
  std::vector<Stay> stays;
  int leaves = 0;

  // Seconds in the call; a stay still open counts up to `until`.
  double seconds(double until) const;
};

// The attendance of a ledger: each person with stays, in order of first joining.
class AttendanceReport {
 public:
  static std::vector<Attendee> of(const std::vector<AttendanceEvent>& events);
  // The last poll's time in the events (0 for none): where open stays end.
  static double lastPoll(const std::vector<AttendanceEvent>& events);
  // RFC 4180 text, UTF-8 with CRLF line ends: a header row and one row per stay
  // ("name,phone,role,joined,left,minutes"); times in the machine's zone; an open stay has
  // no "left" and counts up to `until`.
  static std::string csv(const std::vector<Attendee>& attendees, double until);
  // One CSV field, quoted when it holds a comma, a quote or a line break.
  static std::string csvField(const std::string& text);
};

}  // namespace dialbridge
