/*
 * Runs live control for one conference. A repeating timer polls the gateway for the roster and the
 * conference's switches. The reply is parsed on the HTTP client's thread and applied on the view's
 * queue, and the two tables draw online and departed members from that model. Host actions share
 * one request slot with the poll, guarded by isSendingCommand_, so that a poll and a command never
 * overlap. These actions are the wide switches, calling numbers or picked contacts, kicking, and
 * switching a member's speaking state; bulk actions let a poll in through pollOwed_. Each
 * successful poll reaches a LiveCompanion after a delay. Leaving stops polling, detaches both
 * requests and may push the companion's summary.
 */
#include "conference/MeetingController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "conference/AttendanceController.h"
#include "conference/RosterDiff.h"
#include "contacts/CloudContactsManager.h"
#include "contacts/PersonalAddressBook.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/IdleTimer.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/Memory.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// The page name given to analytics when the page view begins and ends.
constexpr char kPage[] = "实时会议控制页面";
// The result code that pollFinished treats as a conference that is not running.
constexpr char kResultNotRunning[] = "007";
constexpr char kSucceedImage[] = "wait_succeed.png";
// Rows grow only by the part of a name's measured height above this.
constexpr double kMinNameHeight = 21;
constexpr double kExpandedRow = 100;
constexpr double kCollapsedRow = 52;

// Command names sent in the request body for per-member actions.
constexpr char kCallMember[] = "Command_TORVAN_CallMember";
constexpr char kKickMember[] = "Command_TORVAN_KickMember";
constexpr char kControlMember[] = "Command_TORVAN_ControlMember";

// A speaking state's key and the two switches it offers, as (code, key) pairs.
struct SpeakingState {
  const char* shownKey;
  int firstCode;
  const char* firstKey;
  int secondCode;
  const char* secondKey;
};

// Maps a member's status to its shown label and to the two other states it can switch to; 1 and 2
// have their own cases, and any other value takes the third.
SpeakingState speakingState(int status) {
  switch (status) {
    case 1:
      return {localizationKey("meeting_btn_control6"), MeetingController::kCodeTalk,
              localizationKey("meeting_btn_control13"), MeetingController::kCodeNonvote,
              localizationKey("meeting_btn_control7")};
    case 2:
      return {localizationKey("meeting_btn_control13"), MeetingController::kCodeListen,
              localizationKey("meeting_btn_control6"), MeetingController::kCodeNonvote,
              localizationKey("meeting_btn_control7")};
    default:
      return {localizationKey("meeting_btn_control7"), MeetingController::kCodeTalk,
              localizationKey("meeting_btn_control13"), MeetingController::kCodeListen,
              localizationKey("meeting_btn_control6")};
  }
}

// One conference-wide switch: its command, actions, analytics event and looks per state.
struct WideSwitch {
  int tag;
  const char* event;
  const char* command;
  const char* actionWhenOn;
  const char* actionWhenOff;
  const char* imageOn;
  const char* keyOn;
  const char* imageOff;
  const char* keyOff;
};

// The entries follow the order of the button and label arrays in changeBtStatus (lock, prompt,
// record, mute), which reads this table by position. actionWhenOn is sent while a switch is on, so
// it turns the switch off.
constexpr WideSwitch kSwitches[] = {
    {MeetingController::kButtonLock, events::kLock, "Command_TORVAN_LockConference", "unlock", "lock", "lockH.png",
     "meeting_btn_control8", "lockN.png", "meeting_btn_control9"},
    {MeetingController::kButtonPrompt, events::kDida, "Command_TORVAN_PromptSwitch", "end", "start", "dropSoundN.png",
     "meeting_btn_control1", "dropSoundH.png", "meeting_btn_control10"},
    {MeetingController::kButtonRecord, events::kRecord, "Command_TORVAN_RecordConference", "end", "start", "playN.png",
     "meeting_btn_control2", "playH.png", "meeting_btn_control11"},
    {MeetingController::kButtonMute, events::kMute, "Command_TORVAN_MuteConference", "nomute", "mute", "muteH.png",
     "meeting_btn_control3", "muteN.png", "meeting_btn_control12"},
};
// The label keys above, for the language-table check:
// localizationKey("meeting_btn_control8") localizationKey("meeting_btn_control9")
// localizationKey("meeting_btn_control1") localizationKey("meeting_btn_control10")
// localizationKey("meeting_btn_control2") localizationKey("meeting_btn_control11")
// localizationKey("meeting_btn_control3") localizationKey("meeting_btn_control12")

std::string stripParentheses(std::string phone) {
  // Only parentheses are removed; spaces and dashes stay in the number.
  phone.erase(std::remove_if(phone.begin(), phone.end(), [](char c) { return c == '(' || c == ')'; }), phone.end());
  return phone;
}

}  // namespace

