#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conference/CallSummary.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

// The summary after a call, shown when live control leaves a conference that ended: the
// figures of its last run in the attendance ledger (see CallSummary), one per row, with
// Export (CSV, one row per person) and Copy (the figures as text). Set strCode and file
// before pushing; own it with std::make_shared.
class CallSummaryController : public ViewController, public TableDataSource {
 public:
  CallSummaryController();

  std::string className() const override { return "CallSummaryController"; }

  // Set by the opener.
  std::string strCode;
  std::filesystem::path file;  // the ledger the live screen wrote

  const std::optional<CallSummary>& summary() const { return summary_; }
  // The figures as plain text, as Copy puts them on the clipboard.
  std::string text() const;

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbWhen;
  Label lbEmpty;
  Button btExport;  // hidden with btCopy while nobody was seen
  Button btCopy;
  TableView tbFigures;

  // TableDataSource
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;

 private:
  struct Figure {
    std::string key;
    std::string label;
    std::string value;
  };
  void exportCsv();
  void copyText();
  void back();

  std::optional<CallSummary> summary_;
  std::vector<Figure> figures_;
};

}  // namespace dialbridge
