#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "conference/LiveCompanion.h"
#include "conference/MemberBatch.h"
#include "conference/MemberNameHeights.h"
#include "contacts/CallerNames.h"
#include "contacts/CloudAddressBookController.h"
#include "gateway/ConfRealTimeModel.h"
#include "gateway/EndConfModel.h"
#include "gateway/HttpService.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"
#include "widgets/CustomAlertView.h"

namespace dialbridge {

class UIWaitView;

// Told that the live control screen ended its conference (the running list queries again).
class MeetingControllerDelegate {
 public:
  virtual ~MeetingControllerDelegate() = default;
  virtual void didEndMeeting() = 0;
};

// A contact picked to be called into the conference.
struct PickedContact {
  std::string name;
  std::string phone;
};

// The chairperson's live view of one running conference: polls its state on a timer, shows
// the members in and out of the call, and sends the member and conference-wide commands,
// one request at a time. Set strCode (and optionally the delegate) before it loads. Own it
// with std::make_shared.
class MeetingController : public ViewController,
                          public TableDataSource,
                          public HttpServiceDelegate,
                          public CustomAlertViewDelegate,
                          public CloudAddressBookControllerDelegate {
 public:
  static constexpr long kTagPoll = 1000;
  static constexpr long kTagCommand = 1002;
  static constexpr long kTagSwitchMember = 1003;
  static constexpr long kTagKick = 1004;
  static constexpr long kTagEnd = 1005;
  static constexpr int kAlertLeave = 333;
  static constexpr int kAlertNotRunning = 444;
  static constexpr int kAlertEnd = 1000;
  static constexpr int kButtonLock = 200;
  static constexpr int kButtonPrompt = 201;
  static constexpr int kButtonRecord = 202;
  static constexpr int kButtonMute = 203;
  static constexpr int kCodeListen = 101;
  static constexpr int kCodeTalk = 102;
  static constexpr int kCodeNonvote = 103;
  static constexpr double kExtraPollSeconds = 1.0;
  static constexpr double kSuccessSeconds = 1.5;
  static constexpr double kUndoSeconds = 6;            // the "call back" offer after a remove
  static constexpr double kSummarySeconds = 8;         // a bulk action's summary stays this long
  static constexpr std::size_t kMaxReasonBytes = 120;  // of a gateway's refusal text

  MeetingController();
  ~MeetingController() override;

  std::string className() const override { return "MeetingController"; }
  Record properties() const override;

  // Set by the opener before the screen loads.
  std::string strCode;
  std::weak_ptr<MeetingControllerDelegate> delegate;
  // The host account when opened from the running list; empty from the home screen, where
  // the account contacts button shows the contacts kept under the code itself.
  std::string strAccount;
  // The booked end when the running list knows it: the end-time warning follows it.
  std::optional<double> endTime;

  // The poll interval for an "updateTime" setting: "5s" or none 5, "10s" 10, else 20.
  static double pollInterval(const std::optional<std::string>& updateTime);

  // The contact picker's answer; the call goes out when the screen shows again.
  void finishSelectPhones(std::vector<PickedContact> picked);
  // CloudAddressBookControllerDelegate: the picked entries, called in when the screen shows.
  void finishSelecPhone(CloudAddressBookController& picker, const PersonList& selectPeople) override;

  bool isStartConf() const { return isStartConf_; }
  bool isSendingCommand() const { return isSendingCommand_; }
  int operCode() const { return operCode_; }
  const ConfRealTimeModel& realTimeModel() const { return realTimeModel_; }
  UIWaitView* waitView() const { return waitView_.get(); }
  UIWaitView* successView() const { return successView_.get(); }
  const LiveCompanion* companion() const { return companion_.get(); }
  // How long after a poll's changes are shown the companion takes the poll.
  static constexpr double kCompanionDelay = 0.25;
  // From this many members a poll gives freed memory back to the system (Memory::releaseFreed).
  static constexpr std::size_t kReleaseAfterMembers = 500;
  // A member's name as the rows show it: the contact's name for a member the gateway shows
  // only by number (when the setting allows), else the gateway's.
  std::string shownName(const OnlineUserInfo& member) const;
  bool nameFromContacts(const OnlineUserInfo& member) const;

  // Outlets (see src/screens/SCREENS.md).
  Label lbTime;
  View vIndicator;
  Button btLock;
  Button btNotice;
  Button btRecord;
  Button btMute;
  Label lbLock;
  Label lbNotice;
  Label lbRecord;
  Label lbMute;
  View vInput;
  TextField tfInput;
  Button btAdd;
  Button btKey;
  Button btEnd;
  Button btAddressBook;
  Button btCloudAddress;
  Button btAccountAddress;
  Button btAttendance;  // the attendance of this conference (hidden without the ledger)
  Label lbEndWarning;   // the booked end is near or past (hidden when not)
  Label lbBulk;         // a bulk action's progress, then its summary (hidden when none)
  View vUndo;           // after a remove: who was removed, offering to call them back
  Label lbUndo;
  Button btUndo;
  Label lbAnnounce;  // the last joins and leaves told to a screen reader; tag counts them
  TableView tbOnline;
  TableView tbOffline;

  // TableDataSource: members in the call (tbOnline) and those who left (tbOffline).
  int numberOfRows(const TableView& table, int section) const override;
  std::string rowKey(const TableView& table, int section, int row) const override;
  Record rowContent(const TableView& table, int section, int row) const override;
  double rowHeight(const TableView& table, int section, int row) const override;
  std::uint64_t rowRevision(const TableView& table, int section, int row) const override;
  void didSelectRow(TableView& table, int section, int row) override;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

  // CustomAlertViewDelegate: the end-conference question.
  void customAlertViewClickbtOnIndex(CustomAlertView& alert, int index) override;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  const std::vector<OnlineUserInfo>& members(const TableView& table) const;
  std::optional<std::string>& expanded(const TableView& table);
  const std::optional<std::string>& expanded(const TableView& table) const;
  // The member with the row key, at the moment of asking; null when a poll removed it.
  const OnlineUserInfo* memberWithKey(const std::vector<OnlineUserInfo>& list, const std::string& key) const;

  void getTheConfInfo();
  void post(const std::string& body, long tag);
  void sendControlOrder(const std::string& command, const std::string& action);
  bool canCallMembers();
  void operTheConf(int tag);
  void addPhone();
  void openPicker(int selectType);
  void showInputView();
  void valueChanged();
  void kickSomebody(const Record& argument);
  void muteSomebody(int tag, const Record& argument);
  void callOffLineUser(const Record& argument);
  void callPickedContacts();
  void endMeeting();
  void back();
  void leave();
  // Leaves on any answer, unless the screen is gone by then.
  AlertView::Answer leaveOnAnswer();
  void stopPolling();
  // Keeps the display lit (or lets it dim) through the platform's idle timer.
  void keepDisplayLit(bool lit);
  void changeBtStatus();
  void pollFinished();
  void commandFinished(long tag);
  void endFinished();
  void showSuccess(const char* titleKey);
  std::string timeText(const char* labelKey, const std::string& timeOfDay) const;
  // An in-call member's name as its row shows it: "name (speaking state)".
  std::string inCallName(const OnlineUserInfo& member) const;
  static std::string inCallName(const std::string& name, const std::string& state);
  // The height of every name the last poll brought, as its row shows it.
  void measureNames();
  // Contacts' names for the members of the last poll shown only by number.
  void applyCallerNames();
  void buildCallerNames();
  void openAttendance();
  // Several members at once (MeetingControllerBulk.cpp).
  void bulkMembers(int code, const Record& argument);
  void startBatch(MemberBatch::Kind kind, std::vector<std::string> keys);
  // The running batch's progress, with how many more wait their turn.
  std::string bulkProgress() const;
  void sendNextInBatch();
  // The reply (or failure) of the batch's command in flight.
  void batchAnswered(bool ok, const std::string& reason);
  void finishBatch();
  std::string refusalReason() const;
  void showUndo(std::vector<PickedContact> removed);
  void hideUndo();
  void callBack();
  // Picked contacts and the batch's next command once nothing is out.
  void continueAfterReply();
  void sendKick(const OnlineUserInfo& member, bool inBatch);
  void sendSwitch(const OnlineUserInfo& member, int code);
  static PickedContact calledAs(const OnlineUserInfo& member);

  ConfRealTimeModel realTimeModel_;
  EndConfModel endConfModel_;
  std::shared_ptr<UIWaitView> waitView_;
  std::shared_ptr<UIWaitView> successView_;
  std::shared_ptr<CustomAlertView> endQuestion_;
  PendingRequest request_;
  PendingRequest endRequest_;
  TimerId confTimer_ = 0;
  bool closed_ = false;
  bool displayKeptLit_ = false;
  bool isStartConf_ = false;
  bool isSendingCommand_ = false;
  bool isLock_ = false;
  bool isNotice_ = false;
  bool isRecord_ = false;
  bool isMute_ = false;
  bool iskeyShow_ = false;
  bool isAddPhone_ = false;
  bool isShowNotice_ = false;
  bool isShowError_ = false;
  int operCode_ = 0;
  // Expanded rows, by member key, so a poll that reorders the list keeps them with their member.
  std::optional<std::string> index_;
  std::optional<std::string> index1_;
  std::vector<PickedContact> maAddPhones_;
  MemberNameHeights nameHeights_;
  // Where the conference's day begins for ordering members by time (OnlineUserInfo::dayTurnOf).
  std::int32_t dayTurn_ = 0;
  std::unique_ptr<LiveCompanion> companion_;
  bool callerNamesOn_ = true;
  bool cloudNamesAdded_ = false;   // the kept contacts are in callerNames_
  bool deviceNamesAdded_ = false;  // the loaded device address book is in callerNames_
  CallerNames callerNames_;
  std::unordered_map<std::string, std::string> contactNames_;  // member key -> contact name
  MemberBatch batch_;
  struct QueuedBatch {
    MemberBatch::Kind kind;
    std::vector<std::string> keys;
  };
  std::deque<QueuedBatch> queuedBatches_;    // bulk actions asked for while one ran
  std::vector<std::string> batchSummaries_;  // of the batches run so far in a row
  bool batchInFlight_ = false;               // the request out is the batch's
  bool pollOwed_ = false;                    // a tick found the batch's command out
  std::vector<PickedContact> batchRemoved_;
  std::optional<PickedContact> kicking_;  // the member of the remove in flight
  std::vector<PickedContact> removed_;    // offered for calling back
  TimerId undoTimer_ = 0;
  TimerId bulkTimer_ = 0;
  unsigned announced_ = 0;
  // A successful poll's roster goes to the companion (ledger, announcements) a moment after
  // the poll's changes are shown, so that a large roster's poll is not all done in one frame.
  struct PendingPoll {
    SharedRoster roster;
    double at = 0;
  };
  std::optional<PendingPoll> pendingPoll_;
  TimerId companionTimer_ = 0;
  // Hands a waiting poll to the companion now (before anything else reaches it).
  void handPollToCompanion();
};

}  // namespace dialbridge
