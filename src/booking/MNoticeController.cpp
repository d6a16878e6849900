#include "booking/MNoticeController.h"

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "conference/ReminderService.h"
#include "contacts/MessageViewController.h"
#include "gateway/ConferenceTime.h"
#include "platform/Analytics.h"
#include "platform/MainLoop.h"
#include "platform/Pasteboard.h"
#include "platform/SavePanel.h"
#include "platform/SettingsStore.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "会议通知页面";
constexpr double kGroupHeight = 120;
constexpr double kUnknownLength = 3600;  // an end that is missing or not after the start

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

const Group* groupOf(int tag) {
  for (const Group& group : kGroups)
    if (group.tag == tag) return &group;
  return nullptr;
}

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string line(const char* labelKey, const std::string& value) {
  return formatText(localized("notice_calendar_line"), {localized(labelKey), value});
}

// The access number in use: seeded at launch; the service's default stands in should it be unset.
std::string accessNumber() {
  const std::string access = SettingsStore::standard().get(settings::kAccessCode).value_or("");
  return access.empty() ? std::string(service::kDefaultAccessNumber) : access;
}

void notice(const std::string& message) {
  AlertView::showNotice(localized("other_notice"), message, localized("other_confirm"));
}

}  // namespace

MNoticeController::MNoticeController() {
  publish("lbTitle", lbTitle);
  publishTable("tbGroups", tbGroups, this);
  publishAction("noticePeople:", [this](int tag) { noticePeople(tag); });
  publishAction("addToCalendar:", [this](int tag) { addToCalendar(tag); });
  publishAction("copyDialLink:", [this](int tag) { copyDialLink(tag); });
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
                {"calendarTitle", localized("notice_btn_calendar")},
                {"linkTitle", localized("notice_btn_link")},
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

std::string MNoticeController::dialLink() const {
  return CalendarInvite::dialLink(accessNumber(), conference.strConferenceId);
}

std::optional<CalendarInvite> MNoticeController::calendarInvite(int tag) const {
  const Group* group = groupOf(tag);
  if (group == nullptr) return std::nullopt;
  // The booked list holds the gateway's Shanghai time, a new booking the machine's.
  auto instant = [this](const std::string& text) {
    return selectType == 0 ? ConferenceTime::fromShanghai(text) : ConferenceTime::fromLocal(text);
  };
  const std::optional<double> start = instant(conference.strStartTime);
  if (!start) return std::nullopt;
  std::optional<double> end = instant(conference.strEndTime);
  if (!end || *end <= *start) end = *start + kUnknownLength;

  CalendarInvite invite;
  invite.start = *start;
  invite.end = *end;
  invite.stamp = MainLoop::main().now();
  if (ReminderService::enabled()) invite.reminderMinutes = ReminderService::minutesBefore();
  invite.uid = conference.strConferenceId + "-" + ConferenceTime::toShanghai(*start) + "-" + group->key + "@dialbridge";
  invite.summary = blank(conference.strSalutatory)
                       ? formatText(localized("notice_calendar_summary"), {conference.strConferenceId})
                       : conference.strSalutatory;
  const std::string link = dialLink();
  invite.description = localized(group->headingKey) + "\n" + line(localizationKey("message_label3"), accessNumber()) +
                       "\n" + line(localizationKey("notice_label_number"), conference.strConferenceId) + "\n" +
                       line(localizationKey("notice_label_password"), conference.*group->password);
  if (!link.empty()) {
    invite.description += "\n" + line(localizationKey("notice_label_link"), link);
    invite.location = link;
    invite.url = link;
  }
  return invite;
}

void MNoticeController::addToCalendar(int tag) {
  const Group* group = groupOf(tag);
  if (group == nullptr) return;
  const std::optional<CalendarInvite> invite = calendarInvite(tag);
  if (!invite) {
    showNoticeWithKey(localizationKey("notice_calendar_notime"));
    return;
  }
  std::string name = SavePanel::fileNamePart(conference.strConferenceId);
  SavePanel::Request request;
  request.title = localized("notice_calendar_title");
  request.suggestedName = "conference" + (name.empty() ? std::string() : "-" + name) + "-" + group->key + ".ics";
  request.filter = localized("notice_calendar_filter");
  request.bytes = invite->icsText();
  SavePanel::save(std::move(request), [](const SavePanel::Result& result) {
    switch (result.outcome) {
      case SavePanel::Outcome::kSaved:
        notice(formatText(localized("notice_calendar_saved"), {result.path}));
        break;
      case SavePanel::Outcome::kFailed:
        notice(formatText(localized("notice_calendar_failed"), {result.error}));
        break;
      case SavePanel::Outcome::kCancelled:
        break;
    }
  });
}

void MNoticeController::copyDialLink(int tag) {
  if (groupOf(tag) == nullptr) return;
  const std::string link = dialLink();
  if (link.empty()) {
    showNoticeWithKey(localizationKey("notice_link_none"));
    return;
  }
  Pasteboard::general().setString(link);
  notice(formatText(localized("notice_link_copied"), {link}));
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
