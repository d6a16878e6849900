#include "booking/MNoticeController.h"

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "contacts/MessageViewController.h"
#include "gateway/ConferenceTime.h"
#include "platform/Analytics.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "会议通知页面";
constexpr double kGroupHeight = 120;

struct Group {
  const char* key;
  const char* headingKey;
  std::string MConfModel::*password;
  int tag;
};

const Group kGroups[] = {
    {"host", localizationKey("notice_user0"), &MConfModel::strEmceePwd, MNoticeController::kTagHost},
    {"general", localizationKey("notice_user1"), &MConfModel::strGeneralPwd, MNoticeController::kTagGeneral},
    {"listenOnly", localizationKey("notice_user2"), &MConfModel::strNovotePwd, MNoticeController::kTagListenOnly},
};

}  // namespace

MNoticeController::MNoticeController() {
  publish("lbTitle", lbTitle);
  publishTable("tbGroups", tbGroups, this);
  publishAction("noticePeople:", [this](int tag) { noticePeople(tag); });
  publishAction("back:", [this] { back(); });
}

void MNoticeController::viewDidLoad() { peopleType_ = 0; }

void MNoticeController::viewWillAppear() {
  lbTitle.text = localized("notice_label_title");
  Analytics::shared().beginLogPageView(kPage);
}

void MNoticeController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

int MNoticeController::numberOfRows(const TableView&, int) const { return 3; }

std::string MNoticeController::rowKey(const TableView&, int, int row) const {
  return row >= 0 && row < 3 ? kGroups[row].key : std::string();
}

Record MNoticeController::rowContent(const TableView&, int, int row) const {
  if (row < 0 || row >= 3) return Record::object();
  const Group& group = kGroups[row];
  return Record{{"heading", localized(group.headingKey)},
                {"numberTitle", localized("notice_label_number")},
                {"number", conference.strConferenceId},
                {"passwordTitle", localized("notice_label_password")},
                {"password", conference.*group.password},
                {"informTitle", localized("other_inform")},
                {"tag", group.tag}};
}

double MNoticeController::rowHeight(const TableView&, int, int) const { return kGroupHeight; }

void MNoticeController::noticePeople(int tag) {
  if (tag < kTagHost || tag > kTagListenOnly) return;
  auto sheet = ActionSheet::make(localized("other_inform"), {localized("notice_btn_message"), "Email"},
                                 localized("other_cancel"), whileAlive([this](ActionSheet& chosen, int index) {
                                   const int sheetTag = chosen.tag();
                                   dispatch([this, sheetTag, index] { chose(sheetTag, index); });
                                 }));
  sheet->setTag(tag);
  sheet->show();
}

void MNoticeController::chose(int tag, int buttonIndex) {
  if (buttonIndex != 0 && buttonIndex != 1) return;
  Analytics::shared().event(buttonIndex == 0 ? events::kSendMessage : events::kSendEmail);
  peopleType_ = tag - kTagHost;
  if (navigationController() == nullptr) return;
  auto invitation = std::make_shared<MessageViewController>();
  invitation->operType = buttonIndex;
  invitation->peopleType = peopleType_;
  invitation->strAccount = strAccount;
  invitation->conference = conference;
  // The booked list holds the gateway's Shanghai time, a new booking the machine's: the
  // invitation states the start as the host sees it on screen, in the machine's zone.
  if (selectType == 0) {
    if (auto start = ConferenceTime::fromShanghai(conference.strStartTime))
      invitation->conference.strStartTime = ConferenceTime::toLocal(*start, true);
  }
  navigationController()->push(invitation);
}

void MNoticeController::back() {
  NavigationController* nav = navigationController();
  if (nav == nullptr) return;
  if (selectType == 0) {
    nav->pop();
  } else {
    // After a booking: past the booking form, back to the running list.
    nav->popToDepth(nav->count() - 3);
  }
}

}  // namespace dialbridge
