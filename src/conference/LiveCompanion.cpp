/*
 * Turns each successful roster poll of a live conference into the extras that the settings can
 * switch off: ledger lines (announced by kAttendanceChangedNotification), a desktop notification
 * or a screen-reader announcement of who joined or left, and a warning around the booked end time
 * driven by two MainLoop timers. pollSucceeded compares each roster with the one before it.
 * conferenceEnded closes the ledger and stops the timers, after which summaryAfterCall decides
 * whether there is a summary to show. The flags are read only in the constructor, so a changed
 * setting applies to the next companion. The timer callbacks capture this, which is why both the
 * destructor and setEndTime cancel them first.
 */
#include "conference/LiveCompanion.h"

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "conference/CallSummaryController.h"
#include "gateway/ConferenceTime.h"
#include "platform/NotificationCenter.h"
#include "platform/Notifier.h"
#include "platform/SettingsStore.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

LiveCompanion::LiveCompanion(std::string code, NameOf nameOf) : code_(std::move(code)), nameOf_(std::move(nameOf)) {
  SettingsStore& store = SettingsStore::standard();
  // Without this flag no ledger exists, so ledger() is null and summaryAfterCall always returns
  // null.
  if (store.flag(settings::kAttendanceLedger, true)) ledger_ = std::make_unique<AttendanceLedger>(code_);
  alerts_ = store.flag(settings::kJoinAlerts, true);
  warnings_ = store.flag(settings::kEndWarning, true);
  summary_ = store.flag(settings::kCallSummary, true);
}

// The pending timer callbacks hold this, so they must not outlive the object.
LiveCompanion::~LiveCompanion() { cancelTimers(); }

void LiveCompanion::pollSucceeded(SharedRoster shared, double now) {
  // A null roster is ignored entirely: it neither counts as a first poll nor replaces last_.
  if (!shared) return;
  const Roster& roster = *shared;
  if (ledger_ && ledger_->record(shared, now)) NotificationCenter::defaultCenter().post(kAttendanceChangedNotification);
  // The first poll is never diffed, because last_ is still the empty roster and everyone present
  // would read as a join.
  if (polled_ && alerts_) {
    const std::vector<RosterChange> changes = RosterDiff::between(*last_, roster);
    if (!ApplicationState::isActive()) {
      const std::string text = alertText(changes, nameOf_);
      if (!text.empty()) Notifier::shared().notify(formatText(localized("live_alert_title"), {code_}), text);
    } else if (std::string text = announcementText(changes, nameOf_); !text.empty()) {
      announcement_ = std::move(text);
      ++announcements_;
    }
  }
  // Sticky: once any poll shows present or departed members, the summary stays possible.
  seenSomeone_ = seenSomeone_ || !roster.present.empty() || !roster.departed.empty();
  last_ = std::move(shared);
  polled_ = true;
}

void LiveCompanion::conferenceEnded(double now) {
  if (ledger_ && ledger_->recordEnd(now)) NotificationCenter::defaultCenter().post(kAttendanceChangedNotification);
  // Any later poll is then diffed against an empty roster, so everyone present in it reads as
  // joined.
  last_ = std::make_shared<const Roster>();
  ended_ = true;
  cancelTimers();
}

std::shared_ptr<ViewController> LiveCompanion::summaryAfterCall() const {
  // All five conditions must hold. A ledger that never wrote a file gives no summary, even when
  // the conference had members.
  if (!ended_ || !seenSomeone_ || !summary_ || !ledger_ || ledger_->file().empty()) return nullptr;
  auto summary = std::make_shared<CallSummaryController>();
  summary->strCode = code_;
  summary->file = ledger_->file();
  return summary;
}

std::string LiveCompanion::alertText(const std::vector<RosterChange>& changes, const NameOf& nameOf) {
  std::vector<const RosterChange*> joined, left;
  for (const RosterChange& change : changes) {
    // Kinds other than left, joined and rejoined (renames) fall through both tests and are
    // dropped, so a poll with only renames gives "".
    if (change.kind == RosterChange::Kind::kLeft) left.push_back(&change);
    if (change.kind == RosterChange::Kind::kJoined || change.kind == RosterChange::Kind::kRejoined)
      joined.push_back(&change);
  }
  auto name = [&](const RosterChange& change) {
    std::string shown = nameOf ? nameOf(change.member) : change.member.strUserName;
    // The telephone number stands in when the display name is empty.
    return shown.empty() ? change.member.strTelephone : shown;
  };
  // Exactly one change is named. For example, 3 joins and 1 leave instead give two counted parts,
  // "3" and "1", joined by the separator.
  if (joined.size() + left.size() == 1) {
    return joined.empty() ? formatText(localized("live_alert_left"), {name(*left.front())})
                          : formatText(localized("live_alert_joined"), {name(*joined.front())});
  }
  std::vector<std::string> parts;
  if (!joined.empty()) parts.push_back(formatText(localized("live_alert_n_joined"), {std::to_string(joined.size())}));
  if (!left.empty()) parts.push_back(formatText(localized("live_alert_n_left"), {std::to_string(left.size())}));
  std::string text;
  // The separator goes only between parts, so a single part has none.
  for (const std::string& part : parts) text += (text.empty() ? "" : localized("live_alert_separator")) + part;
  return text;
}

