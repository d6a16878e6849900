/*
 * Shows the notice of a booked conference as a table of the three groups in kGroups and, when a
 * SeriesBooking is attached, a second table of its occurrences whose selection sets scope_. Group
 * buttons arrive with a tag from 900 to 902, which groupOf maps back to a kGroups entry holding
 * its password member pointer, and each action checks that tag first. With a series and scope 0
 * every action covers all booked conferences: rows show counts, inviting offers no e-mail, the
 * calendar file holds every booked conference and copying gathers every link. Series changes reach
 * the controller through dispatch.
 */
#include "booking/MNoticeController.h"

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "booking/SeriesBooking.h"
#include "booking/SeriesNotice.h"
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

// The same page name must be passed to beginLogPageView and endLogPageView so that the two calls
// pair up.
constexpr char kPage[] = "会议通知页面";
constexpr double kGroupHeight = 120;
constexpr double kUnknownLength = 3600;  // an end that is missing or not after the start

// Binds a table row to its key, its heading, the MConfModel password field it shows (through a
// pointer to member) and its button tag.
struct Group {
  const char* key;
  const char* headingKey;
  std::string MConfModel::*password;
  int tag;
};

// Row i of tbGroups is kGroups[i], and tag minus kTagHost gives the same order as peopleType (0,
// 1, 2).
const Group kGroups[] = {
    {"host", localizationKey("notice_user0"), &MConfModel::strEmceePwd, MNoticeController::kTagHost},
    {"general", localizationKey("notice_user1"), &MConfModel::strGeneralPwd, MNoticeController::kTagGeneral},
    {"listenOnly", localizationKey("notice_user2"), &MConfModel::strNovotePwd, MNoticeController::kTagListenOnly},
};

const Group* groupOf(int tag) {
  for (const Group& group : kGroups)
    if (group.tag == tag) return &group;
  // Any other tag gives nullptr, and every caller returns early on it.
  return nullptr;
}

// Also true for an empty string, since find_first_not_of then returns npos; "  \n" is blank as
// well.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string line(const char* labelKey, const std::string& value) {
  return formatText(localized("notice_calendar_line"), {localized(labelKey), value});
}

// The access number in use: seeded at launch; the service's default stands in should it be unset.
std::string accessNumber() {
  const std::string access = SettingsStore::standard().get(settings::kAccessCode).value_or("");
  // A missing setting and an empty one both fall back to the default number.
  return access.empty() ? std::string(service::kDefaultAccessNumber) : access;
}

void notice(const std::string& message) {
  AlertView::showNotice(localized("other_notice"), message, localized("other_confirm"));
}

}  // namespace

MNoticeController::MNoticeController() {
  publish("lbTitle", lbTitle);
  publishTable("tbGroups", tbGroups, this);
  // Actions named with a trailing colon receive the tag of the button that was pressed.
  publishAction("noticePeople:", [this](int tag) { noticePeople(tag); });
  publishAction("addToCalendar:", [this](int tag) { addToCalendar(tag); });
  publishAction("copyDialLink:", [this](int tag) { copyDialLink(tag); });
  publishAction("back:", [this] { back(); });
  publishTable("tbOccurrences", tbOccurrences, this);
  publish("lbSeries", lbSeries);
  publish("btnSeriesRetry", btnSeriesRetry);
  publishAction("selectOccurrence:", [this](int number) { selectOccurrence(number); });
  publishAction("retrySeries:", [this] { retrySeries(); });
}

MNoticeController::~MNoticeController() {
  // The series is shared and may outlive this controller, so its listener must not keep calling
  // into it.
  if (series) series->setListener({});
}

void MNoticeController::viewDidLoad() {
  peopleType_ = 0;
  tbOccurrences.hidden = !series;
  lbSeries.hidden = !series;
  btnSeriesRetry.hidden = !series;
  if (!series) return;
  // Picks the first booked conference into conference before the listener is set, so the group
  // rows have data right away.
  selectOccurrence(0);
  series->setListener(whileAlive([this] { dispatch([this] { seriesChanged(); }); }));
  // Called once directly to fill the summary and the retry button without waiting for a change.
  seriesChanged();
}

void MNoticeController::viewWillAppear() {
  lbTitle.text = localized("notice_label_title");
  Analytics::shared().beginLogPageView(kPage);
}

void MNoticeController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

