/*
 * Drives the settings screen as a three-section table whose row texts live in maDatas_, rebuilt by
 * initViews on every appearance and after a language change. Selecting a row either pushes another
 * screen or opens an action sheet. Sheet answers come back through sheetAnswered, which stores the
 * choice in SettingsStore and updates the rows. Switch rows toggle the highlight setting and the
 * live-control extras directly in SettingsStore, and rowContent reads their state back each time a
 * row is drawn. vSheetView is shown while a sheet is up and hidden again when it is answered.
 */
#include "booking/SetViewController.h"

#include <initializer_list>

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "booking/AboutViewController.h"
#include "booking/AccessCodeController.h"
#include "booking/HelpViewController.h"
#include "booking/IntroduceViewController.h"
#include "platform/Analytics.h"
#include "platform/IdleTimer.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/Telephony.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "screens/verification/PhoneVenderViewController.h"

namespace dialbridge {

namespace {

// Page name reported to analytics when the screen appears and disappears.
constexpr char kPage[] = "设置";
// Interval shown and checked while none is stored.
constexpr char kDefaultInterval[] = "5s";
// Row keys by section and row; the empty entries only pad the shorter sections and are never
// reached, because rowKey checks against numberOfRows first.
const char* const kRowKeys[3][7] = {
    {"updateTime", "accessCode", "telephone", "", "", "", ""},
    {"highlight", "language", "attendanceLedger", "callerNames", "joinAlerts", "endWarning", "callSummary"},
    {"help", "about", "", "", "", "", ""}};

// Live control's extras, switched in rows 2 to 6 of the second group.
struct Extra {
  const char* setting;
  const char* textKey;
};
// Order matters: an extra's index here is its switch tag, and its row in section 1 is that index
// plus kFirstExtraRow, so entry 0 sits in row 2.
constexpr Extra kExtras[] = {
    {settings::kAttendanceLedger, localizationKey("setting_cell_attendance")},
    {settings::kCallerNames, localizationKey("setting_cell_caller_names")},
    {settings::kJoinAlerts, localizationKey("setting_cell_join_alerts")},
    {settings::kEndWarning, localizationKey("setting_cell_end_warning")},
    {settings::kCallSummary, localizationKey("setting_cell_call_summary")},
};
constexpr int kFirstExtraRow = 2;

// An extra with no stored value counts as on.
bool extraOn(const Extra& extra) { return SettingsStore::standard().flag(extra.setting, true); }

}  // namespace

SetViewController::SetViewController() {
  publish("lbTitle", lbTitle);
  publish("btTime", btTime);
  publish("vSheetView", vSheetView);
  publish("btCall", btCall);
  publishTable("tbMainView", tbMainView, this);

  publishAction("back:", [this] { back(); });
  publishAction("changeHighLight:", [this] { changeHighLight(); });
  publishAction("callTheMark:", [this] { callTheMark(); });
  publishAction("changeExtra:", [this](int tag) { changeExtra(tag); });

  // vSheetView stays hidden until a sheet is shown.
  vSheetView.hidden = true;
}

Record SetViewController::properties() const {
  Record record = ViewController::properties();
  record["headerHeight"] = kHeaderHeight;
  record["callFooterHeight"] = kCallFooterHeight;
  return record;
}

void SetViewController::viewWillAppear() {
  // Rebuilding the rows first makes values changed on pushed screens show on return.
  initViews();
  Analytics::shared().beginLogPageView(kPage);
}

void SetViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void SetViewController::initViews() {
  SettingsStore& store = SettingsStore::standard();
  lbTitle.text = localized("setting_label_title");
  btCall.title = localized("setting_btn_call");
  // Section 0 rows show their current value after the localized label, falling back to defaults
  // when nothing is stored.
  maDatas_[0] = {
      localized("setting_cell0") + store.get(settings::kUpdateTime).value_or(kDefaultInterval),
      localized("setting_cell1") + store.get(settings::kAccessCode).value_or(""),
      localized("setting_cell2") + store.get(settings::kTelephone).value_or(localized("setting_cell_value"))};
  maDatas_[1] = {localized("setting_cell3"), localized("setting_cell4")};
  // Section 1 ends up with the highlight and language rows followed by one row per extra, seven
  // rows in all.
  for (const Extra& extra : kExtras) maDatas_[1].push_back(localized(extra.textKey));
  maDatas_[2] = {localized("setting_cell5"), localized("setting_cell7")};
  // The time button mirrors the first row's text.
  btTime.title = maDatas_[0][0];
}

// True only when the stored value is exactly "YES"; an unset key counts as off.
bool SetViewController::highlighted() const { return SettingsStore::standard().get(settings::kHighlightKey) == "YES"; }

// --- the table -----------------------------------------------------------------------------

int SetViewController::numberOfSections(const TableView&) const { return 3; }

int SetViewController::numberOfRows(const TableView&, int section) const {
  // Sections outside 0 to 2 have no rows.
  return section >= 0 && section < 3 ? static_cast<int>(maDatas_[static_cast<std::size_t>(section)].size()) : 0;
}

std::string SetViewController::rowKey(const TableView& table, int section, int row) const {
  // Rows out of range get an empty key; this same check is what keeps the kRowKeys lookup in
  // bounds.
  if (row < 0 || row >= numberOfRows(table, section)) return {};
  return kRowKeys[section][row];
}

Record SetViewController::rowContent(const TableView& table, int section, int row) const {
  if (row < 0 || row >= numberOfRows(table, section)) return Record::object();
  std::string text = maDatas_[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)];
  // The first row of section 1 is the highlight switch, not a row that opens something.
  const bool lightRow = section == 1 && row == 0;
  if (section == 1 && row >= kFirstExtraRow) {
    const Extra& extra = kExtras[row - kFirstExtraRow];
    // Extra rows carry their kExtras index as tag, which the changeExtra: action receives.
    return Record{{"text", text},         {"arrow", false},           {"switch", true},
                  {"on", extraOn(extra)}, {"action", "changeExtra:"}, {"tag", row - kFirstExtraRow}};
  }
  if (section == 1 && row == 1) {
    // The language row appends the stored choice: the localized default label, English, or the
    // Chinese name for any other value.
    const std::string choice = SettingsStore::standard().get(settings::kLocalLanguage).value_or("default");
    if (choice == "default") {
      text += ": " + localized("setting_note5");
    } else if (choice == "en") {
      text += ": English";
    } else {
      text += ": 简体中文";
    }
  }
  // Ordinary rows show an arrow; only the highlight row shows a switch, whose state comes from
  // highlighted().
  return Record{{"text", text},
                {"arrow", !lightRow},
                {"switch", lightRow},
                {"on", lightRow && highlighted()},
                {"action", lightRow ? "changeHighLight:" : ""},
                {"tag", 0}};
}