MeetingController::MeetingController() {
  publish("lbTime", lbTime);
  publish("vIndicator", vIndicator);
  publish("btLock", btLock);
  publish("btNotice", btNotice);
  publish("btRecord", btRecord);
  publish("btMute", btMute);
  publish("lbLock", lbLock);
  publish("lbNotice", lbNotice);
  publish("lbRecord", lbRecord);
  publish("lbMute", lbMute);
  publish("vInput", vInput);
  publish("tfInput", tfInput);
  publish("btAdd", btAdd);
  publish("btKey", btKey);
  publish("btEnd", btEnd);
  publish("btAddressBook", btAddressBook);
  publish("btCloudAddress", btCloudAddress);
  publish("btAccountAddress", btAccountAddress);
  publish("btAttendance", btAttendance);
  publish("lbEndWarning", lbEndWarning);
  publish("lbBulk", lbBulk);
  publish("vUndo", vUndo);
  publish("lbUndo", lbUndo);
  publish("btUndo", btUndo);
  publish("lbAnnounce", lbAnnounce);
  publishTable("tbOnline", tbOnline, this);
  publishTable("tbOffline", tbOffline, this);

  publishAction("operTheConf:", [this](int tag) { operTheConf(tag); });
  publishAction("addPhone:", [this] { addPhone(); });
  publishAction("openAddressBook:", [this] { openPicker(2); });
  publishAction("openCloudAddress:", [this] { openPicker(0); });
  publishAction("openAccountAddress:", [this] { openPicker(1); });
  publishAction("showInputView:", [this] { showInputView(); });
  publishAction("valueChanged:", [this] { valueChanged(); });
  publishAction("kickSomebody:", [this](int, const Record& argument) { kickSomebody(argument); });
  publishAction("muteSomebody:", [this](int tag, const Record& argument) { muteSomebody(tag, argument); });
  publishAction("callOffLineUser:", [this](int, const Record& argument) { callOffLineUser(argument); });
  publishAction("endMeeting:", [this] { endMeeting(); });
  publishAction("back:", [this] { back(); });
  publishAction("openAttendance:", [this] { openAttendance(); });
  publishAction("bulkMembers:", [this](int code, const Record& argument) { bulkMembers(code, argument); });
  publishAction("callBack:", [this] { callBack(); });

  lbEndWarning.hidden = true;
  lbBulk.hidden = true;
  vUndo.hidden = true;
  lbAnnounce.hidden = true;
  btLock.tag = kButtonLock;
  btNotice.tag = kButtonPrompt;
  btRecord.tag = kButtonRecord;
  btMute.tag = kButtonMute;
  lbLock.tag = 8000;
  lbNotice.tag = 8001;
  lbRecord.tag = 8002;
  lbMute.tag = 8003;
  vIndicator.hidden = true;
  vInput.hidden = true;
  btAdd.enabled = false;
  // Editing goes through the published valueChanged: action, so btAdd is enabled once there is
  // text.
  tfInput.editingChangedAction = "valueChanged:";
}

MeetingController::~MeetingController() {
  if (companion_) handPollToCompanion();  // the ledger keeps the last poll
  stopPolling();
  keepDisplayLit(false);
  // The end question loses its delegate, so a late tap cannot call into this controller.
  if (endQuestion_) endQuestion_->setDelegate(nullptr);
  if (waitView_) waitView_->hideWaitView();
  if (successView_) successView_->hideWaitView();
}

// An unset value reads as 5s; any text other than 5s or 10s polls every 20 seconds.
double MeetingController::pollInterval(const std::optional<std::string>& updateTime) {
  const std::string value = updateTime.value_or("5s");
  if (value == "5s") return 5;
  if (value == "10s") return 10;
  return 20;
}

Record MeetingController::properties() const {
  Record record = ViewController::properties();
  record["inputShown"] = iskeyShow_;
  return record;
}

void MeetingController::viewDidLoad() {
  waitView_ = UIWaitView::make(localized("other_wait"));
  setTitle(strCode);
  tfInput.placeholder = localized("meeting_input");
  btEnd.title = localized("other_end");
  btUndo.title = localized("meeting_call_back");
  changeBtStatus();
  realTimeModel_.conferenceId = strCode;
  endConfModel_.conferenceId = strCode;
  // Polling starts at load, at the interval from settings. getTheConfInfo itself skips ticks while
  // a request is out or after leaving.
  confTimer_ = every(
      pollInterval(SettingsStore::standard().get(settings::kUpdateTime)), [this] { getTheConfInfo(); }, true);
  // The display is kept lit only when the setting is exactly YES.
  keepDisplayLit(SettingsStore::standard().get(settings::kHighlightKey) == std::optional<std::string>("YES"));

  // The companion names members through shownName, so the names in attendance match the tables.
  companion_ = std::make_unique<LiveCompanion>(strCode, [this](const OnlineUserInfo& m) { return shownName(m); });
  btAttendance.title = localized("attendance_title");
  // The attendance button shows only when the companion keeps a ledger, the same check
  // openAttendance makes.
  btAttendance.hidden = companion_->ledger() == nullptr;
  companion_->onWarningChanged = [this] {
    // The companion's callback is moved onto the view's queue before it touches the label.
    dispatch([this] {
      lbEndWarning.text = companion_->warning();
      lbEndWarning.hidden = lbEndWarning.text.empty();
    });
  };
  companion_->setEndTime(endTime);
  callerNamesOn_ = SettingsStore::standard().flag(settings::kCallerNames, true);
}

// Sources are added once per appearance. The cloud contacts for the conference and the account go
// in at once. The device address book goes in only once its load progress has reached 1, so a
// later poll picks it up.
void MeetingController::buildCallerNames() {
  if (!callerNamesOn_) return;
  // The kept contacts when the screen loads or shows again (the pickers may have changed
  // them); the device address book once it has loaded. The first name for a number stays.
  if (!cloudNamesAdded_) {
    cloudNamesAdded_ = true;
    CloudContactsManager& cloud = CloudContactsManager::shareStance();
    for (const auto& section : cloud.getContactsByCode(strCode)) callerNames_.add(section);
    if (!strAccount.empty())
      for (const auto& section : cloud.getContactsByAccount(strAccount)) callerNames_.add(section);
  }
  if (!deviceNamesAdded_ && PersonalAddressBook::loadProgress() >= 1) {
    deviceNamesAdded_ = true;
    callerNames_.add(PersonalAddressBook::shareInstance()->getContacrts());
  }
}

