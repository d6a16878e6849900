#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contacts/CloudAddressBookController.h"
#include "gateway/HttpService.h"
#include "gateway/MConfModel.h"
#include "gateway/SendEmailModel.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"
#include "widgets/RDatePickView.h"

namespace dialbridge {

class UIWaitView;

// Invites one group of a conference (chairperson, participants or listen-only) by text
// message or by e-mail. The user collects recipients, typed (each ended by a separator) or
// picked from the contacts; a text message is handed to the platform's composer with the
// prepared text, an e-mail is sent by the gateway. Set operType, peopleType, strAccount and
// conference before pushing; own it with std::make_shared.
class MessageViewController : public ViewController,
                              public TableDataSource,
                              public HttpServiceDelegate,
                              public RDatePickViewDelegate,
                              public CloudAddressBookControllerDelegate {
 public:
  static constexpr int kFirstChipTag = 200;
  static constexpr int kTagTopic = 100;
  static constexpr int kTagOrganizer = 101;
  static constexpr int kTagAccessCode = 102;
  static constexpr int kTagTime = 2100;
  static constexpr double kChooserLead = 600;  // the chooser first offers a start 10 minutes away
  static constexpr double kSheetDelay = 0.3;
  static constexpr std::size_t kMaxEmailLength = 254;

  struct Recipient {
    std::string name;
    std::string phone;  // a phone number, or the e-mail address in e-mail mode
  };

  MessageViewController();
  ~MessageViewController() override;

  std::string className() const override { return "MessageViewController"; }
  Record properties() const override;

  // Set by the opener.
  std::int32_t operType = 0;    // 0 text message, 1 e-mail
  std::int32_t peopleType = 0;  // 0 chairperson, 1 participants, 2 listen-only
  std::string strAccount;
  MConfModel conference;
  // When set, the message starts from this text instead of the conference's (a whole series).
  std::string presetMessage;

  bool isEmail() const { return operType == 1; }
  const std::vector<Recipient>& recipients() const { return maPhones_; }
  // The recipients' numbers or addresses in order, joined by ",".
  std::string receiverList() const;
  double startDate() const { return startDate_; }
  bool isSelectDate() const { return isSelectDate_; }
  RDatePickView* datePicker() const { return datePicker_.get(); }
  UIWaitView* waitView() const { return waitView_.get(); }
  bool isComposing() const { return composing_; }

  // The checks a recipient must pass. A phone number: 11 digits beginning with 1 (a
  // mainland mobile number). An e-mail address: the whole text a plain address.
  static bool isPhoneNumber(const std::string& text);
  static bool isValidateEmail(const std::string& text);
  // The counter: UTF-16 units used, over the next multiple of 70 above them.
  static std::string countText(const std::string& message);

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbTo;
  TextField tfPhone;
  Button btnAdd;
  TableView tbRecipients;  // the chips, tags from 200
  View vMessagePanel;
  TextView tvInput;
  Label lbCount;
  View vEmailPanel;
  Label lbTopic;
  TextField tfTopic;  // tag 100
  Label lbOrganizer;
  TextField tfOrganizer;  // tag 101
  Label lbAccessCode;
  TextField tfAccessCode;  // tag 102
  Label lbStartTime;
  Button btnTime;  // tag 2100
  Button btnSend;

  // TableDataSource: the chips.
  int numberOfRows(const TableView& table, int section) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;

  // CloudAddressBookControllerDelegate
  void finishSelecPhone(CloudAddressBookController& picker, const PersonList& selectPeople) override;
  // RDatePickViewDelegate
  void rDatePickViewDidSelectDate(RDatePickView& picker, double date) override;
  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  bool isValidRecipient(const std::string& text) const;
  void addRecipient(Recipient recipient);
  void valueChange();
  void changeInputContent();
  void addContacts();
  void openPicker(int selectType);
  void deleteContacts(int tag);
  void sendMessage();
  void openMessage();
  void displaySMSComposerSheet();
  void composerFinished(int result);
  void sendEmail();
  void setMeetTime();
  void back();

  std::vector<Recipient> maPhones_;
  double startDate_ = 0;
  bool isSelectDate_ = false;
  std::shared_ptr<RDatePickView> datePicker_;
  std::shared_ptr<UIWaitView> waitView_;
  SendEmailModel sendModel_;
  PendingRequest request_;
  bool composing_ = false;
  bool sent_ = false;  // the e-mail went out: the screen is closing
};

}  // namespace dialbridge