double SetViewController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void SetViewController::didSelectRow(TableView&, int section, int row) {
  // Rows not matched here, including the switch rows, do nothing when selected.
  if (section == 0 && row == 0) {
    showIntervalSheet();
  } else if (section == 0 && row == 1) {
    push(std::make_shared<AccessCodeController>());
  } else if (section == 0 && row == 2) {
    Analytics::shared().event(events::kDefaultPhone);
    auto phone = std::make_shared<PhoneVenderViewController>();
    phone->controllerType = 0;
    push(phone);
  } else if (section == 1 && row == 1) {
    showLanguageSheet();
  } else if (section == 2 && row == 0) {
    Analytics::shared().event(events::kHelp);
    // Help opens the introduction screen when the language is English and the help screen
    // otherwise.
    if (LocalizationManager::shareManager().language() == "en") {
      push(std::make_shared<IntroduceViewController>());
    } else {
      push(std::make_shared<HelpViewController>());
    }
  } else if (section == 2 && row == 1) {
    push(std::make_shared<AboutViewController>());
  }
}

void SetViewController::push(std::shared_ptr<ViewController> screen) {
  // Without a navigation controller the new screen is dropped.
  if (navigationController() != nullptr) navigationController()->push(std::move(screen));
}

// --- sheets --------------------------------------------------------------------------------

namespace {

// The place of value among the choices; -1 when it is none of them.
int indexOf(std::initializer_list<const char*> choices, const std::string& value) {
  // For example, "10s" among 5s, 10s, 20s gives 1, and a stored value not in the list gives -1.
  int index = 0;
  for (const char* choice : choices) {
    if (value == choice) return index;
    ++index;
  }
  return -1;
}

}  // namespace

