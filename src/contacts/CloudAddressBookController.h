#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contacts/ContactSections.h"
#include "contacts/PersonInfos.h"
#include "gateway/OnlineUserInfo.h"
#include "platform/ui/ViewController.h"

namespace dialbridge {

class CloudAddressBookController;

// The opener's side of the picker: told the picked entries (one number or e-mail address in
// `phone` each, in selection order) when the user commits.
class CloudAddressBookControllerDelegate {
 public:
  virtual ~CloudAddressBookControllerDelegate() = default;
  virtual void finishSelecPhone(CloudAddressBookController& picker, const PersonList& selectPeople) = 0;
};

// The contact picker: the numbers kept for a conference code (selectType 0) or a host
// account (1), or the device address book (2); phone numbers (operType 0) or e-mail
// addresses (1). Members in the conference are left out of the device list and shown
// marked, not selectable, in the code list. The user selects entries (one number only once), searches, and commits to
// the delegate; the cloud lists also offer deleting kept numbers and the screens that fetch
// and refresh them. Set the fields below, then push; own it with std::make_shared.
class CloudAddressBookController : public ViewController, public TableDataSource {
 public:
  static constexpr int kTagTabLeft = 200;
  static constexpr int kTagTabRight = 201;
  static constexpr double kMenuSlide = 0.3;
  static constexpr double kRowHeight = 50;

  CloudAddressBookController();

  std::string className() const override { return "CloudAddressBookController"; }
  Record properties() const override;

  // Set by the opener.
  std::int32_t selectType = 0;      // 0 code, 1 account, 2 device
  std::int32_t operType = 0;        // 0 numbers, 1 e-mail addresses
  std::int32_t controllerType = 0;  // 0 live control (commit calls), 1 invitation
  std::string strCode;
  std::string strAccount;
  std::vector<OnlineUserInfo> onlinePeoples;  // not offered from the code and device lists
  std::weak_ptr<CloudAddressBookControllerDelegate> mDelegate;

  const PersonList& selectPeoples() const { return selectPeoples_; }
  std::int64_t selectCount() const { return selectCount_; }
  std::int32_t allDatasCount() const { return allDatasCount_; }
  bool isSearchResult() const { return list_.isSearchResult(); }
  bool isShowMenuView() const { return isShowMenuView_; }
  const SectionedPersons& letterDatas() const { return list_.letterDatas(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TextField tfSearch;
  Button btTabLeft;   // tag 200
  Button btTabRight;  // tag 201
  ImageView ivEmpty;  // the empty-list notice of a cloud list
  Button btCommit;
  Button btTop;  // fetch cloud contacts
  Label lbSync;
  Button btMenu;
  View vMenu;
  Label lbMenuContent;
  Button btSync;
  Button btSelectAll;
  Label lbSelectAll;
  Button btDelete;
  Label lbDelete;
  TableView tbContacts;

  // TableDataSource
  int numberOfSections(const TableView& table) const override;
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  std::string titleForSection(const TableView& table, int section) const override;
  std::vector<std::string> sectionIndexTitles(const TableView& table) const override;
  int sectionForSectionIndexTitle(const TableView& table, const std::string& title, int index) const override;
  void didSelectRow(TableView& table, int section, int row) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  bool isCloudList() const { return selectType != 2; }
  // An entry of the code list whose number is a member's now: shown, but not selectable.
  bool isInCall(const PersonInfos& entry) const;
  void loadList();
  void showNoticeOrTable();
  void clearSelection();
  void titleCommit();
  void back();
  void finishSelect();
  void selectAll();
  void searchFieldValueChange();
  void showBottomMenuView();
  void hideBottomMenuView();
  void openCloudView();
  void updateContacts();
  void deleteContacts();
  void deleteSelected();
  void changeAddressType(int tag);

  ContactSections list_;
  PersonList selectPeoples_;
  std::int64_t selectCount_ = 0;
  std::int32_t allDatasCount_ = 0;
  std::string strBtTitle_;
  bool isShowMenuView_ = false;
  bool deviceDenied_ = false;
};

}  // namespace dialbridge
