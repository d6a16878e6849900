/*
 * Reduces a ledger's events to the figures of its last run. lastRun finds where that run begins,
 * AttendanceReport::of turns its events into attendees, and of derives the start, end, peak and
 * per-person figures from their stays. longest, late and csv read only the people vector that of
 * filled.
 */
#include "conference/CallSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "gateway/ConferenceTime.h"

namespace dialbridge {

std::vector<AttendanceEvent> CallSummary::lastRun(const std::vector<AttendanceEvent>& events) {
  std::size_t from = 0;
  std::optional<double> run;
  bool endSeen = false;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AttendanceEvent& e = events[i];
    if (e.event == "run") {
      // A start different from the previous one begins a new run here; the same start repeated by
      // another file or writer does not.
      if (run && *run != e.at) from = i;
      // A changed start also forgets an end seen before it.
      if (!run || *run != e.at) endSeen = false;
      run = e.at;
    } else if (e.event == "end") {
      endSeen = true;
    } else if (endSeen && !e.key.empty()) {
      // Followed again after it ended, without a start time from the gateway.
      from = i;
      endSeen = false;
      // Clearing run keeps the next run line from moving the start again.
      run.reset();
    }
  }
  // With no start change and no member after an end, from stays 0 and every event is kept.
  return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
}

std::optional<CallSummary> CallSummary::of(const std::vector<AttendanceEvent>& all) {
  const std::vector<AttendanceEvent> events = lastRun(all);
  std::vector<Attendee> attendees = AttendanceReport::of(events);
  // People seen only by name changes have no stays and do not count.
  std::erase_if(attendees, [](const Attendee& a) { return a.stays.empty(); });
  if (attendees.empty()) return std::nullopt;

  CallSummary summary;
  // Without an end line, the summary ends at the latest poll.
  summary.end = AttendanceReport::lastPoll(events);
  std::optional<double> runStart;
  for (const AttendanceEvent& e : events) {
    if (e.event == "end") {
      summary.ended = true;
      // When several end lines exist, the last one gives the end.
      summary.end = e.at;
    } else if (e.event == "run" && !runStart) {
      runStart = e.at;
    }
  }
  double firstJoin = attendees.front().stays.front().joined;
  for (const Attendee& a : attendees) firstJoin = std::min(firstJoin, a.stays.front().joined);
  // The earlier of the gateway's start and the first join; e.g. a run start of 1000 and a first
  // join at 990 give 990.
  summary.start = runStart ? std::min(*runStart, firstJoin) : firstJoin;
  // end never precedes start, so duration is never negative.
  summary.end = std::max(summary.end, summary.start);

  // The peak: every stay's start and end in time order, a leave before a join at one instant.
  std::vector<std::pair<double, int>> steps;
  for (const Attendee& a : attendees) {
    Person person;
    person.name = a.name;
    person.phone = a.phone;
    person.chairperson = a.chairperson;
    person.firstJoined = a.stays.front().joined;
    person.lastLeft = a.stays.back().left;
    person.seconds = a.seconds(summary.end);
    person.stays = static_cast<int>(a.stays.size());
    // Joining at start plus 300 seconds is on time; at start plus 301 it is late.
    person.late = person.firstJoined > summary.start + kLateAfter;
    summary.personMinutes += person.seconds / 60;
    summary.people.push_back(std::move(person));
    for (const Attendee::Stay& stay : a.stays) {
      const double left = stay.left.value_or(std::max(summary.end, stay.joined));
      // A stay of zero length adds no steps.
      if (left <= stay.joined) continue;
      steps.emplace_back(stay.joined, 1);
      steps.emplace_back(left, -1);
    }
  }
  // Pairs sort by time, then by change, so at one instant -1 comes before +1 and a hand-over does
  // not raise the peak.
  std::sort(steps.begin(), steps.end());
  int inCall = 0;
  for (const auto& [at, change] : steps) {
    inCall += change;
    // Only a strictly higher count moves peakAt, so it keeps the first instant that reached the
    // peak.
    if (inCall > summary.peak) {
      summary.peak = inCall;
      summary.peakAt = at;
    }
  }
  return summary;
}

std::vector<const CallSummary::Person*> CallSummary::longest() const {
  std::vector<const Person*> out;
  long best = -1;
  for (const Person& p : people) {
    // Ties are by whole minutes: 89.6 and 90.4 minutes both round to 90.
    const long minutes = std::lround(p.seconds / 60);
    if (minutes > best) {
      best = minutes;
      out.clear();
    }
    if (minutes == best) out.push_back(&p);
  }
  return out;
}

std::vector<const CallSummary::Person*> CallSummary::late() const {
  std::vector<const Person*> out;
  for (const Person& p : people)
    if (p.late) out.push_back(&p);
  return out;
}

std::string CallSummary::csv() const {
  std::string out = "name,phone,role,first joined,last left,minutes,stays,late\r\n";
  for (const Person& p : people) {
    // A name a spreadsheet would run as a formula is kept as text.
    std::string name = p.name;
    if (!name.empty() && std::strchr("=+-@\t\r", name[0]) != nullptr) name.insert(0, "'");
    char minutes[32];
    // Minutes keep one decimal, e.g. 135 seconds gives 2.3.
    std::snprintf(minutes, sizeof minutes, "%.1f", p.seconds / 60);
    out += AttendanceReport::csvField(name) + "," + AttendanceReport::csvField(p.phone) + "," +
           (p.chairperson ? "chairperson" : "participant") + "," + ConferenceTime::toLocal(p.firstJoined, true) + "," +
           (p.lastLeft ? ConferenceTime::toLocal(*p.lastLeft, true) : std::string()) + "," + minutes + "," +
           std::to_string(p.stays) + "," + (p.late ? "yes" : "no") + "\r\n";
  }
  return out;
}

}  // namespace dialbridge
