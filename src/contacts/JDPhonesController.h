#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "contacts/ContactSections.h"
#include "gateway/HttpService.h"
#include "gateway/QueryContactsModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class UIWaitView;

// Fetch and select: the gateway's whole contact list of an account (selectType 1) or a
// conference code (0), with the contacts already kept marked; committing keeps exactly the
// selected ones. Set selectType, strAccount and strCode, then push; own it with
// std::make_shared.
class JDPhonesController : public ViewController, public TableDataSource, public HttpServiceDelegate {
 public:
  static constexpr double kRowBase = 29;
  static constexpr double kRowPerValue = 21;

  JDPhonesController();
  ~JDPhonesController() override;

  std::string className() const override { return "JDPhonesController"; }
  Record properties() const override;

  // Set by the opener.
  std::int32_t selectType = 1;
  std::string strAccount;
  std::string strCode;
  std::string selectTitle;  // the top label; no opener sets it

  const PersonList& selectPeoples() const { return selectPeoples_; }
  const PersonList& allSelectPeoples() const { return allSelectPeoples_; }
  std::int64_t selectCount() const { return selectCount_; }
  std::int32_t allDatasCount() const { return allDatasCount_; }
  bool isSearchResult() const { return list_.isSearchResult(); }
  UIWaitView* waitView() const { return waitView_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbSelectTitle;
  TextField tfSearch;
  Button btCommit;
  Button btSelectAll;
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

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void setTheDatas();
  void titleCommit();
  void finishSelect();
  void selectAll();
  void searchFieldValueChange();
  void back();

  ContactSections list_;
  PersonList selectPeoples_;
  PersonList allSelectPeoples_;
  std::int64_t selectCount_ = 0;
  std::int32_t allDatasCount_ = 0;
  QueryContactsModel queryModel_;
  PendingRequest request_;
  std::shared_ptr<UIWaitView> waitView_;
  bool saved_ = false;
};

}  // namespace dialbridge