int MNoticeController::numberOfRows(const TableView& table, int) const {
  // Row 0 is the "all" row, so row r shows entries()[r - 1].
  if (&table == &tbOccurrences) return series ? static_cast<int>(series->entries().size()) + 1 : 0;
  return 3;
}

std::string MNoticeController::rowKey(const TableView& table, int section, int row) const {
  if (&table == &tbOccurrences) return row >= 0 && row < numberOfRows(table, section) ? SeriesNotice::rowKey(row) : "";
  return row >= 0 && row < 3 ? kGroups[row].key : std::string();
}

Record MNoticeController::rowContent(const TableView& table, int section, int row) const {
  if (&table == &tbOccurrences) {
    if (row < 0 || row >= numberOfRows(table, section)) return Record::object();
    if (row == 0) return SeriesNotice::allRow(scope_ == 0);
    const auto& entry = series->entries()[row - 1];
    // A row counts as selected when scope_ equals the occurrence number, not the row index.
    return SeriesNotice::occurrenceRow(entry, scope_ == entry.occurrence.number);
  }
  if (row < 0 || row >= 3) return Record::object();
  const Group& group = kGroups[row];
  // Without a series scope_ stays 0, but all is false, so the single conference is shown.
  const bool all = series && scope_ == 0;
  return Record{{"heading", localized(group.headingKey)},
                {"numberTitle", localized("notice_label_number")},
                {"number", all ? formatText(localized("series_all_numbers"),
                                            {std::to_string(series->count(SeriesBooking::State::kBooked))})
                               : conference.strConferenceId},
                {"passwordTitle", localized("notice_label_password")},
                {"password", all ? localized("series_all_passwords") : conference.*group.password},
                {"informTitle", localized("other_inform")},
                {"calendarTitle", localized("notice_btn_calendar")},
                {"linkTitle", localized("notice_btn_link")},
                {"tag", group.tag}};
}

double MNoticeController::rowHeight(const TableView& table, int, int) const {
  return &table == &tbOccurrences ? 64 : kGroupHeight;
}

void MNoticeController::noticePeople(int tag) {
  if (tag < kTagHost || tag > kTagListenOnly) return;
  // The gateway e-mails one conference at a time: a whole series goes by text message.
  std::vector<std::string> choices = {localized("notice_btn_message")};
  // Index 0 is always the text message; index 1 is e-mail only when it was offered.
  if (!series || scope_ != 0) choices.push_back("Email");
  auto sheet = ActionSheet::make(localized("other_inform"), choices, localized("other_cancel"),
                                 whileAlive([this](ActionSheet& chosen, int index) {
                                   // The group tag is read off the sheet and handed on through
                                   // dispatch, so chose sees 900–902.
                                   const int sheetTag = chosen.tag();
                                   dispatch([this, sheetTag, index] { chose(sheetTag, index); });
                                 }));
  sheet->setTag(tag);
  sheet->show();
}

