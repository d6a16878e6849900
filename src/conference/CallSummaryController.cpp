/*
 * Shows the summary of one conference's last run and lets the user copy it or export it as CSV.
 * The constructor publishes the labels, buttons, table and actions by name. viewDidLoad reads the
 * ledger at file, builds the CallSummary and turns it into labelled figures_ rows, and
 * viewWillAppear fills the labels, showing either the empty notice or the summary parts. The table
 * callbacks, text, copyText and exportCsv all read summary_ and figures_, so they reflect the last
 * viewDidLoad.
 */
#include "conference/CallSummaryController.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "gateway/ConferenceTime.h"
#include "platform/Pasteboard.h"
#include "platform/SavePanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

// Every figure row has this height.
constexpr double kRowHeight = 56;

// Drops the first eleven characters of the local time text; exportCsv uses its first ten as the
// date.
std::string clock(double instant) { return ConferenceTime::toLocal(instant).substr(11); }

// Whole minutes rounded half away from zero: 89 seconds gives "1", 90 gives "2".
std::string minutes(double seconds) { return std::to_string(static_cast<long long>(std::lround(seconds / 60))); }

std::string durationText(double seconds) {
  const long long total = std::lround(seconds / 60);
  // Below an hour only minutes are shown; otherwise hours and the rest, e.g. 135 minutes gives 2
  // and 15.
  if (total < 60) return formatText(localized("summary_minutes"), {std::to_string(total)});
  return formatText(localized("summary_hours"), {std::to_string(total / 60), std::to_string(total % 60)});
}

// Falls back to the phone when the gateway gave no name.
std::string nameOf(const CallSummary::Person& p) { return p.name.empty() ? p.phone : p.name; }

std::string namesOf(const std::vector<const CallSummary::Person*>& people, bool withTimes) {
  std::string text;
  for (const CallSummary::Person* p : people) {
    if (!text.empty()) text += localized("live_alert_separator");
    // withTimes adds each person's first join time through summary_late_person.
    text += withTimes ? formatText(localized("summary_late_person"), {nameOf(*p), clock(p->firstJoined)}) : nameOf(*p);
  }
  return text;
}

}  // namespace

CallSummaryController::CallSummaryController() {
  publish("lbTitle", lbTitle);
  publish("lbWhen", lbWhen);
  publish("lbEmpty", lbEmpty);
  publish("btExport", btExport);
  publish("btCopy", btCopy);
  publishTable("tbFigures", tbFigures, this);
  publishAction("back:", [this] { back(); });
  publishAction("exportCsv:", [this] { exportCsv(); });
  publishAction("copyText:", [this] { copyText(); });
}

void CallSummaryController::viewDidLoad() {
  setTitle(formatText(localized("summary_screen_title"), {strCode}));
  // The ledger is read again on each load; when nobody was seen in its last run, summary_ is empty
  // and figures_ stays empty.
  summary_ = CallSummary::of(AttendanceLedger::read(file));
  figures_.clear();
  if (summary_) {
    const CallSummary& s = *summary_;
    const auto longest = s.longest();
    std::string longestText = namesOf(longest, false);
    // The minutes come from the first tied person; ties share one rounded minute, so the number
    // fits all of them.
    if (!longest.empty())
      longestText = formatText(localized("summary_longest_value"), {longestText, minutes(longest.front()->seconds)});
    const auto late = s.late();
    figures_ = {
        {"duration", localized("summary_duration"), durationText(s.duration())},
        {"peak", localized("summary_peak"),
         formatText(localized("summary_peak_value"), {std::to_string(s.peak), clock(s.peakAt)})},
        {"joined", localized("summary_joined"), std::to_string(s.joined())},
        {"personMinutes", localized("summary_person_minutes"), minutes(s.personMinutes * 60)},
        {"longest", localized("summary_longest"), longestText},
        {"late", localized("summary_late"), late.empty() ? localized("summary_nobody") : namesOf(late, true)},
    };
  }
}

void CallSummaryController::viewWillAppear() {
  lbTitle.text = title();
  lbEmpty.text = localized("summary_empty");
  // lbEmpty shows only without a summary, lbWhen only with one.
  lbEmpty.hidden = summary_.has_value();
  lbWhen.hidden = !summary_;
  if (summary_) {
    // Ended and still-running conferences use different texts; both give the start's full local
    // time and the end's time of day.
    lbWhen.text = formatText(localized(summary_->ended ? "summary_when_ended" : "summary_when_running"),
                             {ConferenceTime::toLocal(summary_->start), clock(summary_->end)});
  }
  btExport.title = localized("attendance_export");
  btCopy.title = localized("summary_copy");
  // Both buttons are hidden without a summary.
  btExport.hidden = btCopy.hidden = !summary_;
}

std::string CallSummaryController::text() const {
  // The title, the when line as viewWillAppear last set it, then one "label: value" line per
  // figure.
  std::string out = title() + "\n";
  if (!summary_) return out + localized("summary_empty") + "\n";
  out += lbWhen.text + "\n";
  for (const Figure& f : figures_) out += f.label + ": " + f.value + "\n";
  return out;
}

void CallSummaryController::copyText() {
  if (!summary_) return;
  Pasteboard::general().setString(text());
  AlertView::showNotice(localized("other_notice"), localized("summary_copied"), localized("other_confirm"));
}

void CallSummaryController::exportCsv() {
  if (!summary_) return;
  const std::string name = SavePanel::fileNamePart(strCode);
  SavePanel::Request request;
  request.title = localized("summary_export_title");
  // The name is summary-<code part>-<start date>.csv, without the code part when
  // SavePanel::fileNamePart gives nothing.
  request.suggestedName = "summary-" + (name.empty() ? std::string() : name + "-") +
                          ConferenceTime::toLocal(summary_->start).substr(0, 10) + ".csv";
  request.filter = localized("attendance_filter");
  // The CSV text is built before the panel opens.
  request.bytes = summary_->csv();
  // Only saved and failed outcomes show a notice; any other outcome passes silently.
  SavePanel::save(std::move(request), [](const SavePanel::Result& result) {
    if (result.outcome == SavePanel::Outcome::kSaved) {
      AlertView::showNotice(localized("other_notice"), formatText(localized("summary_saved"), {result.path}),
                            localized("other_confirm"));
    } else if (result.outcome == SavePanel::Outcome::kFailed) {
      AlertView::showNotice(localized("other_notice"), formatText(localized("attendance_failed"), {result.error}),
                            localized("other_confirm"));
    }
  });
}

int CallSummaryController::numberOfRows(const TableView&, int) const { return static_cast<int>(figures_.size()); }

std::string CallSummaryController::rowKey(const TableView&, int, int row) const {
  // A row outside figures_ gets an empty key.
  return row >= 0 && row < static_cast<int>(figures_.size()) ? figures_[static_cast<std::size_t>(row)].key
                                                             : std::string();
}

Record CallSummaryController::rowContent(const TableView&, int, int row) const {
  // A row outside figures_ gets an empty object.
  if (row < 0 || row >= static_cast<int>(figures_.size())) return Record::object();
  const Figure& f = figures_[static_cast<std::size_t>(row)];
  return Record{{"label", f.label}, {"value", f.value}};
}

double CallSummaryController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void CallSummaryController::back() {
  // Does nothing when the screen is not inside a navigation controller.
  if (navigationController() != nullptr) navigationController()->pop();
}

}  // namespace dialbridge
