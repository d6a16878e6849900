#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booking/CalendarInvite.h"
#include "gateway/MConfModel.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

// The notice of a booked conference: its number and the password of each of the three
// groups (chairperson, participants, listen-only), each with buttons that invite that group
// by text message or e-mail, save the group's calendar invitation (.ics) and copy its
// one-tap dial link. Set selectType (0 from the booked list, 1 right after a booking),
// conference and strAccount before pushing; own it with std::make_shared. After a series is
// booked, set series instead of conference: a list of its conferences (booked ones with
// their numbers and passwords, the others with the reason and a button that books them)
// chooses what the group buttons act on, one conference or all of them.
class SeriesBooking;

class MNoticeController : public ViewController, public TableDataSource {
 public:
  static constexpr int kTagHost = 900;
  static constexpr int kTagGeneral = 901;
  static constexpr int kTagListenOnly = 902;

  MNoticeController();
  ~MNoticeController() override;

  std::string className() const override { return "MNoticeController"; }

  // Set by the opener.
  std::int32_t selectType = 0;
  MConfModel conference;
  std::string strAccount;
  std::shared_ptr<SeriesBooking> series;

  // The group whose invitation was chosen last: 0 chairperson, 1 participants, 2 listen-only.
  std::int32_t peopleType() const { return peopleType_; }

  // The calendar invitation of a group (tag 900-902); nothing when the start is unknown.
  std::optional<CalendarInvite> calendarInvite(int tag) const;
  // The group-independent one-tap dial link for the access number in use; empty without one.
  std::string dialLink() const;
  // With a series: the conference the group buttons act on, 0 for all of them.
  int scope() const { return scope_; }
  // The calendar invitations of a group for every booked conference of the series (in scope 0).
  std::vector<CalendarInvite> seriesInvites(int tag) const;

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TableView tbGroups;
  TableView tbOccurrences;  // a series' conferences; empty without one
  Label lbSeries;           // a series' summary; hidden without one
  Button btnSeriesRetry;    // books what the series still lacks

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
  void selectOccurrence(int number);
  void retrySeries();
  void seriesChanged();
  CalendarInvite inviteFor(const MConfModel& conference, int tag, double start, double end) const;

  std::int32_t peopleType_ = 0;
  int scope_ = 0;
};

}  // namespace dialbridge
