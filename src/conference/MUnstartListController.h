#pragma once

#include <memory>
#include <string>

#include "gateway/HttpService.h"
#include "gateway/QueryConfListModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class UIWaitView;

// The host's booked conferences that have not started yet, queried once per visit. Set
// strAccount before it loads. Own it with std::make_shared.
class MUnstartListController : public ViewController, public TableDataSource, public HttpServiceDelegate {
 public:
  MUnstartListController();
  ~MUnstartListController() override;

  std::string className() const override { return "MUnstartListController"; }

  // Set by the opener before the list loads.
  std::string strAccount;

  UIWaitView* waitView() const { return waitView_.get(); }
  const std::vector<MConfModel>& conferences() const { return queryModel_.rpConfListData; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TableView tbMainTable;

  // TableDataSource: one row per booked conference.
  int numberOfRows(const TableView& table, int section) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void back();

  std::shared_ptr<UIWaitView> waitView_;
  QueryConfListModel queryModel_;
  PendingRequest request_;
};

}  // namespace dialbridge
