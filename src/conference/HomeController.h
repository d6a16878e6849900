#pragma once

#include <memory>
#include <string>

#include "conference/MCodeManager.h"
#include "gateway/EnterConfModel.h"
#include "gateway/HttpService.h"
#include "gateway/LoginModel.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class InputProtect;
class UIWaitView;

// The root screen: the join and create (chairperson) code lists on two pages, and every
// way into a conference with the selected code: dial-in (announce, then dial the access
// number), call-back and live control for chairperson codes, after a login that proves the
// chairperson role. Also opens the code editor, the host login and the settings, and
// resumes a pending phone verification at load. Own it with std::make_shared.
class HomeController : public ViewController, public TableDataSource, public HttpServiceDelegate {
 public:
  // Request tags.
  static constexpr int kTagEnterConf = 1000;
  static constexpr int kTagCheckCode = 1001;
  static constexpr int kTagCallBack = 1003;
  static constexpr int kTagProbe = 1004;
  // Alert and menu tags.
  static constexpr int kAlertPassword = 2000;
  static constexpr int kAlertCallBack = 2001;
  static constexpr int kAlertOpenControl = 2002;
  static constexpr int kAlertDelete = 2003;
  static constexpr int kPasswordField = 3000;
  static constexpr int kMenuChairperson = -4000;
  // Tab buttons.
  static constexpr int kTabJoin = 200;
  static constexpr int kTabCreate = 201;

  HomeController();
  ~HomeController() override;

  std::string className() const override { return "HomeController"; }

  // 0 join list shown, 1 create list shown.
  int codeType() const { return codeType_; }
  // Selected row of each list; -1 once a delete emptied the list.
  int joinSelect() const { return joinSelect_; }
  int createSelect() const { return createSelect_; }
  // Waiting for the user's call to connect, to offer live control on return.
  bool isRequestControl() const { return isRequestControl_; }
  InputProtect* inputProtect() const { return inputProtect_.get(); }
  UIWaitView* waitView() const { return waitView_.get(); }

  // Screen height in points; decides how many rows a list shows without scrolling.
  void setScreenHeight(double points);

  // The application became active again (the user may be back from the call).
  void appBecomeActive();

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Button btnJoin;
  Button btnCreate;
  Button btnAdd;
  Button btnLogin;
  Button btnSet;
  Button btnEnter;
  View vPages;
  ImageView ivJoinEmpty;
  ImageView ivCreateEmpty;
  View vIntroduce;
  ImageView ivIntroduce0;
  ImageView ivIntroduce1;
  TableView tbJoin;
  TableView tbCreate;

  // TableDataSource
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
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
  MCodeManager::Codes& shownCodes() { return mCManager_->codes(codeType_); }
  int& selectIndex(int codeType) { return codeType == 0 ? joinSelect_ : createSelect_; }
  // The selected record of a list, or null when the list is empty.
  std::shared_ptr<MCodeModel> selectedRecord(int codeType);

  // Actions.
  void changeCodeType(int tag);
  void showPage(int page);
  void createMeeting();
  void selectCode(int row);
  void createMeetingCode();
  void login();
  void openSet();
  void hideIntroduce();

  // Flows.
  void continueEntry(const std::shared_ptr<MCodeModel>& record);
  void showPasswordPrompt();
  void enterTheConf(const MCodeModel& record);
  void checkTheCode(const MCodeModel& record);
  void callTheCode();
  void showChairpersonMenu();
  void chairpersonChose(int index);
  void showCodeMenu(int row);
  void codeMenuChose(int row, int index);
  void deleteConfirmed();
  void openTheMeetingControl(const std::string& code);
  void checkNetWork();
  void resumePendingVerification();

  void setTheTableViewDatas();
  void buildTable(int codeType);
  void updateViews();
  void showIntroduce();
  bool send(const std::string& url, const std::string& body, int tag, bool shortTimeout = false);
  std::string setting(const char* key) const;
  std::string accessCode() const;

  MCodeManager* mCManager_ = nullptr;
  LoginModel loginModel_;
  EnterConfModel enterConfModel_;
  std::shared_ptr<UIWaitView> waitView_;
  WaitSysCallModel waitSysModel_;
  std::weak_ptr<MCodeModel> currentDelete_;  // the record awaiting delete confirmation
  int currentDeleteType_ = 0;
  int currentDeleteTag_ = -1;
  std::unique_ptr<InputProtect> inputProtect_;
  bool isRequestControl_ = false;
  int codeType_ = 0;
  int joinSelect_ = 0;
  int createSelect_ = 0;

  double screenHeight_ = 568;
  PendingRequest request_;
  ObserverId activeObserver_ = 0;
};

}  // namespace dialbridge