// The map is rebuilt from scratch on every poll. Only members whose shown name is just their
// number get a contact's name. The map is keyed by roster key, so shownName, rowContent and
// rowRevision agree.
void MeetingController::applyCallerNames() {
  contactNames_.clear();
  if (!callerNamesOn_) return;
  buildCallerNames();
  if (callerNames_.size() == 0) return;
  for (const auto* list : {&realTimeModel_.rpOnlineUsers, &realTimeModel_.rpOfflineUsers}) {
    for (const OnlineUserInfo& member : *list) {
      if (member.strTelephone.empty() || !CallerNames::isBareNumber(member.strUserName, member.strTelephone)) continue;
      std::string name = callerNames_.nameFor(member.strTelephone);
      if (!name.empty()) contactNames_.emplace(RosterDiff::keyOf(member), std::move(name));
    }
  }
}

std::string MeetingController::shownName(const OnlineUserInfo& member) const {
  if (!contactNames_.empty()) {
    auto it = contactNames_.find(RosterDiff::keyOf(member));
    if (it != contactNames_.end()) return it->second;
  }
  return member.strUserName;
}

bool MeetingController::nameFromContacts(const OnlineUserInfo& member) const {
  return !contactNames_.empty() && contactNames_.count(RosterDiff::keyOf(member)) > 0;
}

void MeetingController::openAttendance() {
  if (navigationController() == nullptr || companion_->ledger() == nullptr) return;
  auto attendance = std::make_shared<AttendanceController>();
  attendance->strCode = strCode;
  navigationController()->push(attendance);
}

void MeetingController::keepDisplayLit(bool lit) {
  if (lit == displayKeptLit_) return;
  displayKeptLit_ = lit;
  IdleTimer::shared().setIdleTimerDisabled(lit);
}

void MeetingController::viewWillAppear() {
  // Cleared on each return to this screen, so contacts changed in a picker are read again; the
  // next poll rebuilds the map.
  if (cloudNamesAdded_) {
    callerNames_.clear();
    cloudNamesAdded_ = deviceNamesAdded_ = false;
  }
  Analytics::shared().beginLogPageView(kPage);
  // Contacts picked while this screen was covered are called now that it shows again.
  if (isAddPhone_) callPickedContacts();
}

void MeetingController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

// --- members -------------------------------------------------------------------------------

const std::vector<OnlineUserInfo>& MeetingController::members(const TableView& table) const {
  // Any table other than tbOffline is treated as the online table.
  return &table == &tbOffline ? realTimeModel_.rpOfflineUsers : realTimeModel_.rpOnlineUsers;
}

std::optional<std::string>& MeetingController::expanded(const TableView& table) {
  // index1_ holds the open offline row's key and index_ the open online row's; keys rather than
  // row numbers keep a row open while rows move.
  return &table == &tbOffline ? index1_ : index_;
}

const std::optional<std::string>& MeetingController::expanded(const TableView& table) const {
  return &table == &tbOffline ? index1_ : index_;
}

const OnlineUserInfo* MeetingController::memberWithKey(const std::vector<OnlineUserInfo>& list,
                                                       const std::string& key) const {
  // An empty key never matches, so a missing userId finds no member.
  if (key.empty()) return nullptr;
  for (const auto& member : list)
    if (RosterDiff::keyOf(member) == key) return &member;
  return nullptr;
}

int MeetingController::numberOfRows(const TableView& table, int) const {
  return static_cast<int>(members(table).size());
}

std::string MeetingController::rowKey(const TableView& table, int, int row) const {
  const auto& list = members(table);
  // A row out of range gives an empty key.
  if (row < 0 || row >= static_cast<int>(list.size())) return {};
  return RosterDiff::keyOf(list[static_cast<std::size_t>(row)]);
}

std::string MeetingController::inCallName(const std::string& name, const std::string& state) {
  std::string shown;
  // Room for both parts plus the space and the two parentheses.
  shown.reserve(name.size() + state.size() + 3);
  return shown.append(name).append(" (").append(state).append(")");
}

std::string MeetingController::inCallName(const OnlineUserInfo& member) const {
  return inCallName(shownName(member), localized(speakingState(member.itStatus).shownKey));
}

void MeetingController::measureNames() {
  // The three states' texts once per poll, not once per member.
  const std::string listening = localized(speakingState(1).shownKey);
  const std::string talking = localized(speakingState(2).shownKey);
  const std::string nonVoting = localized(speakingState(0).shownKey);
  // Heights are measured between beginPoll and endPoll. Online names include the speaking state
  // and offline names do not, which matches what rowContent shows.
  nameHeights_.beginPoll();
  for (auto& member : realTimeModel_.rpOnlineUsers) {
    const std::string& state = member.itStatus == 1 ? listening : member.itStatus == 2 ? talking : nonVoting;
    member.height = nameHeights_.heightOf(inCallName(shownName(member), state));
  }
  for (auto& member : realTimeModel_.rpOfflineUsers) member.height = nameHeights_.heightOf(shownName(member));
  nameHeights_.endPoll();
}

