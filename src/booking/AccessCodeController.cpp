/*
 * Lets the user type an access number or pick one from a drop-down table fed by MJCodeManager,
 * then save it to the "accessCode" setting. The table methods read the manager's list by row
 * index, so row numbers, keys and deletions all follow its order. Saving first normalizes the text
 * through dialableNumber, adds the number under the custom label when it is not yet stored, then
 * writes the setting and pops after the user answers the notice. The drop-down opens and closes
 * through one flag that also swaps the arrow image.
 */
#include "booking/AccessCodeController.h"

#include <algorithm>

#include "app/AnalyticsEvents.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "booking/MJCodeManager.h"
#include "platform/Analytics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "接入号页面";
constexpr char kOpenImage[] = "row_top.png";
constexpr char kClosedImage[] = "row_bottom.png";
constexpr char kCustomLabel[] = "自定义";

}  // namespace

AccessCodeController::AccessCodeController() {
  publish("lbTitle", lbTitle);
  publish("tfJcode", tfJcode);
  publish("btClear", btClear);
  publish("btShow", btShow);
  publish("btnSave", btnSave);
  publishTable("tbJCodeView", tbJCodeView, this);

  publishAction("login:", [this] { login(); });
  publishAction("back:", [this] { back(); });
  publishAction("valueChange:", [this] { valueChange(); });
  publishAction("clearInput:", [this] { clearInput(); });
  publishAction("showAccountView:", [this] { showAccountView(); });
  publishAction("hideAccountView:", [this] { hideAccountView(); });

  // Every edit runs valueChange, so the clear button is hidden exactly while the field is empty.
  tfJcode.editingChangedAction = "valueChange:";
  btShow.imageName = kClosedImage;
  tbJCodeView.hidden = true;
  // The list starts closed, both hidden and with no height, matching isShowView_ being false.
  tbJCodeView.height = 0;
}

void AccessCodeController::viewDidLoad() {
  tfJcode.text = SettingsStore::standard().get(settings::kAccessCode).value_or("");
  tfJcode.focused = true;
  // Until the manager is set here, numberOfRows answers 0 and every other table method treats each
  // row as out of range.
  jcodeManager_ = &MJCodeManager::shareStance();
  valueChange();
}

void AccessCodeController::viewWillAppear() {
  lbTitle.text = localized("access_label_title");
  tfJcode.placeholder = localized("access_input");
  btnSave.title = localized("other_save");
  Analytics::shared().beginLogPageView(kPage);
}

void AccessCodeController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void AccessCodeController::valueChange() { btClear.hidden = tfJcode.text.empty(); }

void AccessCodeController::clearInput() {
  tfJcode.text.clear();
  valueChange();
}

// --- the drop-down -------------------------------------------------------------------------

void AccessCodeController::showAccountView() {
  endEditing();
  // A second tap while the list is open closes it instead.
  if (isShowView_) {
    hideAccountView();
    return;
  }
  tbJCodeView.hidden = false;
  // Taller screens get the longer list: 568 points or more gives 360, anything shorter 300.
  tbJCodeView.height = screenHeight >= 568 ? kTallListHeight : kShortListHeight;
  isShowView_ = true;
  btShow.imageName = kOpenImage;
}

void AccessCodeController::hideAccountView() {
  tbJCodeView.hidden = true;
  tbJCodeView.height = 0;
  isShowView_ = false;
  btShow.imageName = kClosedImage;
}

int AccessCodeController::numberOfRows(const TableView&, int) const {
  return jcodeManager_ != nullptr ? static_cast<int>(jcodeManager_->mJCodes().size()) : 0;
}

std::string AccessCodeController::rowKey(const TableView& table, int section, int row) const {
  if (row < 0 || row >= numberOfRows(table, section)) return {};
  return jcodeManager_->mJCodes()[static_cast<std::size_t>(row)].mJCode;
}

