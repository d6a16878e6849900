#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conference/AttendanceLedger.h"

namespace dialbridge {

// The figures of one conference after it ended, from its attendance ledger: how long it
// ran, the most people in the call at once and when, how many joined, the person-minutes,
// who stayed longest and who came late. A ledger of a day may hold several runs of one
// conference (it was started again, or followed again after it ended): the summary is of
// the last. Times are seconds since 1970.
//   auto summary = CallSummary::of(AttendanceLedger::read(file));
//   if (summary) show(summary->peak, summary->late);
struct CallSummary {
  static constexpr double kLateAfter = 300;  // joined more than five minutes after the start

  struct Person {
    std::string name;  // as the gateway gave it ("" when it gave none)
    std::string phone;
    bool chairperson = false;
    double firstJoined = 0;
    std::optional<double> lastLeft;  // none while still in the call at the end seen
    double seconds = 0;              // in the call, over all stays
    int stays = 0;
    bool late = false;
  };

  double start = 0;    // the conference's start as the gateway gave it, else the first join
  double end = 0;      // when it ended, else the last poll
  bool ended = false;  // the ledger saw it end
  int peak = 0;        // the most in the call at once
  double peakAt = 0;   // when that many were first in the call
  double personMinutes = 0;
  std::vector<Person> people;  // everyone who joined, in order of first joining

  // The last run in the ledger's events; nothing when nobody was seen in it.
  static std::optional<CallSummary> of(const std::vector<AttendanceEvent>& events);
  // The events of the last run: from the last change of the conference's start, or the
  // first member seen after an end, to the end of the ledger.
  static std::vector<AttendanceEvent> lastRun(const std::vector<AttendanceEvent>& events);

  double duration() const { return end - start; }
  int joined() const { return static_cast<int>(people.size()); }
  // The longest stays (several on a tie within a minute); empty with nobody.
  std::vector<const Person*> longest() const;
  std::vector<const Person*> late() const;

  // RFC 4180 text, UTF-8 with CRLF: a header row and one row per person
  // ("name,phone,role,first joined,last left,minutes,stays,late"); times in the machine's
  // zone.
  std::string csv() const;
};

}  // namespace dialbridge
