#pragma once

#include <memory>
#include <string>

#include "gateway/HttpService.h"
#include "gateway/LoginModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

class MAccountManager;
class UIWaitView;

// Host login: account and password, a drop-down of the remembered accounts, the option to
// remember the password. A login whose reply names an account opens that host's
// conference list. Own it with std::make_shared.
class LoginController : public ViewController, public TableDataSource, public HttpServiceDelegate {
 public:
  static constexpr double kRowHeight = 50;
  // The open drop-down shows up to this many rows; more scroll.
  static constexpr int kDropDownRows = 5;
  static constexpr double kDropDownSeconds = 0.3;
  static constexpr int kRememberMarkTag = 100;

  LoginController();
  ~LoginController() override;

  std::string className() const override { return "LoginController"; }

  bool isShowView() const { return isShowView_; }
  bool isSavePassword() const { return isSavePassword_; }
  UIWaitView* waitView() const { return waitView_.get(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbNotice;
  TextField tfUser;
  TextField tfPassword;
  Button btClear;
  Button btShow;
  Button btRemember;
  Button btLogin;
  TableView tbAccountView;

  // TableDataSource: the remembered accounts.
  int numberOfRows(const TableView& table, int section) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;
  bool canDeleteRow(const TableView& table, int section, int row) const override;
  void deleteRow(TableView& table, int section, int row) override;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void login();
  void back();
  void showAccountView();
  void hideAccountView();
  void sizeAccountView();
  void clearInput();
  void valueChange();
  void savePassword();
  void showRememberMark();
  // Opens the logged-in host's conference list.
  void openMeetList(const std::string& account, bool savePassword, const std::string& password);

  std::shared_ptr<UIWaitView> waitView_;
  LoginModel loginModel_;
  MAccountManager* accountManager_ = nullptr;
  bool isShowView_ = false;
  bool isSavePassword_ = false;
  PendingRequest request_;
  // The texts the login was sent with.
  std::string sentAccount_;
  std::string sentPassword_;
};

}  // namespace dialbridge