namespace {

// A member's time of day as "HH:mm" in the machine's zone; the text as sent when it does not parse.
std::string shownTime(const std::string& timeOfDay, double now) {
  if (auto instant = ConferenceTime::memberTime(timeOfDay, now))
    return ConferenceTime::toLocal(*instant, true).substr(11, 5);
  return timeOfDay;
}

// Seconds from one time of day to a later one (across midnight when it comes earlier); -1
// when either does not parse.
double secondsBetween(const std::optional<double>& from, const std::optional<double>& to) {
  if (!from || !to) return -1;
  double seconds = *to - *from;
  // Example: joined at 23:50 and left at 00:10 gives -1200 + 86400 = 1200 seconds.
  if (seconds < 0) seconds += 86400;
  return seconds;
}

// Time in the call as the table shows and sorts it: whole minutes, so that a row changes
// once a minute rather than on every poll.
double wholeMinutes(double seconds) { return seconds < 0 ? seconds : std::floor(seconds / 60) * 60; }

// Folds a value into a row fingerprint.
void mix(std::uint64_t& hash, std::uint64_t value) {
  // Each call folds the running hash into the new value, so the order of the mixes matters.
  hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
}
void mix(std::uint64_t& hash, std::string_view text) { mix(hash, std::hash<std::string_view>{}(text)); }

std::string durationText(double seconds) {
  if (seconds < 0) return {};
  const long minutes = static_cast<long>(seconds / 60);
  // Example: 59 minutes uses the minutes text; 125 minutes gives 2 and the padded 05.
  if (minutes < 60) return formatText(localized("meeting_minutes"), {std::to_string(minutes)});
  std::string rest = std::to_string(minutes % 60);
  if (rest.size() < 2) rest.insert(0, "0");
  return formatText(localized("meeting_hours_minutes"), {std::to_string(minutes / 60), rest});
}

}  // namespace

std::string MeetingController::timeText(const char* labelKey, const std::string& timeOfDay) const {
  // Label and time are joined with the same full-width colon that lbTime uses.
  return formatText("%@：%@", {localized(labelKey), shownTime(timeOfDay, MainLoop::main().now())});
}

Record MeetingController::rowContent(const TableView& table, int, int row) const {
  const auto& list = members(table);
  if (row < 0 || row >= static_cast<int>(list.size())) return Record::object();
  const OnlineUserInfo& member = list[static_cast<std::size_t>(row)];
  const std::string key = RosterDiff::keyOf(member);
  const double now = MainLoop::main().now();
  const auto joinedAt = ConferenceTime::memberTime(member.strJoinDateTime, now);
  // userId carries the roster key, which the row actions send back so the member can be found
  // again after the rows move.
  Record record{{"userId", key},
                {"displayName", shownName(member)},
                {"telephone", member.strTelephone},
                {"expanded", expanded(table) == key},
                {"chairperson", member.intRight == 1},
                {"fromContacts", nameFromContacts(member)}};
  if (&table == &tbOffline) {
    record["name"] = shownName(member);
    record["time"] = timeText(localizationKey("meeting_label0"), member.strLeftTime);
    record["left"] = shownTime(member.strLeftTime, now);
    record["leftAt"] = member.strLeftTime;
    record["leftOrder"] = OnlineUserInfo::afterTurn(member.intOrder, dayTurn_);
    const double seconds = secondsBetween(joinedAt, ConferenceTime::memberTime(member.strLeftTime, now));
    record["seconds"] = seconds;
    record["duration"] = durationText(seconds);
    record["actions"] = Record::array(
        {Record{{"action", "callOffLineUser:"}, {"title", localized("meeting_btn_control4")}, {"tag", 0}}});
    return record;
  }
  const SpeakingState state = speakingState(member.itStatus);
  record["name"] = inCallName(member);
  record["time"] = timeText(localizationKey("meeting_label1"), member.strJoinDateTime);
  record["state"] = localized(state.shownKey);
  record["status"] = member.itStatus;
  record["joined"] = shownTime(member.strJoinDateTime, now);
  record["joinedAt"] = member.strJoinDateTime;
  record["joinedOrder"] = OnlineUserInfo::afterTurn(member.intOrder, dayTurn_);
  // An online member's time runs to now and is rounded down to whole minutes; a departed member's
  // time is exact, from join to leave.
  const double seconds = wholeMinutes(secondsBetween(joinedAt, now));
  record["seconds"] = seconds;
  record["duration"] = durationText(seconds);
  // The actions name their member by key; the tag carries only the action's code, so a row
  // that only moves is not a changed row.
  record["actions"] = Record::array(
      {Record{{"action", "kickSomebody:"}, {"title", localized("meeting_btn_control5")}, {"tag", 0}},
       Record{{"action", "muteSomebody:"}, {"title", localized(state.firstKey)}, {"tag", state.firstCode * 1000}},
       Record{{"action", "muteSomebody:"}, {"title", localized(state.secondKey)}, {"tag", state.secondCode * 1000}}});
  return record;
}

// A fingerprint of a row: a changed value marks the row as changed. Every input of rowContent and
// rowHeight must be mixed in, or a change to it would not redraw the row. Zero is kept for a row
// out of range, so a real hash of 0 becomes 1.
std::uint64_t MeetingController::rowRevision(const TableView& table, int, int row) const {
  const auto& list = members(table);
  if (row < 0 || row >= static_cast<int>(list.size())) return 0;
  const OnlineUserInfo& member = list[static_cast<std::size_t>(row)];
  // Everything rowContent and rowHeight read: the member's fields, the open row, the
  // contacts' name, the language, and the minute for a member in the call.
  const LocalizationManager& language = LocalizationManager::shareManager();
  const std::string key = RosterDiff::keyOf(member);
  // Different seeds keep the same member's online and offline rows apart.
  std::uint64_t hash = &table == &tbOffline ? 1 : 2;
  mix(hash, key);
  mix(hash, shownName(member));
  mix(hash, member.strTelephone);
  mix(hash, member.strJoinDateTime);
  mix(hash, member.strLeftTime);
  mix(hash, static_cast<std::uint64_t>(member.itStatus));
  mix(hash, static_cast<std::uint64_t>(member.intRight));
  mix(hash, static_cast<std::uint64_t>(dayTurn_));
  mix(hash, std::hash<double>{}(member.height));
  mix(hash, expanded(table) == key ? 1 : 0);
  mix(hash, nameFromContacts(member) ? 1 : 0);
  mix(hash, language.language());
  // The size of the language table is mixed in along with the language's name, so a reload that
  // changes the table's size also marks the rows.
  mix(hash, language.dicCurrentLanguageStrings().size());
  const double now = MainLoop::main().now();
  const auto joinedAt = ConferenceTime::memberTime(member.strJoinDateTime, now);
  if (&table == &tbOffline) {
    mix(hash, std::hash<double>{}(secondsBetween(joinedAt, ConferenceTime::memberTime(member.strLeftTime, now))));
  } else {
    mix(hash, std::hash<double>{}(wholeMinutes(secondsBetween(joinedAt, now))));
  }
  return hash == 0 ? 1 : hash;
}

