#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace dialbridge {

// The settings: refresh interval of live control, access number, own phone number, keeping
// the screen lit, the interface language, help and about, and a call to the customer
// hotline. Rows are rebuilt on every appearance, so values changed on the screens it opens
// show on return. Switching the language re-texts every open screen at once. Own it with
// std::make_shared.
class SetViewController : public ViewController, public TableDataSource {
 public:
  static constexpr int kSheetInterval = 100;
  static constexpr int kSheetLanguage = 101;
  static constexpr int kSheetReminder = 102;
  static constexpr double kRowHeight = 50;
  static constexpr double kHeaderHeight = 6;
  static constexpr double kCallFooterHeight = 85;

  SetViewController();

  std::string className() const override { return "SetViewController"; }
  Record properties() const override;

  // The row titles, one list per section.
  const std::array<std::vector<std::string>, 3>& maDatas() const { return maDatas_; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Button btTime;
  View vSheetView;
  Button btCall;
  TableView tbMainView;

  // TableDataSource
  int numberOfSections(const TableView& table) const override;
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;

 protected:
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void initViews();
  void showIntervalSheet();
  void showLanguageSheet();
  void showReminderSheet();
  void sheetAnswered(int tag, int buttonIndex);
  void changeHighLight();
  void callTheMark();
  // Switches one of live control's extras (0 ledger, 1 caller names, 2 alerts, 3 end warning).
  void changeExtra(int index);
  void back();
  bool highlighted() const;
  void push(std::shared_ptr<ViewController> screen);

  std::array<std::vector<std::string>, 3> maDatas_;
};

}  // namespace dialbridge