void SetViewController::showIntervalSheet() {
  vSheetView.hidden = false;
  Analytics::shared().event(events::kRefreshFrequency);
  auto sheet = ActionSheet::make(localized("setting_note0"), {"5s", "10s", "20s"}, localized("other_cancel"),
                                 whileAlive([this](ActionSheet& chosen, int index) {
                                   const int tag = chosen.tag();
                                   dispatch([this, tag, index] { sheetAnswered(tag, index); });
                                 }));
  // The tag tells sheetAnswered which sheet replied.
  sheet->setTag(kSheetInterval);
  sheet->setCheckedIndex(
      indexOf({"5s", "10s", "20s"}, SettingsStore::standard().get(settings::kUpdateTime).value_or(kDefaultInterval)));
  sheet->show();
}

void SetViewController::showLanguageSheet() {
  vSheetView.hidden = false;
  Analytics::shared().event(events::kLanguage);
  // The button order must match the stored codes default, zh-Hans and en, which both the check
  // mark below and sheetAnswered use by index.
  auto sheet = ActionSheet::make(localized("setting_note4"), {localized("setting_note5"), "简体中文", "English"},
                                 localized("other_cancel"), whileAlive([this](ActionSheet& chosen, int index) {
                                   const int tag = chosen.tag();
                                   dispatch([this, tag, index] { sheetAnswered(tag, index); });
                                 }));
  sheet->setTag(kSheetLanguage);
  sheet->setCheckedIndex(indexOf({"default", "zh-Hans", "en"},
                                 SettingsStore::standard().get(settings::kLocalLanguage).value_or("default")));
  sheet->show();
}

void SetViewController::sheetAnswered(int tag, int buttonIndex) {
  // Every answer, cancel included, hides vSheetView again.
  vSheetView.hidden = true;
  SettingsStore& store = SettingsStore::standard();
  if (tag == kSheetLanguage) {
    static const char* const kChoices[] = {"default", "zh-Hans", "en"};
    // An out-of-range index such as a cancel keeps the stored language, but the reload, the
    // rebuild and the notification below still run.
    if (buttonIndex >= 0 && buttonIndex < 3) store.set(settings::kLocalLanguage, kChoices[buttonIndex]);
    LocalizationManager::shareManager().reloadLanguage();
    initViews();
    // The notification lets other open screens re-text themselves.
    NotificationCenter::defaultCenter().post(service::kNotiLanguageChanged);
    return;
  }
  static const char* const kIntervals[] = {"5s", "10s", "20s"};
  // The interval sheet ignores a cancel or any index outside 0 to 2.
  if (buttonIndex < 0 || buttonIndex >= 3) return;
  store.set(settings::kUpdateTime, kIntervals[buttonIndex]);
  // Only the first row and the button change; index 1 stores 10s and the row becomes the localized
  // label followed by 10s.
  maDatas_[0][0] = localized("setting_cell0") + kIntervals[buttonIndex];
  btTime.title = maDatas_[0][0];
}

// --- actions -------------------------------------------------------------------------------

void SetViewController::changeHighLight() {
  Analytics::shared().event(events::kScreenLight);
  // On: the display stays lit from now on (and during live control); off: it may dim again.
  const bool lit = !highlighted();
  SettingsStore::standard().set(settings::kHighlightKey, lit ? "YES" : "NO");
  // Disabling the idle timer is what keeps the display lit.
  IdleTimer::shared().setIdleTimerDisabled(lit);
}

void SetViewController::changeExtra(int index) {
  // Tags outside kExtras are ignored.
  if (index < 0 || index >= static_cast<int>(std::size(kExtras))) return;
  const Extra& extra = kExtras[index];
  // Writes NO when the extra reads as on, which includes when nothing was stored, and YES
  // otherwise.
  SettingsStore::standard().set(extra.setting, extraOn(extra) ? "NO" : "YES");
}

void SetViewController::callTheMark() {
  Analytics::shared().event(events::kContactCustomer);
  // Dials the hotline through a tel: URL.
  Telephony::shared().dial(std::string("tel:") + service::kHotline);
}

void SetViewController::back() {
  // Pops back only when inside a navigation controller.
  if (navigationController() != nullptr) navigationController()->pop();
}

}  // namespace dialbridge