Record AccessCodeController::rowContent(const TableView& table, int section, int row) const {
  if (row < 0 || row >= numberOfRows(table, section)) return Record::object();
  const MJCodeModel& record = jcodeManager_->mJCodes()[static_cast<std::size_t>(row)];
  // The deletable flag repeats canDeleteRow, so a built-in row is drawn without a delete control.
  return Record{
      {"lbCountry", record.mJCountry}, {"lbMjcode", record.mJCode}, {"deletable", canDeleteRow(table, section, row)}};
}

double AccessCodeController::rowHeight(const TableView&, int, int) const { return kRowHeight; }

void AccessCodeController::didSelectRow(TableView& table, int section, int row) {
  if (row < 0 || row >= numberOfRows(table, section)) return;
  hideAccountView();
  tfJcode.text = jcodeManager_->mJCodes()[static_cast<std::size_t>(row)].mJCode;
  valueChange();
  // Picking the last built-in number shows the access_note3 notice; picking the Macau number shows
  // its fixed notice.
  if (tfJcode.text == MJCodeManager::builtInRows().back().number) {
    showNoticeWithKey(localizationKey("access_note3"));
  } else if (tfJcode.text == service::kMacauAccessNumber) {
    AlertView::showNotice(localized("other_notice"), service::kMacauNotice, localized("other_confirm"));
  }
}

bool AccessCodeController::canDeleteRow(const TableView& table, int section, int row) const {
  if (row < 0 || row >= numberOfRows(table, section)) return false;
  const std::string& number = jcodeManager_->mJCodes()[static_cast<std::size_t>(row)].mJCode;
  const auto& builtIn = MJCodeManager::builtInRows();
  // Deletable only when the number matches none of the built-in numbers.
  return std::none_of(builtIn.begin(), builtIn.end(), [&](const auto& r) { return number == r.number; });
}

void AccessCodeController::deleteRow(TableView& table, int section, int row) {
  if (!canDeleteRow(table, section, row)) return;
  jcodeManager_->deleteAccount(row);
}

// --- saving --------------------------------------------------------------------------------

std::optional<std::string> AccessCodeController::dialableNumber(std::string_view text) {
  // Example: "+86 755-1234,,56" gives "+867551234,,56" with 9 leading digits; "1+2", ",123" and
  // "12a45" give nothing.
  std::string number;
  int leadingDigits = 0;
  bool paused = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      // Digits after the first comma are kept but do not count toward the length limit.
      if (!paused) ++leadingDigits;
    } else if (c == '+') {
      if (!number.empty()) return std::nullopt;  // only in front
      number.push_back(c);
    } else if (c == ',') {
      if (leadingDigits == 0) return std::nullopt;
      paused = true;
      number.push_back(c);
    } else if (c != ' ' && c != '-') {
      return std::nullopt;
    }
  }
  // Only digits before the first pause count: "1234" (4 digits) fails, as does a bare "+" with
  // none.
  if (leadingDigits < kMinDigits || leadingDigits > kMaxDigits) return std::nullopt;
  return number;
}

void AccessCodeController::login() {
  if (tfJcode.text.empty()) {
    showNoticeWithKey(localizationKey("access_note0"));
    return;
  }
  const std::optional<std::string> number = dialableNumber(tfJcode.text);
  if (!number) {
    showNoticeWithKey(localizationKey("access_note4"));
    return;
  }
  // The event is logged only for a number that passed the check.
  Analytics::shared().event(events::kAccessNumber);
  tfJcode.text = *number;
  // A number already listed is not added twice; a new one is stored under the custom label and the
  // list reloaded.
  if (!jcodeManager_->contains(*number)) {
    jcodeManager_->addJCodeCode(*number, kCustomLabel);
    jcodeManager_->reloadDatas();
  }
  // The setting is written whether the number was new or already listed.
  SettingsStore::standard().set(settings::kAccessCode, *number);
  // The screen pops only after the notice is answered, dispatched rather than run inside the alert
  // callback.
  showNoticeWithKey(localizationKey("access_note1"),
                    whileAlive([this](AlertView&, int) { dispatch([this] { back(); }); }));
}

void AccessCodeController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

}  // namespace dialbridge
