/*
 * Adds a meeting code with its password to MCodeManager's list for codeType, or, when editing()
 * holds, changes the password of the code at index. Saving needs a verified phone in the settings;
 * without one, an alert offers the verification screen. Every alert raised by saving reports to
 * answered, which tells the bind alert apart by tag and otherwise returns to the previous screen.
 * The scroll view grows while typing on short screens and shrinks back when the user scrolls up.
 */
#include "booking/CreateMCodeController.h"

#include <memory>

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "conference/MCodeManager.h"
#include "platform/Analytics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "screens/ScreenSupport.h"
#include "screens/verification/PhoneVenderViewController.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "填写会议号页面";

}  // namespace

CreateMCodeController::CreateMCodeController() {
  publish("lbTopTitle", lbTopTitle);
  publish("lbNotice", lbNotice);
  publish("lbPhone", lbPhone);
  publish("tfCode", tfCode);
  publish("tfPw", tfPw);
  publish("tfPhone", tfPhone);
  publish("ivInputBg", ivInputBg);
  publish("svMainScroll", svMainScroll);
  publish("btnConfirm", btnConfirm);

  publishAction("saveTheCode:", [this] { saveTheCode(); });
  publishAction("back:", [this] { back(); });
  publishAction("begiEdit:", [this](int tag) { begiEdit(tag); });
  publishAction("scrollViewDidScroll:", [this](int offsetY) { scrollViewDidScroll(offsetY); });

  tfCode.tag = kFieldCode;
  tfPw.tag = kFieldPassword;
  tfPw.secure = true;
  tfPhone.tag = kFieldPhone;
  // Shown for reference; a code is never saved with it.
  tfPhone.editable = false;
  // All three fields report their tag to begiEdit when editing begins.
  for (TextField* field : {&tfCode, &tfPw, &tfPhone}) field->editingDidBeginAction = "begiEdit:";
  svMainScroll.height = kContentHeight;
}

void CreateMCodeController::viewDidLoad() {
  // Cleared so the first scroll after loading sets a fresh baseline.
  prePointY_.reset();
  manager_ = &MCodeManager::shareStance();
  if (editing()) {
    auto& codes = manager_->codes(codeType);
    // An index outside the list leaves both fields empty; the code field is still locked.
    if (index >= 0 && index < static_cast<int>(codes.size())) {
      const MCodeModel& record = *codes[static_cast<std::size_t>(index)];
      tfCode.text = record.mCode;
      tfPw.text = record.getThePassword();
    }
    // The code identifies the record, so it cannot change while editing.
    tfCode.enabled = false;
  }
}

void CreateMCodeController::viewWillAppear() {
  Analytics::shared().beginLogPageView(kPage);
  updateViews();
  // Again on every appearance: the number may have been verified on the screens this one opened.
  showVerifiedPhone();
}

void CreateMCodeController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void CreateMCodeController::updateViews() {
  lbTopTitle.text = editing() ? localized("createMC_label_title_e") : localized("createMC_label_title_c");
  lbNotice.text = localized("createMC_label_notice");
  lbPhone.text = localized("setting_cell2");
  tfCode.placeholder = localized("createMC_input_code");
  tfPw.placeholder = localized("login_input_pw");
  btnConfirm.title = localized("other_confirm");
}

void CreateMCodeController::showVerifiedPhone() {
  // An edited code shows the phone stored with it; codes are saved without one, so mostly it
  // is the verified number, as when adding.
  std::string phone;
  if (editing() && manager_ != nullptr) {
    auto& codes = manager_->codes(codeType);
    if (index >= 0 && index < static_cast<int>(codes.size()))
      phone = codes[static_cast<std::size_t>(index)]->mTelephone;
  }
  // Falls back to the verified number, or an empty field when none is stored.
  if (phone.empty()) phone = SettingsStore::standard().get(settings::kTelephone).value_or("");
  tfPhone.text = phone;
}

void CreateMCodeController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

void CreateMCodeController::saveTheCode() {
  if (tfCode.text.empty()) {
    showNoticeWithKey(localizationKey("createMC_note0"));
    return;
  }
  auto answer = whileAlive([this](AlertView& alert, int buttonIndex) { answered(alert.tag(), buttonIndex); });
  // Only a missing telephone key blocks saving; a stored empty value passes.
  if (!SettingsStore::standard().get(settings::kTelephone)) {
    auto alert = AlertView::make(localized("other_notice"), localized("createMC_note1"), localized("other_cancel"),
                                 {localized("other_bind")}, answer);
    // Tagged so answered opens the verification screen instead of going back.
    alert->setTag(kAlertBind);
    alert->show();
    return;
  }
  auto& codes = manager_->codes(codeType);
  if (editing()) {
    if (index < 0 || index >= static_cast<int>(codes.size())) {
      // The code is no longer listed: nothing to change.
      back();
      return;
    }
    MCodeModel& record = *codes[static_cast<std::size_t>(index)];
    record.setThePassword(tfPw.text);
    // The phone is cleared on every save, so showVerifiedPhone then shows the verified number.
    record.mTelephone = "";
    manager_->modifyMeetingCodeWithCodeType(codeType);
    showNoticeWithKey(localizationKey("createMC_note4"), answer);
    return;
  }
  // A code already in this type's list, by exact text, is refused.
  for (const auto& record : codes) {
    if (record->mCode == tfCode.text) {
      showNoticeWithKey(localizationKey("createMC_note2"));
      return;
    }
  }
  manager_->addMeetingCode(tfCode.text, tfPw.text, "", codeType);
  // Tagged kAlertAdded; answered goes back on any tag but kAlertBind.
  showNoticeWithKey(localizationKey("createMC_note3"), answer)->setTag(kAlertAdded);
}

void CreateMCodeController::answered(int tag, int buttonIndex) {
  if (tag == kAlertBind) {
    // Only button 1, the bind button after cancel, opens verification.
    if (buttonIndex != 1 || navigationController() == nullptr) return;
    auto phone = std::make_shared<PhoneVenderViewController>();
    phone->controllerType = 0;
    navigationController()->push(phone);
    return;
  }
  back();
}

void CreateMCodeController::begiEdit(int tag) {
  // Screens taller than 480 points never grow the content.
  if (screenHeight > 480) return;
  if (tag == kFieldCode || tag == kFieldPassword || tag == kFieldPhone) {
    svMainScroll.height = kContentHeight + kTypingExtra;
  }
}

void CreateMCodeController::scrollViewDidScroll(double offsetY) {
  contentOffsetY_ = offsetY;
  // The first offset seen becomes the baseline and is not moved afterwards.
  if (!prePointY_) {
    prePointY_ = offsetY;
    return;
  }
  // Example: with a baseline of 50, scrolling to 10 ends editing and restores the height; with a
  // baseline of 0, only an offset below 0 does.
  if (offsetY < 20 && offsetY < *prePointY_) {
    endEditing();
    svMainScroll.height = kContentHeight;
    contentOffsetY_ = 0;
  }
}

}  // namespace dialbridge