double MeetingController::rowHeight(const TableView& table, int, int row) const {
  const auto& list = members(table);
  if (row < 0 || row >= static_cast<int>(list.size())) return kCollapsedRow;
  const OnlineUserInfo& member = list[static_cast<std::size_t>(row)];
  const bool open = expanded(table) == RosterDiff::keyOf(member);
  // Example: a measured height of 42 in an open row gives 21 + 100 = 121; any height up to 21
  // gives the plain 52 or 100.
  return (std::max(member.height, kMinNameHeight) - kMinNameHeight) + (open ? kExpandedRow : kCollapsedRow);
}

void MeetingController::didSelectRow(TableView& table, int, int row) {
  const auto& list = members(table);
  if (row < 0 || row >= static_cast<int>(list.size())) return;
  const OnlineUserInfo& member = list[static_cast<std::size_t>(row)];
  // The chairperson's online row never opens, so it offers no kick or switch.
  if (&table == &tbOnline && member.intRight == 1) return;
  auto& open = expanded(table);
  const std::string key = RosterDiff::keyOf(member);
  if (!open) {
    open = key;
    // Scrolls the opened row to the top: the offset is the sum of the heights of the rows above
    // it.
    table.contentOffsetY = 0;
    for (int i = 0; i < row; ++i) table.contentOffsetY += rowHeight(table, 0, i);
  } else {
    // A tap on another row only closes the open one; a second tap expands it.
    open.reset();
  }
}

// --- requests ------------------------------------------------------------------------------

void MeetingController::post(const std::string& body, long tag) {
  // The request replaces whatever the slot held. The spinner shows, and other actions are held
  // back until a reply or failure clears isSendingCommand_.
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), body, this, tag));
  vIndicator.hidden = false;
  isSendingCommand_ = true;
}

void MeetingController::getTheConfInfo() {
  if (closed_) return;
  if (isSendingCommand_) {
    // A bulk action lets the poll go before its next command.
    if (batch_.running()) pollOwed_ = true;
    return;
  }
  pollOwed_ = false;
  realTimeModel_.conferenceId = strCode;
  realTimeModel_.action = std::string(ConfRealTimeModel::kDefault);
  realTimeModel_.command = std::string(ConfRealTimeModel::kQueryCommand);
  // A large conference's reply takes a while to read: the HTTP client's thread reads it, so
  // the window keeps drawing meanwhile.
  HttpServiceRequest::ReplyParser parser = [online = realTimeModel_.rpOnlineUsers.size(),
                                            offline = realTimeModel_.rpOfflineUsers.size()](std::string_view text) {
    return std::any(std::make_shared<ConfRealTimeModel::Reply>(ConfRealTimeModel::readReply(text, online, offline)));
  };
  request_.set(
      HttpService::grabURL(GatewayEndpoint::url(), realTimeModel_.modelToJson(), this, kTagPoll, std::move(parser)));
  vIndicator.hidden = false;
  isSendingCommand_ = true;
}

void MeetingController::sendControlOrder(const std::string& command, const std::string& action) {
  realTimeModel_.command = command;
  realTimeModel_.conferenceId = strCode;
  realTimeModel_.action = action;
  // Conference-wide commands name no member. The old result is cleared so that the previous
  // reply's success is not read back.
  realTimeModel_.userId = std::string(ConfRealTimeModel::kDefault);
  realTimeModel_.rpresult = std::string();
  post(realTimeModel_.modelToJson(), kTagCommand);
}

void MeetingController::operTheConf(int tag) {
  if (isSendingCommand_ || !isStartConf_) return;
  // operCode_ holds 8000 plus the switch's tag while a switch awaits its reply, and 0 otherwise
  // (commandFinished and requestFailed reset it); while it is set, this test holds the next switch
  // back.
  if (operCode_ - 8000 >= 1) {
    Log::debug("have no feedback,wait!");
    return;
  }
  for (const WideSwitch& wide : kSwitches) {
    if (wide.tag != tag) continue;
    // The current flag picks the action: a switch that is on sends its off action, so a locked
    // conference sends unlock.
    const bool on = tag == kButtonLock     ? isLock_
                    : tag == kButtonPrompt ? isNotice_
                    : tag == kButtonRecord ? isRecord_
                                           : isMute_;
    Analytics::shared().event(wide.event);
    operCode_ = tag + 8000;
    sendControlOrder(wide.command, on ? wide.actionWhenOn : wide.actionWhenOff);
    return;
  }
}

bool MeetingController::canCallMembers() {
  if (!isStartConf_ || isSendingCommand_) return false;
  if (isLock_) {
    showNoticeWithKey(localizationKey("meeting_note1"));
    return false;
  }
  return true;
}

void MeetingController::addPhone() {
  if (!canCallMembers()) return;
  // Numbers of seven characters or fewer are refused with a notice, and nothing is sent.
  if (characterCount(tfInput.text) <= 7) {
    showNoticeWithKey(localizationKey("meeting_note4"));
    return;
  }
  realTimeModel_.telephone = tfInput.text;
  sendControlOrder(kCallMember, ConfRealTimeModel::kActionCallMember);
}

