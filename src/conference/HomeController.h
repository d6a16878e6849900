#pragma once

#include <memory>
#include <string>

#include "conference/ConferenceEntry.h"
#include "conference/MCodeManager.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class InputProtect;
class UIWaitView;

// The root screen: the join and create (chairperson) code lists on two pages, and the menus
// into a conference with the selected code; the entry itself (dial-in, the chairperson check,
// call-back, the probe on return) is a ConferenceEntry. Also opens the code editor, the host
// login and the settings, and resumes a pending phone verification at load. Own it with
// std::make_shared.
class HomeController : public ViewController, public TableDataSource, public ConferenceEntry::Delegate {
 public:
  // Request tags (of the entry's exchanges).
  static constexpr int kTagEnterConf = ConferenceEntry::kTagEnterConf;
  static constexpr int kTagCheckCode = ConferenceEntry::kTagCheckCode;
  static constexpr int kTagCallBack = ConferenceEntry::kTagCallBack;
  static constexpr int kTagProbe = ConferenceEntry::kTagProbe;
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
  bool isRequestControl() const { return entry_.isRequestControl(); }
  InputProtect* inputProtect() const { return entry_.inputProtect(); }
  UIWaitView* waitView() const { return waitView_.get(); }

  // Screen height in points; decides how many rows a list shows without scrolling.
  void setScreenHeight(double points);

  // The application became active again (the user may be back from the call); also shows or
  // hides the bar back to a connected call.
  void appBecomeActive();

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Button btnJoin;
  Button btnCreate;
  Button btnAdd;
  Button btnLogin;
  Button btnSet;
  Button btnEnter;
  Button btnInCall;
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

  // ConferenceEntry::Delegate
  void entryWaitChanged(bool waiting) override;
  void entryFailed(const char* messageKey) override;
  void entryConfirmedChairperson() override;
  void entryCallBackPlaced() override;
  void entryOffersControl() override;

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
  void returnToCall();

  // Flows.
  void continueEntry(const std::shared_ptr<MCodeModel>& record);
  void showPasswordPrompt();
  void showChairpersonMenu();
  void chairpersonChose(int index);
  void showCodeMenu(int row);
  void codeMenuChose(int row, int index);
  void deleteConfirmed();
  void openTheMeetingControl(const std::string& code);
  void resumePendingVerification();

  void setTheTableViewDatas();
  void buildTable(int codeType);
  void updateViews();
  void showIntroduce();
  void updateCallBar();
  void showIntroduceImages();

  MCodeManager* mCManager_ = nullptr;
  std::shared_ptr<UIWaitView> waitView_;
  std::weak_ptr<MCodeModel> currentDelete_;  // the record awaiting delete confirmation
  int currentDeleteType_ = 0;
  int currentDeleteTag_ = -1;
  int codeType_ = 0;
  int joinSelect_ = 0;
  int createSelect_ = 0;

  double screenHeight_ = 568;
  ConferenceEntry entry_{*this};
  ObserverId activeObserver_ = 0;
  ObserverId callsObserver_ = 0;
  ObserverId languageObserver_ = 0;
};

}  // namespace dialbridge
