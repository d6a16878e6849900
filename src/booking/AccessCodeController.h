#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/ViewController.h"

namespace dialbridge {

class MJCodeManager;

// Chooses the access number that calls dial: typed in, or picked from a drop-down of the
// stored numbers (the user's own, newest first, above the 24 built-in ones). Saving stores
// a number not yet listed and makes it the "accessCode"; only what a phone can dial is
// taken. The user's own numbers can be deleted, the built-in ones cannot. Own it with
// std::make_shared.
class AccessCodeController : public ViewController, public TableDataSource {
 public:
  static constexpr double kRowHeight = 55;
  static constexpr double kTallListHeight = 360;
  static constexpr double kShortListHeight = 300;
  // Digits in the number dialled before any pause.
  static constexpr int kMinDigits = 5;
  static constexpr int kMaxDigits = 15;

  AccessCodeController();

  // The number as stored and dialled when text is one a phone can dial: digits with an
  // optional leading "+", spaces and dashes between them (dropped), and commas for pauses
  // followed by more digits; 5 to 15 digits before the first pause. Nothing otherwise.
  static std::optional<std::string> dialableNumber(std::string_view text);

  std::string className() const override { return "AccessCodeController"; }

  // Screen height in points: how tall the open list is.
  double screenHeight = 568;
  bool isShowView() const { return isShowView_; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TextField tfJcode;
  Button btClear;
  Button btShow;
  Button btnSave;
  TableView tbJCodeView;

  // TableDataSource: the stored numbers, keyed by number.
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;
  bool canDeleteRow(const TableView& table, int section, int row) const override;
  void deleteRow(TableView& table, int section, int row) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void valueChange();
  void clearInput();
  void showAccountView();
  void hideAccountView();
  void login();
  void back();

  MJCodeManager* jcodeManager_ = nullptr;
  bool isShowView_ = false;
};

}  // namespace dialbridge