void MeetingController::callOffLineUser(const Record& argument) {
  // A row action without a userId falls back to the open offline row.
  const std::string key = jsonText(argument, "userId").value_or(index1_.value_or(""));
  const OnlineUserInfo* member = memberWithKey(realTimeModel_.rpOfflineUsers, key);
  if (member == nullptr) return;
  if (!canCallMembers()) return;
  // Sent as name:number, the same form that callPickedContacts joins with bars.
  realTimeModel_.telephone = formatText("%@:%@", {member->strUserName, member->strTelephone});
  sendControlOrder(kCallMember, ConfRealTimeModel::kActionCallMember);
}

void MeetingController::finishSelectPhones(std::vector<PickedContact> picked) {
  maAddPhones_ = std::move(picked);
  isAddPhone_ = true;
  // Called at once only while this screen is visible; otherwise viewWillAppear calls it.
  if (isVisible()) callPickedContacts();
}

void MeetingController::openPicker(int selectType) {
  if (navigationController() == nullptr) return;
  if (selectType == 2) Analytics::shared().event(events::kLocalContact);
  if (selectType == 0) Analytics::shared().event(events::kCloudContact);
  auto picker = std::make_shared<CloudAddressBookController>();
  picker->selectType = selectType;
  picker->controllerType = 0;
  picker->operType = 0;
  picker->strCode = strCode;
  picker->strAccount = strAccount.empty() ? strCode : strAccount;
  picker->onlinePeoples = realTimeModel_.rpOnlineUsers;
  // The picker reaches back through a shared pointer to this object, so this controller must be
  // owned by a shared_ptr for shared_from_this to work.
  picker->mDelegate = std::static_pointer_cast<MeetingController>(shared_from_this());
  navigationController()->push(picker, Transition::pushFromTop());
}

void MeetingController::finishSelecPhone(CloudAddressBookController&, const PersonList& selectPeople) {
  std::vector<PickedContact> picked;
  for (const auto& person : selectPeople) picked.push_back({person->name, person->phone});
  finishSelectPhones(std::move(picked));
}

void MeetingController::callPickedContacts() {
  isAddPhone_ = false;
  // The list is taken out, so each choice is called only once. While a request is out, it is put
  // back with isAddPhone_ set, so a later call finds it again.
  std::vector<PickedContact> picked = std::move(maAddPhones_);
  maAddPhones_ = {};
  if (isSendingCommand_) {
    // The host's choice waits for the reply instead of being lost.
    maAddPhones_ = std::move(picked);
    isAddPhone_ = true;
    return;
  }
  if (!isStartConf_) return;
  if (isLock_) {
    showNoticeWithKey(localizationKey("meeting_note1"));
    return;
  }
  std::string telephone;
  // Example: Ann with (010)123 and Bo with 456 become Ann:010123|Bo:456|, and the last bar is then
  // removed.
  for (const auto& contact : picked) telephone += contact.name + ":" + stripParentheses(contact.phone) + "|";
  if (telephone.empty()) return;
  telephone.pop_back();
  realTimeModel_.telephone = telephone;
  sendControlOrder(kCallMember, ConfRealTimeModel::kActionCallMember);
}

void MeetingController::kickSomebody(const Record& argument) {
  if (!isStartConf_ || isSendingCommand_) return;
  const OnlineUserInfo* member = memberWithKey(realTimeModel_.rpOnlineUsers, jsonText(argument, "userId").value_or(""));
  if (member == nullptr) return;
  sendKick(*member, false);
}

void MeetingController::sendKick(const OnlineUserInfo& member, bool inBatch) {
  // The member being kicked is kept, so that a successful reply can offer undo through showUndo.
  kicking_ = calledAs(member);
  realTimeModel_.command = std::string(kKickMember);
  realTimeModel_.conferenceId = strCode;
  realTimeModel_.userId = member.strUserID;
  realTimeModel_.action = std::string(ConfRealTimeModel::kActionKickMember);
  realTimeModel_.rpresult = std::string();
  post(realTimeModel_.modelToJson(), kTagKick);
  // Marks whether this reply belongs to a bulk action; requestFinished then sends it to
  // batchAnswered instead of commandFinished.
  batchInFlight_ = inBatch;
}

void MeetingController::muteSomebody(int tag, const Record& argument) {
  if (!isStartConf_ || isSendingCommand_) return;
  const OnlineUserInfo* member = memberWithKey(realTimeModel_.rpOnlineUsers, jsonText(argument, "userId").value_or(""));
  if (member == nullptr) return;
  // Each action's tag carries its code times 1000 (see rowContent), so dividing recovers the code.
  sendSwitch(*member, tag / 1000);
}

void MeetingController::sendSwitch(const OnlineUserInfo& member, int code) {
  realTimeModel_.command = std::string(kControlMember);
  realTimeModel_.conferenceId = strCode;
  realTimeModel_.userId = member.strUserID;
  // Any code other than listen or talk is sent as nonvote.
  realTimeModel_.action = std::string(code == kCodeListen ? "listen" : code == kCodeTalk ? "talk" : "nonvote");
  realTimeModel_.rpresult = std::string();
  post(realTimeModel_.modelToJson(), kTagSwitchMember);
}

void MeetingController::showInputView() {
  iskeyShow_ = !iskeyShow_;
  vInput.hidden = !iskeyShow_;
  if (iskeyShow_) Analytics::shared().event(events::kOpenKeyboard);
}

void MeetingController::valueChanged() { btAdd.enabled = !tfInput.text.empty(); }

// --- ending and leaving ------------------------------------------------------------------------

void MeetingController::endMeeting() {
  if (!isStartConf_) return;
  if (endQuestion_) endQuestion_->setDelegate(nullptr);
  // A new question replaces any earlier one, whose delegate is cleared first so its taps go
  // nowhere.
  endQuestion_ = CustomAlertView::make(localized("other_notice"), localized("meeting_note2"), this,
                                       localized("other_cancel"), localized("other_end"));
  endQuestion_->setTag(kAlertEnd);
  endQuestion_->show();
}

