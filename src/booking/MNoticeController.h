#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "booking/CalendarInvite.h"
#include "gateway/MConfModel.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

// The notice of a booked conference: its number and the password of each of the three
// groups (chairperson, participants, listen-only), each with buttons that invite that group
// by text message or e-mail, save the group's calendar invitation (.ics) and copy its
// one-tap dial link. Set selectType (0 from the booked list, 1 right after a booking),
// conference and strAccount before pushing; own it with std::make_shared.
class MNoticeController : public ViewController, public TableDataSource {
 public:
  static constexpr int kTagHost = 900;
  static constexpr int kTagGeneral = 901;
  static constexpr int kTagListenOnly = 902;

  MNoticeController();

  std::string className() const override { return "MNoticeController"; }

  // Set by the opener.
  std::int32_t selectType = 0;
  MConfModel conference;
  std::string strAccount;

  // The group whose invitation was chosen last: 0 chairperson, 1 participants, 2 listen-only.
  std::int32_t peopleType() const { return peopleType_; }

  // The calendar invitation of a group (tag 900-902); nothing when the start is unknown.
  std::optional<CalendarInvite> calendarInvite(int tag) const;
  // The group-independent one-tap dial link for the access number in use; empty without one.
  std::string dialLink() const;

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TableView tbGroups;

  // TableDataSource: the three groups.
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void noticePeople(int tag);
  void chose(int tag, int buttonIndex);
  void addToCalendar(int tag);
  void copyDialLink(int tag);
  void back();

  std::int32_t peopleType_ = 0;
};

}  // namespace dialbridge