std::string LiveCompanion::announcementText(const std::vector<RosterChange>& changes, const NameOf& nameOf) {
  std::vector<std::string> joined, left;
  for (const RosterChange& change : changes) {
    const bool leaving = change.kind == RosterChange::Kind::kLeft;
    if (!leaving && change.kind != RosterChange::Kind::kJoined && change.kind != RosterChange::Kind::kRejoined)
      continue;
    std::string shown = nameOf ? nameOf(change.member) : change.member.strUserName;
    (leaving ? left : joined).push_back(shown.empty() ? change.member.strTelephone : std::move(shown));
  }
  const std::string separator = localized("live_announce_names_separator");
  auto part = [&](const char* key, const std::vector<std::string>& names) {
    std::string list;
    // With 7 joins, names 0 to 4 are listed, then the separator and "…" are appended, and the
    // count passed is still 7.
    for (std::size_t i = 0; i < names.size() && i < kAnnouncedNames; ++i) list += (i ? separator : "") + names[i];
    if (names.size() > kAnnouncedNames) list += separator + "…";
    return formatText(localized(key), {std::to_string(names.size()), list});
  };
  std::string text;
  if (!joined.empty()) text = part(localizationKey("live_announce_joined"), joined);
  if (!left.empty())
    text +=
        (text.empty() ? "" : localized("live_announce_separator")) + part(localizationKey("live_announce_left"), left);
  return text;
}

// --- the end-time warning ------------------------------------------------------------------

void LiveCompanion::setEndTime(std::optional<double> end) {
  // Timers from an earlier end time are cleared, so only the new end can fire a warning.
  cancelTimers();
  end_ = end;
  if (!warnings_ || !end) {
    // The callback runs only when a shown warning is actually removed.
    if (!warning_.empty()) {
      warning_.clear();
      if (onWarningChanged) onWarningChanged();
    }
    return;
  }
  MainLoop& loop = MainLoop::main();
  const double now = loop.now();
  // Already past the end: only the "over" text, and no timers are started.
  if (now >= *end) {
    showWarning("live_end_over");
    return;
  }
  // Inside the lead, for example now = 1400 with end = 1600, the "soon" text shows at once. With
  // now = 1000, the soon timer waits 300 s instead. In both cases the over timer fires when the
  // end is reached.
  if (now >= *end - kWarningLead) {
    showWarning("live_end_soon");
  } else {
    soonTimer_ = loop.after(*end - kWarningLead - now, [this] {
      // Zeroed before the warning, so a later cancelTimers does not cancel a timer that has
      // already fired.
      soonTimer_ = 0;
      showWarning("live_end_soon");
    });
  }
  overTimer_ = loop.after(*end - now, [this] {
    overTimer_ = 0;
    showWarning("live_end_over");
  });
}

void LiveCompanion::showWarning(const char* key) {
  // setEndTime stores end_ before any call to this, so the guard only matters if end_ was cleared.
  if (!end_) return;
  // The end time is shown as the part of ConferenceTime::toLocal's text from the twelfth character
  // on.
  warning_ = formatText(localized(key), {ConferenceTime::toLocal(*end_).substr(11)});
  // A background window also gets a desktop notification. The text is kept either way, for when
  // the window returns.
  if (!ApplicationState::isActive())
    Notifier::shared().notify(formatText(localized("live_alert_title"), {code_}), warning_);
  if (onWarningChanged) onWarningChanged();
}

void LiveCompanion::cancelTimers() {
  if (soonTimer_ != 0) MainLoop::main().cancel(soonTimer_);
  if (overTimer_ != 0) MainLoop::main().cancel(overTimer_);
  soonTimer_ = overTimer_ = 0;
}

}  // namespace dialbridge