void MeetingController::customAlertViewClickbtOnIndex(CustomAlertView& alert, int index) {
  // Only the second button, end, acts, and only before the screen has left.
  if (alert.tag() != kAlertEnd || index != 1 || closed_) return;
  waitView_->setTitleText(localized("other_wait"));
  endConfModel_.conferenceId = strCode;
  // The end request has its own slot, so it can go out while a poll or a command is out.
  endRequest_.set(HttpService::grabURL(GatewayEndpoint::url(), endConfModel_.modelToJson(), this, kTagEnd));
  waitView_->showWaitView();
}

void MeetingController::back() {
  keepDisplayLit(false);
  auto question = AlertView::make(localized("other_notice"), localized("meeting_note6"), localized("other_cancel"),
                                  {localized("other_out")}, whileAlive([this](AlertView&, int index) {
                                    // Leaving runs on the view's queue, and whileAlive drops it if
                                    // the screen is already gone.
                                    if (index == 1) dispatch([this] { leave(); });
                                  }));
  question->setTag(kAlertLeave);
  question->setCancelPreferred(true);
  question->show();
}

// Any answer to a not-running notice leaves the screen.
AlertView::Answer MeetingController::leaveOnAnswer() {
  return whileAlive([this](AlertView&, int) { dispatch([this] { leave(); }); });
}

void MeetingController::stopPolling() {
  if (confTimer_ != 0) cancelTimer(confTimer_);
  confTimer_ = 0;
}

void MeetingController::leave() {
  // closed_ makes leaving happen once; getTheConfInfo and the end question check it as well.
  if (closed_) return;
  closed_ = true;
  stopPolling();
  keepDisplayLit(false);
  // Both requests are detached rather than waited for, so their later replies match neither slot
  // in requestFinished.
  request_.detach();
  endRequest_.detach();
  isSendingCommand_ = false;
  batch_.clear();
  queuedBatches_.clear();
  batchInFlight_ = false;
  vIndicator.hidden = true;
  if (companion_) handPollToCompanion();
  // The summary is read after the last poll has been handed over. It is pushed after the pop, so
  // it takes this screen's place.
  auto summary = companion_ ? companion_->summaryAfterCall() : nullptr;
  if (NavigationController* navigation = navigationController()) {
    navigation->pop();
    if (summary) navigation->push(summary);
  }
}

// --- replies -------------------------------------------------------------------------------

void MeetingController::requestFinished(HttpServiceRequest& request) {
  if (request_.is(request)) {
    dispatch([&] {
      vIndicator.hidden = true;
      isSendingCommand_ = false;
      const long tag = request.tag();
      using ReadReply = std::shared_ptr<ConfRealTimeModel::Reply>;
      // A poll's reply comes already parsed from the client's thread; any other reply is parsed
      // here from its text.
      if (const ReadReply* read = std::any_cast<ReadReply>(&request.prepared()); read && *read) {
        realTimeModel_.takeReply(std::move(**read));
      } else {
        realTimeModel_.jsonToModel(request.responseString());
      }
      if (tag == kTagPoll) {
        pollFinished();
      } else if (batchInFlight_) {
        batchInFlight_ = false;
        batchAnswered(realTimeModel_.succeeded(), refusalReason());
      } else {
        commandFinished(tag);
      }
      // Runs after every reply in the main slot, whatever its kind.
      continueAfterReply();
    });
  } else if (endRequest_.is(request)) {
    dispatch([&] {
      endConfModel_.jsonToModel(request.responseString());
      endFinished();
    });
  }
}

void MeetingController::requestFailed(HttpServiceRequest& request) {
  const bool isEnd = endRequest_.is(request);
  if (!isEnd && !request_.is(request)) return;
  dispatch([&] {
    if (isEnd) {
      waitView_->hideWaitView();
    } else {
      vIndicator.hidden = true;
      isSendingCommand_ = false;
    }
    operCode_ = 0;
    kicking_.reset();
    if (batchInFlight_ && !isEnd) {
      // The batch's summary tells it; the other members still get their turn.
      batchInFlight_ = false;
      batchAnswered(false, localized("meeting_bulk_failed"));
    } else if (isEnd || request.tag() != kTagPoll || !isShowError_) {
      isShowError_ = true;
      showNoticeWithKey(localizationKey("home_note7"));
    }
    // The end request is not part of the command chain, so its failure does not continue that
    // chain.
    if (!isEnd) continueAfterReply();
  });
}