void MNoticeController::chose(int tag, int buttonIndex) {
  // The cancel button and any other index are ignored.
  if (buttonIndex != 0 && buttonIndex != 1) return;
  const bool all = series && scope_ == 0;
  // In scope 0 there is no e-mail button, so index 1 is rejected.
  if (all && buttonIndex != 0) return;
  Analytics::shared().event(buttonIndex == 0 ? events::kSendMessage : events::kSendEmail);
  // For example, tag 902 gives 2 (listen-only). It is recorded before the navigation check, so it
  // is updated even when nothing is pushed.
  peopleType_ = tag - kTagHost;
  if (navigationController() == nullptr) return;
  auto invitation = std::make_shared<MessageViewController>();
  // 0 means a text message and 1 means e-mail, mirroring the button index.
  invitation->operType = buttonIndex;
  invitation->peopleType = peopleType_;
  invitation->strAccount = strAccount;
  invitation->conference = conference;
  if (all) invitation->presetMessage = SeriesNotice::messageForAll(*series, peopleType_, accessNumber());
  // The booked list holds the gateway's Shanghai time, a new booking the machine's: the
  // invitation states the start as the host sees it on screen, in the machine's zone.
  if (selectType == 0) {
    // Only the copy handed to the invitation is converted; if the text does not parse, it is
    // passed on unchanged.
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
  // For example, an end equal to the start becomes start + kUnknownLength.
  if (!end || *end <= *start) end = *start + kUnknownLength;
  return inviteFor(conference, tag, *start, *end);
}

std::vector<CalendarInvite> MNoticeController::seriesInvites(int tag) const {
  std::vector<CalendarInvite> invites;
  if (!series || groupOf(tag) == nullptr) return invites;
  for (const auto& entry : series->entries()) {
    // Refused, waiting and unanswered entries are skipped, so the file may hold fewer events than
    // the table has rows.
    if (entry.state == SeriesBooking::State::kBooked)
      invites.push_back(inviteFor(entry.conference, tag, entry.occurrence.start, entry.occurrence.end));
  }
  return invites;
}

CalendarInvite MNoticeController::inviteFor(const MConfModel& booked, int tag, double start, double end) const {
  const Group* group = groupOf(tag);
  CalendarInvite invite;
  invite.start = start;
  invite.end = end;
  invite.stamp = MainLoop::main().now();
  // Precondition: the tag is valid, since group is dereferenced here and both callers check
  // groupOf first. The conference, start and group key give each invitation its own UID, so a host
  // invitation and a general invitation of one conference differ.
  invite.uid = booked.strConferenceId + "-" + ConferenceTime::toShanghai(start) + "-" + group->key + "@dialbridge";
  // A blank welcome text falls back to a summary that names the conference number.
  invite.summary = blank(booked.strSalutatory)
                       ? formatText(localized("notice_calendar_summary"), {booked.strConferenceId})
                       : booked.strSalutatory;
  const std::string link = CalendarInvite::dialLink(accessNumber(), booked.strConferenceId);
  invite.description = localized(group->headingKey) + "\n" + line(localizationKey("message_label3"), accessNumber()) +
                       "\n" + line(localizationKey("notice_label_number"), booked.strConferenceId) + "\n" +
                       line(localizationKey("notice_label_password"), booked.*group->password);
  // Without a link the event still carries the number and password, but no location or URL.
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
  const bool all = series && scope_ == 0;
  std::string bytes;
  if (all) {
    // Series occurrences carry their own start and end, so no time check is needed here.
    bytes = CalendarInvite::icsText(seriesInvites(tag));
  } else {
    const std::optional<CalendarInvite> invite = calendarInvite(tag);
    if (!invite) {
      showNoticeWithKey(localizationKey("notice_calendar_notime"));
      return;
    }
    bytes = invite->icsText();
  }
  std::string name = SavePanel::fileNamePart(conference.strConferenceId);
  SavePanel::Request request;
  request.title = localized("notice_calendar_title");
  // For example, if fileNamePart returns "123456", tag 901 suggests
  // "conference-123456-general.ics".
  request.suggestedName = std::string(all ? "conference-series" : "conference") +
                          (name.empty() ? std::string() : "-" + name) + "-" + group->key + ".ics";
  request.filter = localized("notice_calendar_filter");
  request.bytes = std::move(bytes);
  // The callback captures nothing from this, so it stays valid even after the controller is gone;
  // cancelling shows nothing.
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
  // In scope 0 with a series, the links of every booked conference are copied.
  const std::string link = series && scope_ == 0 ? SeriesNotice::linksForAll(*series, accessNumber()) : dialLink();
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

namespace dialbridge {

// --- a series ------------------------------------------------------------------------------

void MNoticeController::selectOccurrence(int number) {
  if (!series) return;
  // For number 0, conference becomes the first booked entry. If none is booked yet, it keeps its
  // previous value.
  if (number == 0) {
    scope_ = 0;
    for (const auto& entry : series->entries()) {
      if (entry.state != SeriesBooking::State::kBooked) continue;
      conference = entry.conference;
      break;
    }
    return;
  }
  const SeriesBooking::Entry* entry = series->entry(number);
  // An unknown or unbooked number leaves both scope_ and conference unchanged.
  if (entry == nullptr || entry->state != SeriesBooking::State::kBooked) return;
  scope_ = number;
  conference = entry->conference;
}

void MNoticeController::retrySeries() {
  // start itself ignores the call while a run is under way.
  if (series) series->start();
}

void MNoticeController::seriesChanged() {
  lbSeries.text = SeriesNotice::summary(*series);
  // The retry button hides once every entry is booked, and it is disabled while a run is going.
  const bool complete = series->count(SeriesBooking::State::kBooked) == static_cast<int>(series->entries().size());
  btnSeriesRetry.hidden = complete;
  btnSeriesRetry.enabled = !series->running();
  btnSeriesRetry.title = localized("series_retry");
  if (scope_ == 0) selectOccurrence(0);  // the first booked one may have changed
}

}  // namespace dialbridge
