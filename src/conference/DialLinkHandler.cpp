/*
 * Turns an opened tel: link into the user's choice. open parses the link and shows a sheet for a
 * conference, a copy offer for any other number, or a notice for an unreadable link. The
 * conference choices go through chose to the shared ConferenceEntry or to the add-code screen, and
 * the entry reports back through the delegate methods at the end. alive_ is a flag that the
 * callbacks capturing this read through a weak pointer; the destructor clears it, so a sheet or
 * alert answered later does nothing.
 */
#include "conference/DialLinkHandler.h"

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/CreateMCodeController.h"
#include "conference/MCodeManager.h"
#include "platform/Log.h"
#include "platform/Pasteboard.h"
#include "platform/SettingsStore.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "screens/ScreenSupport.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// The stored password of a code (join list first), enciphered as the store keeps it.
std::string storedPassword(const std::string& code) {
  MCodeManager& codes = MCodeManager::shareStance();
  // Type 0, the join list, is searched before type 1, so when both lists hold the code, the join
  // list's password wins. An entry with an empty password is passed over.
  for (int type : {0, 1})
    for (const auto& record : codes.codes(type))
      if (record->mCode == code && !record->mPassword.empty()) return record->mPassword;
  // An empty result means no stored password, which makes dialIn prompt for one.
  return {};
}

}  // namespace

DialLinkHandler::DialLinkHandler(NavigationController& navigation)
    : navigation_(navigation), entry_(*this), waitView_(UIWaitView::make(localized("other_wait"))) {}

DialLinkHandler::~DialLinkHandler() {
  *alive_ = false;
  waitView_->hideWaitView();
}

void DialLinkHandler::open(const std::string& url) {
  const DialLink link = DialLink::parse(url);
  // A weak copy goes into the callback, so the callback keeps nothing alive and checks the flag
  // before it uses this.
  std::weak_ptr<bool> alive = alive_;
  if (link.kind == DialLink::Kind::kConference) {
    // A sheet: three choices fit a narrow window one under another.
    auto sheet = ActionSheet::make(formatText(localized("link_title"), {link.code, link.access}),
                                   {localized("link_call_back"), localized("link_dial_in"), localized("link_add_code")},
                                   localized("other_cancel"), [this, alive, link](ActionSheet&, int index) {
                                     // The parsed link is copied into the callback, so the choice
                                     // acts on its fields after open has returned.
                                     if (auto on = alive.lock(); on && *on) chose(link, index);
                                   });
    sheet->setTag(kAlertConference);
    sheet->show();
    return;
  }
  if (link.kind == DialLink::Kind::kNumber) {
    // The number shown and copied is copyText's form, with pauses as ',' and any extension as
    // ";ext=".
    const std::string number = link.copyText();
    auto alert = AlertView::make(
        localized("link_number_title"), formatText(localized("link_number_message"), {number}),
        localized("other_cancel"), {localized("link_copy_number")}, [number](AlertView&, int index) {
          // Index 1 is the copy button and 0 is cancel. This callback never uses this, so it needs
          // no alive check.
          if (index != 1) return;
          Pasteboard::general().setString(number);
          AlertView::showNotice(localized("other_notice"), formatText(localized("link_number_copied"), {number}),
                                localized("other_confirm"));
        });
    alert->setTag(kAlertNumber);
    alert->show();
    return;
  }
  // Only the first 80 characters of the raw link are logged, next to the parser's reason.
  Log::debug("not a dial link (" + link.reason + "): " + url.substr(0, 80));
  AlertView::showNotice(localized("other_notice"), localized("link_invalid"), localized("other_confirm"))
      ->setTag(kAlertNumber);
}

void DialLinkHandler::chose(const DialLink& link, int index) {
  // Adding a code needs no phone number. Call-back and dial-in do, and without one a notice takes
  // the place of the action.
  const bool needsPhone = index == kCallBack || index == kDialIn;
  if (needsPhone && SettingsStore::standard().get(settings::kTelephone).value_or("").empty()) {
    AlertView::showNotice(localized("other_notice"), localized("link_no_phone"), localized("other_confirm"));
    return;
  }
  if (index == kCallBack) {
    entry_.callBack(link.code);
  } else if (index == kDialIn) {
    // Dial-in goes through dialIn to find or ask for a password; a call-back needs only the code.
    dialIn(link.code);
  } else if (index == kAddCode) {
    addCode(link.code);
  }
}

void DialLinkHandler::dialIn(const std::string& code) {
  // A stored password is already enciphered, so it goes to the entry as it is.
  if (std::string password = storedPassword(code); !password.empty()) {
    entry_.dialIn(code, password, false);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  auto prompt = AlertView::make(localized("other_notice"), formatText(localized("link_password"), {code}),
                                localized("other_cancel"), {localized("link_dial_in")},
                                [this, alive, code](AlertView& answered, int index) {
                                  auto on = alive.lock();
                                  // Cancel, or a handler that is already gone, ends here without
                                  // dialling.
                                  if (index != 1 || !on || !*on) return;
                                  // Enciphered as a stored code's; kept nowhere.
                                  MCodeModel typed;
                                  typed.setThePassword(answered.textField().text);
                                  entry_.dialIn(code, typed.mPassword, false);
                                });
  prompt->setTag(kAlertPassword);
  prompt->setStyle(AlertView::Style::SecureTextInput);
  prompt->textField().placeholder = localized("login_input_pw");
  prompt->show();
}

void DialLinkHandler::addCode(const std::string& code) {
  // Uses the same settings the home screen's add button uses, fixed to the join list, with the
  // code filled in.
  auto add = std::make_shared<CreateMCodeController>();
  add->codeType = 0;
  add->operType = 0;
  add->tfCode.text = code;
  navigation_.push(add);
}

void DialLinkHandler::entryWaitChanged(bool waiting) {
  if (waiting) {
    waitView_->showWaitView();
  } else {
    waitView_->hideWaitView();
  }
}

void DialLinkHandler::entryFailed(const char* messageKey) { showNoticeWithKey(messageKey); }

// A placed call-back ends in a notice here. This handler leaves a confirmed chairperson and the
// control offer unanswered.
void DialLinkHandler::entryCallBackPlaced() { showNoticeWithKey(localizationKey("home_note13")); }

}  // namespace dialbridge