void MeetingController::pollFinished() {
  if (realTimeModel_.succeeded()) {
    isStartConf_ = true;
    const ConfProperty& property = realTimeModel_.rpConfProperty;
    // dayTurn_, taken from the conference's create time, feeds the rows' order fields and their
    // fingerprints.
    dayTurn_ = OnlineUserInfo::dayTurnOf(property.strCreateTime);
    isLock_ = property.blLock;
    isNotice_ = property.blCount;
    isRecord_ = property.blRecord;
    isMute_ = property.blMute;
    std::string start = property.strCreateTime;
    if (auto instant = ConferenceTime::fromShanghai(property.strCreateTime)) {
      start = ConferenceTime::toLocal(*instant, true).substr(5);
    }
    lbTime.text = formatText("%@：%@", {localized("meeting_label2"), start});
    handPollToCompanion();  // an earlier poll still waiting goes first
    // The roster is held for kCompanionDelay and handed over then, or sooner if the next poll, the
    // end or leaving comes first.
    pendingPoll_ = PendingPoll{std::make_shared<const Roster>(Roster::of(realTimeModel_)), MainLoop::main().now()};
    companionTimer_ = after(kCompanionDelay, [this] {
      companionTimer_ = 0;
      handPollToCompanion();
    });
    // An open row whose member went is closed, so the next tap opens a row again.
    if (index_ && memberWithKey(realTimeModel_.rpOnlineUsers, *index_) == nullptr) index_.reset();
    if (index1_ && memberWithKey(realTimeModel_.rpOfflineUsers, *index1_) == nullptr) index1_.reset();
    applyCallerNames();
    measureNames();
    changeBtStatus();
    isShowNotice_ = true;
    return;
  }
  if (realTimeModel_.rpresult == kResultNotRunning) {
    handPollToCompanion();
    companion_->conferenceEnded(MainLoop::main().now());
    // isShowNotice_ is still false only before any reply has been handled, so a screen that never
    // saw the conference says it is not running (note0), while one that saw it running says it
    // ended (note5).
    if (!isShowNotice_) {
      isShowNotice_ = true;
      auto notice = showNoticeWithKey(localizationKey("meeting_note0"), leaveOnAnswer());
      notice->setTag(kAlertNotRunning);
      lbTime.text = localized("meeting_label_title");
    } else if (isStartConf_) {
      auto notice = showNoticeWithKey(localizationKey("meeting_note5"), leaveOnAnswer());
      notice->setTag(kAlertNotRunning);
      lbTime.text = localized("meeting_note5");
    }
    // The lists and open rows are cleared, so both tables empty, and every action gated on
    // isStartConf_ stops.
    isStartConf_ = false;
    realTimeModel_.rpOnlineUsers.clear();
    realTimeModel_.rpOfflineUsers.clear();
    index_.reset();
    index1_.reset();
    return;
  }
  isShowNotice_ = true;
}

void MeetingController::handPollToCompanion() {
  if (companionTimer_ != 0) cancelTimer(companionTimer_);
  companionTimer_ = 0;
  if (!pendingPoll_) return;
  PendingPoll poll = std::move(*pendingPoll_);
  pendingPoll_.reset();
  // Counted before the roster is moved away to the companion.
  const std::size_t members = poll.roster->present.size() + poll.roster->departed.size();
  companion_->pollSucceeded(std::move(poll.roster), poll.at);
  // The companion let go of the poll before: with a large roster, give its memory back
  // rather than keep each poll's peak.
  if (members >= kReleaseAfterMembers) Memory::releaseFreed();
  // The label changes only when the companion's announcement count moves; the label's tag carries
  // that count.
  if (companion_->announcementCount() != announced_) {
    announced_ = companion_->announcementCount();
    lbAnnounce.text = companion_->announcement();
    lbAnnounce.tag = static_cast<int>(announced_);
  }
}

void MeetingController::commandFinished(long tag) {
  // The input field clears after any call-member reply, whether it succeeded or not.
  if (tag == kTagCommand && realTimeModel_.command == kCallMember) {
    tfInput.text.clear();
    valueChanged();
  }
  if (!realTimeModel_.succeeded()) {
    operCode_ = 0;
    showNoticeWithKey(localizationKey("meeting_note10"));
    return;
  }
  // Kick gives note8, a call with no switch pending gives note9, and a switch or a member's switch
  // gives note7.
  const char* title = tag == kTagKick                        ? localizationKey("meeting_note8")
                      : tag == kTagCommand && operCode_ == 0 ? localizationKey("meeting_note9")
                                                             : localizationKey("meeting_note7");
  if (tag == kTagCommand) operCode_ = 0;
  if (tag == kTagKick && kicking_) showUndo({*kicking_});
  kicking_.reset();
  showSuccess(title);
  // An extra poll shortly after the command shows its effect without waiting for the timer.
  after(kExtraPollSeconds, [this] { getTheConfInfo(); });
}

void MeetingController::showSuccess(const char* titleKey) {
  // Its own view: a result image stays on a wait view, and the end question's spinner must not show it.
  if (successView_) successView_->hideWaitView();
  successView_ = UIWaitView::make(localized(titleKey));
  successView_->setWaitImageWithImageName(kSucceedImage);
  successView_->showWaitView();
  std::weak_ptr<UIWaitView> shown = successView_;
  // Only a weak pointer is held: when a newer success view replaces this one and nothing else
  // keeps it, this timer finds nothing to hide.
  after(kSuccessSeconds, [shown] {
    if (auto view = shown.lock()) view->hideWaitView();
  });
}

void MeetingController::endFinished() {
  waitView_->hideWaitView();
  if (!endConfModel_.succeeded()) {
    operCode_ = 0;
    showNoticeWithKey(localizationKey("meeting_note10"));
    return;
  }
  handPollToCompanion();
  companion_->conferenceEnded(MainLoop::main().now());
  // The delegate is locked before leave(), which pops this screen, and is told afterwards, so the
  // list reloads with this screen already gone.
  auto listener = delegate.lock();
  leave();
  if (listener) listener->didEndMeeting();
}

void MeetingController::changeBtStatus() {
  Button* buttons[] = {&btLock, &btNotice, &btRecord, &btMute};
  Label* labels[] = {&lbLock, &lbNotice, &lbRecord, &lbMute};
  const bool flags[] = {isLock_, isNotice_, isRecord_, isMute_};
  // Reads kSwitches in its own order: a flag that is on shows the on image and key, and the button
  // is marked as selected.
  for (std::size_t i = 0; i < 4; ++i) {
    const WideSwitch& wide = kSwitches[i];
    buttons[i]->imageName = flags[i] ? wide.imageOn : wide.imageOff;
    buttons[i]->selected = flags[i];
    labels[i]->text = localized(flags[i] ? wide.keyOn : wide.keyOff);
  }
}

}  // namespace dialbridge
