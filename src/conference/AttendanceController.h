#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conference/AttendanceLedger.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

// Who attended a conference today, from its attendance ledger: each person with joins,
// leaves and the time in the call; it follows the ledger as live control writes to it.
// Set strCode before pushing; own it with std::make_shared.
class AttendanceController : public ViewController, public TableDataSource {
 public:
  AttendanceController();
  ~AttendanceController() override;

  std::string className() const override { return "AttendanceController"; }

  // Set by the opener.
  std::string strCode;

  const std::vector<Attendee>& attendees() const { return attendees_; }
  // Where open stays end: the last poll the ledger noted.
  double until() const { return until_; }
  // The attendance as CSV (see AttendanceReport::csv).
  std::string csv() const;

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbSummary;
  Label lbEmpty;
  Button btExport;  // hidden while nobody was seen
  TableView tbPeople;

  // TableDataSource
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;

 private:
  void reload();
  void exportCsv();
  void back();

  std::vector<Attendee> attendees_;
  double until_ = 0;
  std::uint64_t observer_ = 0;
};

}  // namespace dialbridge
