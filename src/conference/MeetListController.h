#pragma once

#include <memory>
#include <string>
#include <thread>

#include "conference/MeetingController.h"
#include "conference/RefreshView.h"
#include "gateway/HttpService.h"
#include "gateway/QueryConfListModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class UIWaitView;

// The logged-in host's running conferences, reloaded by pulling the list down or when the
// live control screen opened from it ends a conference. Remembers the account on a
// background thread when it loads. Set strAccount, isSavePassword and strpwd before it
// loads. Own it with std::make_shared.
class MeetListController : public ViewController,
                           public TableDataSource,
                           public HttpServiceDelegate,
                           public MeetingControllerDelegate {
 public:
  static constexpr int kAlertLeave = 0;

  MeetListController();
  ~MeetListController() override;

  std::string className() const override { return "MeetListController"; }
  Record properties() const override;

  // Set by the login screen before the list loads.
  std::string strAccount;
  bool isSavePassword = false;
  std::string strpwd;

  bool isRefreshIng() const { return refreshView_.isRefreshing(); }
  const RefreshView& refreshView() const { return refreshView_; }
  UIWaitView* waitView() const { return waitView_.get(); }
  const std::vector<MConfModel>& conferences() const { return queryModel_.rpConfListData; }
  // Waits until the account is remembered (tests, shutdown).
  void waitForSave();

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbNotice;
  View vNotice;
  TableView tbMainTable;

  // TableDataSource: one row per running conference.
  int numberOfRows(const TableView& table, int section) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;
  void didScroll(TableView& table, double offsetY) override;
  void didEndDragging(TableView& table, double offsetY) override;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

  // MeetingControllerDelegate: a conference was ended from live control.
  void didEndMeeting() override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void loadTheDatas();
  void saveDatas();
  void back();
  void addMeetting();
  void openUnStartMList();
  void meetNow();
  void openTheMeetingControl(const std::string& code);
  void hideNotice();
  void endRefresh();

  std::shared_ptr<UIWaitView> waitView_;
  QueryConfListModel queryModel_;
  RefreshView refreshView_;
  PendingRequest request_;
  std::thread saveThread_;
};

}  // namespace dialbridge
