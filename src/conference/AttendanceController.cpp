/*
 * Lists each person found in the conference's attendance ledger for the current day and exports
 * the same data as a CSV file. reload reads the ledger file for strCode at the current time and
 * builds attendees_ with AttendanceReport, dropping people with no stays. It also records the last
 * poll in until_, which bounds open stays in the totals and in the CSV. strCode must be set before
 * viewDidLoad runs, which titles the screen, subscribes to the ledger-change notification so each
 * change triggers a reload, and loads once.
 */
#include "conference/AttendanceController.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "conference/LiveCompanion.h"
#include "gateway/ConferenceTime.h"
#include "platform/MainLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/SavePanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

// Height of every attendee row.
constexpr double kRowHeight = 64;

// Text of an instant from its twelfth character on, as shown for joins and leaves.
std::string clock(double instant) { return ConferenceTime::toLocal(instant).substr(11); }

std::string minutesText(double seconds) {
  // Rounds to whole minutes, half away from zero: 89 seconds gives 1 and 90 seconds gives 2.
  return formatText(localized("attendance_minutes"),
                    {std::to_string(static_cast<long long>(std::lround(seconds / 60)))});
}

}  // namespace

AttendanceController::AttendanceController() {
  publish("lbTitle", lbTitle);
  publish("lbSummary", lbSummary);
  publish("lbEmpty", lbEmpty);
  publish("btExport", btExport);
  publishTable("tbPeople", tbPeople, this);
  publishAction("back:", [this] { back(); });
  publishAction("exportCsv:", [this] { exportCsv(); });
}

AttendanceController::~AttendanceController() {
  // 0 means no observer was registered, as when the view never loaded.
  if (observer_ != 0) NotificationCenter::defaultCenter().remove(observer_);
}

void AttendanceController::viewDidLoad() {
  setTitle(formatText(localized("attendance_screen_title"), {strCode}));
  observer_ = NotificationCenter::defaultCenter().observe(LiveCompanion::kAttendanceChangedNotification,
                                                          whileAlive([this] { dispatch([this] { reload(); }); }));
  reload();
}

void AttendanceController::viewWillAppear() {
  lbTitle.text = title();
  lbEmpty.text = localized("attendance_empty");
  btExport.title = localized("attendance_export");
}

void AttendanceController::reload() {
  const auto events = AttendanceLedger::read(AttendanceLedger::fileFor(strCode, MainLoop::main().now()));
  attendees_ = AttendanceReport::of(events);
  // People who never had a stay are left out of the rows, the counts and the export.
  std::erase_if(attendees_, [](const Attendee& a) { return a.stays.empty(); });
  until_ = AttendanceReport::lastPoll(events);
  int inCall = 0;
  for (const Attendee& a : attendees_)
    if (!a.stays.empty() && !a.stays.back().left) ++inCall;
  lbSummary.text =
      formatText(localized("attendance_summary"), {std::to_string(attendees_.size()), std::to_string(inCall)});
  // With nobody seen, only the empty label shows; the summary and the export button are hidden.
  lbSummary.hidden = attendees_.empty();
  lbEmpty.hidden = !attendees_.empty();
  btExport.hidden = attendees_.empty();
}

void AttendanceController::exportCsv() {
  // Nothing is exported while the list is empty.
  if (attendees_.empty()) return;
  const std::string name = SavePanel::fileNamePart(strCode);
  SavePanel::Request request;
  request.title = localized("attendance_export_title");
  // The code part comes from SavePanel::fileNamePart; when that is empty, the name drops it and
  // its dash, leaving attendance-, the first ten characters of the current local time, then .csv.
  request.suggestedName = "attendance-" + (name.empty() ? std::string() : name + "-") +
                          ConferenceTime::toLocal(MainLoop::main().now()).substr(0, 10) + ".csv";
  request.filter = localized("attendance_filter");
  request.bytes = csv();
  // A cancelled save shows nothing; saved and failed each give a notice with the path or the
  // error.
  SavePanel::save(std::move(request), [](const SavePanel::Result& result) {
    if (result.outcome == SavePanel::Outcome::kSaved) {
      AlertView::showNotice(localized("other_notice"), formatText(localized("attendance_saved"), {result.path}),
                            localized("other_confirm"));
    } else if (result.outcome == SavePanel::Outcome::kFailed) {
      AlertView::showNotice(localized("other_notice"), formatText(localized("attendance_failed"), {result.error}),
                            localized("other_confirm"));
    }
  });
}

std::string AttendanceController::csv() const { return AttendanceReport::csv(attendees_, until_); }

int AttendanceController::numberOfRows(const TableView&, int) const { return static_cast<int>(attendees_.size()); }

std::string AttendanceController::rowKey(const TableView&, int, int row) const {
  // Keys come from the attendee so that rows keep their identity across reloads; out-of-range rows
  // get an empty key.
  return row >= 0 && row < static_cast<int>(attendees_.size()) ? attendees_[static_cast<std::size_t>(row)].key
                                                               : std::string();
}

Record AttendanceController::rowContent(const TableView&, int, int row) const {
  if (row < 0 || row >= static_cast<int>(attendees_.size())) return Record::object();
  const Attendee& a = attendees_[static_cast<std::size_t>(row)];
  std::string stays;
  // Stays are joined with commas as start–end, and an open stay ends in the localized word for
  // now.
  for (const Attendee::Stay& stay : a.stays) {
    if (!stays.empty()) stays += ", ";
    stays += clock(stay.joined) + "–" + (stay.left ? clock(*stay.left) : localized("attendance_now"));
  }
  const bool inCall = !a.stays.empty() && !a.stays.back().left;
  // A person without a name shows the phone number instead; the total counts open stays up to
  // until_.
  return Record{{"name", a.name.empty() ? a.phone : a.name},
                {"phone", a.phone},
                {"chairperson", a.chairperson},
                {"inCall", inCall},
                {"joins", static_cast<int>(a.stays.size())},
                {"leaves", a.leaves},
                {"stays", stays},
                {"total", minutesText(a.seconds(until_))},
                {"counts", formatText(localized("attendance_counts"),
                                      {std::to_string(a.stays.size()), std::to_string(a.leaves)})}};
}

double AttendanceController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void AttendanceController::back() {
  // Pops only when inside a navigation controller.
  if (navigationController() != nullptr) navigationController()->pop();
}

}  // namespace dialbridge
