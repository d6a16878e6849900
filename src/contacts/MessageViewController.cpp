/*
 * Runs the notification screen, which sends a conference's joining details in one of two ways. It
 * sends a text message through the platform MessageComposer, or, when isEmail() holds, an e-mail
 * request to the gateway. Recipients are collected in maPhones_, either from typed text split at
 * trigger characters or from contacts picked in a CloudAddressBookController, which reports back
 * through finishSelecPhone. viewDidLoad prefills the message and e-mail fields from the conference
 * and stored settings; sendMessage then checks the recipients and branches to the composer or to
 * sendEmail. The composing_ and sent_ flags and the pending request stop a second send from
 * starting.
 */
#include "contacts/MessageViewController.h"

#include <regex>

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "contacts/PersonalAddressBook.h"
#include "contacts/Utf16.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/MainLoop.h"
#include "platform/MessageComposer.h"
#include "platform/SettingsStore.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

constexpr char kPage[] = "通知页面";
constexpr double kChipHeight = 32;

// What ends a typed recipient.
bool isTrigger(char32_t c) { return c == U',' || c == U'，' || c == U' ' || c == U'；' || c == U':'; }
// What is taken out of a typed recipient (the colon stays, and fails the checks).
bool isSeparator(char32_t c) { return c == U' ' || c == U',' || c == U';' || c == U'；' || c == U'，'; }

// Decodes every code point with utf16::next, which advances i past each character it reads.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(utf16::next(text, i));
  return out;
}

// The text without its last character.
std::string dropLast(const std::string& text) {
  // Tracks where the final character starts, so a multi-byte character is removed whole. "ab，"
  // gives last 2 and returns "ab"; an empty text returns "".
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    last = i;
    utf16::next(text, i);
  }
  return text.substr(0, last);
}

// The first count characters of a text.
std::string firstCharacters(const std::string& text, std::size_t count) {
  // Counts characters, not bytes. A text shorter than count is returned whole.
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) utf16::next(text, i);
  return text.substr(0, i);
}

// The length counted in the units forEachUnit yields; countText measures messages in this unit.
std::size_t utf16Length(const std::string& text) {
  std::size_t n = 0;
  utf16::forEachUnit(text, [&](char16_t, bool) { ++n; });
  return n;
}

// 0 gives conf_emcee, 1 gives conf_general, and any other value gives conf_nonvote. This matches
// the password choice in viewDidLoad.
const char* idTypeFor(std::int32_t peopleType) {
  return peopleType == 0 ? "conf_emcee" : peopleType == 1 ? "conf_general" : "conf_nonvote";
}

}  // namespace

// Outlets and actions are registered by name for the screen description. The tags let the e-mail
// fields and the time button be told apart.
MessageViewController::MessageViewController() {
  publish("lbTitle", lbTitle);
  publish("lbTo", lbTo);
  publish("tfPhone", tfPhone);
  publish("btnAdd", btnAdd);
  publishTable("tbRecipients", tbRecipients, this);
  publish("vMessagePanel", vMessagePanel);
  publish("tvInput", tvInput);
  publish("lbCount", lbCount);
  publish("vEmailPanel", vEmailPanel);
  publish("lbTopic", lbTopic);
  publish("tfTopic", tfTopic);
  publish("lbOrganizer", lbOrganizer);
  publish("tfOrganizer", tfOrganizer);
  publish("lbAccessCode", lbAccessCode);
  publish("tfAccessCode", tfAccessCode);
  publish("lbStartTime", lbStartTime);
  publish("btnTime", btnTime);
  publish("btnSend", btnSend);

  publishAction("back:", [this] { back(); });
  publishAction("addContacts:", [this] { addContacts(); });
  publishAction("valueChange:", [this] { valueChange(); });
  publishAction("deleteContacts:", [this](int tag) { deleteContacts(tag); });
  publishAction("sendMessage:", [this] { sendMessage(); });
  publishAction("setMeetTime:", [this] { setMeetTime(); });
  publishAction("textViewDidChange:", [this] { changeInputContent(); });

  tfPhone.editingChangedAction = "valueChange:";
  tvInput.editingChangedAction = "textViewDidChange:";
  tfTopic.tag = kTagTopic;
  tfOrganizer.tag = kTagOrganizer;
  tfAccessCode.tag = kTagAccessCode;
  btnTime.tag = kTagTime;
}

// The picker's delegate is cleared before hiding it, so the picker holds no pointer back to this
// controller while it is being destroyed.
MessageViewController::~MessageViewController() {
  if (datePicker_) {
    datePicker_->setDelegate(nullptr);
    datePicker_->hideTheView();
  }
  if (waitView_) waitView_->hideWaitView();
}

Record MessageViewController::properties() const {
  Record record = ViewController::properties();
  record["operType"] = operType;
  record["composing"] = composing_;
  return record;
}

// --- checks --------------------------------------------------------------------------------

bool MessageViewController::isPhoneNumber(const std::string& text) {
  // Accepts exactly 11 ASCII digits starting with 1. Ten digits, a leading + or any space fails.
  if (text.size() != 11 || text[0] != '1') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool MessageViewController::isValidateEmail(const std::string& text) {
  // The pattern is compiled once. regex_match needs the whole text to match, and the final part
  // allows 2 to 4 letters, so a five-letter ending fails.
  static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
  // The bound keeps the matcher's work small whatever is typed or pasted.
  return text.size() <= kMaxEmailLength && std::regex_match(text, pattern);
}

// Shows the length against the next multiple of 70: 0 gives "0/70", 70 gives "70/140", and 75
// gives "75/140".
std::string MessageViewController::countText(const std::string& message) {
  const std::size_t n = utf16Length(message);
  return std::to_string(n) + "/" + std::to_string(70 * (n / 70 + 1));
}

// The same field takes e-mail addresses in e-mail mode and phone numbers otherwise.
bool MessageViewController::isValidRecipient(const std::string& text) const {
  return isEmail() ? isValidateEmail(text) : isPhoneNumber(text);
}

// Comma-joined phone fields. In e-mail mode these hold the addresses, because typed recipients are
// stored as {text, text}.
std::string MessageViewController::receiverList() const {
  std::string list;
  for (const Recipient& r : maPhones_) {
    if (!list.empty()) list += ",";
    list += r.phone;
  }
  return list;
}

// --- life cycle ----------------------------------------------------------------------------

void MessageViewController::viewDidLoad() {
  PersonalAddressBook::shareInstance();
  isSelectDate_ = false;
  // Until a known start replaces it, the chosen start is now, and the picker opens at now plus
  // kChooserLead.
  const double now = MainLoop::main().now();
  startDate_ = now;
  datePicker_ = RDatePickView::make();
  datePicker_->setDate(now + kChooserLead);
  datePicker_->setDelegate(this);
  waitView_ = UIWaitView::make(localized("message_wait"));
  maPhones_.clear();

  // peopleType picks the password that goes into the message: 0 the emcee's, 1 the general one,
  // anything else the non-voting one.
  const std::string& password = peopleType == 0   ? conference.strEmceePwd
                                : peopleType == 1 ? conference.strGeneralPwd
                                                  : conference.strNovotePwd;
  // The access code comes from the settings store; it is empty when none is stored.
  const std::string accessCode = SettingsStore::standard().get(settings::kAccessCode).value_or("");
  const std::string start = firstCharacters(conference.strStartTime, 16);
  // A preset message takes the place of the formatted invitation.
  tvInput.text = !presetMessage.empty() ? presetMessage
                                        : formatText(localized("message_input_content"),
                                                     {start, accessCode, conference.strConferenceId, password});
  // Refreshes the counter for the prefilled text, because setting text in code does not fire the
  // change action.
  changeInputContent();

  // Only one panel shows: the message panel and its counter for text, the e-mail fields for
  // e-mail.
  vMessagePanel.hidden = isEmail();
  lbCount.hidden = isEmail();
  vEmailPanel.hidden = !isEmail();
  tfAccessCode.text = accessCode;
  // The e-mail starts from the conference's own start (the opener gives it in the machine's
  // zone) and offers its welcome text as the topic; the host may change both.
  if (auto known = ConferenceTime::fromLocal(conference.strStartTime)) {
    isSelectDate_ = true;
    startDate_ = *known;
    datePicker_->setDate(*known);
    btnTime.title = ConferenceTime::toLocal(*known);
  }
  tfTopic.text = conference.strSalutatory;
}

void MessageViewController::viewWillAppear() {
  // Localized texts are reapplied on each appearance. The time button keeps its title once a time
  // is chosen.
  lbTitle.text = localized(isEmail() ? "message_label_title1" : "message_label_title0");
  tfPhone.placeholder = localized(isEmail() ? "message_input1" : "message_input0");
  lbTo.text = localized("message_label0");
  lbTopic.text = localized("message_label1");
  lbOrganizer.text = localized("message_label2");
  lbAccessCode.text = localized("message_label3");
  lbStartTime.text = localized("message_label4");
  tfTopic.placeholder = localized("message_input2");
  tfOrganizer.placeholder = localized("message_input3");
  tfAccessCode.placeholder = localized("message_input4");
  btnSend.title = localized("other_send");
  btnAdd.title = localized("message_note0");
  if (!isSelectDate_) btnTime.title = localized("createM_btn_time");
  datePicker_->btConfirm.title = localized("other_confirm");
  waitView_->setTitleText(localized("message_wait"));
  Analytics::shared().beginLogPageView(kPage);
}

void MessageViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void MessageViewController::back() {
  // The pending request is detached and the wait view hidden before the pop.
  request_.detach();
  waitView_->hideWaitView();
  if (navigationController() != nullptr) navigationController()->pop();
}

// --- recipients ----------------------------------------------------------------------------

void MessageViewController::addRecipient(Recipient recipient) { maPhones_.push_back(std::move(recipient)); }

void MessageViewController::valueChange() {
  // Example: typing "12345678901," ends with a trigger, so the comma is stripped and the number is
  // added with itself as the name. An invalid candidate shows a notice and removes only the final
  // typed character, leaving the rest to edit.
  const std::string text = tfPhone.text;
  if (text.empty()) return;
  const std::vector<char32_t> characters = codePoints(text);
  if (!isTrigger(characters.back())) return;
  std::string candidate;
  for (char32_t c : characters)
    if (!isSeparator(c)) utf16::append(candidate, c);
  // Text made only of separators is cleared without a notice.
  if (candidate.empty()) {
    tfPhone.text.clear();
    return;
  }
  if (!isValidRecipient(candidate)) {
    showNoticeWithKey(isEmail() ? localizationKey("message_note2") : localizationKey("phone_label_note2"));
    tfPhone.text = dropLast(text);
    return;
  }
  addRecipient({candidate, candidate});
  tfPhone.text.clear();
}

void MessageViewController::addContacts() {
  // Editing ends first, and the sheet appears after kSheetDelay. Option 0 opens picker type 2,
  // option 1 opens type 1, and cancel does nothing.
  endEditing();
  after(kSheetDelay, [this] {
    auto sheet = ActionSheet::make(localized("message_note0"),
                                   {localized("addressbk_label_title2"), localized("addressbk_label_title1")},
                                   localized("other_cancel"), whileAlive([this](ActionSheet&, int index) {
                                     if (index == 0) dispatch([this] { openPicker(2); });
                                     if (index == 1) dispatch([this] { openPicker(1); });
                                   }));
    sheet->show();
  });
}

void MessageViewController::openPicker(int selectType) {
  // shared_from_this requires this controller to be owned by a std::shared_ptr. The picker holds
  // it as mDelegate to report its selection.
  if (navigationController() == nullptr) return;
  auto picker = std::make_shared<CloudAddressBookController>();
  picker->selectType = selectType;
  picker->controllerType = 1;
  picker->operType = operType;
  picker->strAccount = strAccount;
  picker->mDelegate = std::static_pointer_cast<MessageViewController>(shared_from_this());
  navigationController()->push(picker, Transition::pushFromTop());
}

void MessageViewController::finishSelecPhone(CloudAddressBookController&, const PersonList& selectPeople) {
  // Picked people are appended by name and phone without validation or duplicate checks; null
  // entries are skipped.
  dispatch([&] {
    for (const auto& person : selectPeople)
      if (person) maPhones_.push_back({person->name, person->phone});
  });
}

void MessageViewController::deleteContacts(int tag) {
  // Chip tags start at kFirstChipTag. Any tag whose index falls outside the list is ignored.
  const int index = tag - kFirstChipTag;
  if (index < 0 || index >= static_cast<int>(maPhones_.size())) return;
  maPhones_.erase(maPhones_.begin() + index);
}

int MessageViewController::numberOfRows(const TableView&, int) const { return static_cast<int>(maPhones_.size()); }

Record MessageViewController::rowContent(const TableView&, int, int row) const {
  if (row < 0 || row >= static_cast<int>(maPhones_.size())) return Record::object();
  const Recipient& r = maPhones_[row];
  // A picked contact without a name shows its number, so that no chip is blank.
  const bool blank = r.name.find_first_not_of(" \t\r\n") == std::string::npos;
  return Record{{"title", blank ? r.phone : r.name},
                {"phone", r.phone},
                {"tag", kFirstChipTag + row},
                {"imageName", "contact_bg.png"},
                {"height", kChipHeight}};
}

// Tapping a chip removes that recipient.
void MessageViewController::didSelectRow(TableView&, int, int row) { deleteContacts(kFirstChipTag + row); }

// --- the message ---------------------------------------------------------------------------

void MessageViewController::changeInputContent() { lbCount.text = countText(tvInput.text); }

void MessageViewController::sendMessage() {
  // Refuses to start while a request is pending, the composer is open, or the message has already
  // been sent.
  if (request_.busy() || composing_ || sent_) return;
  // A valid recipient left in the field without a trigger character is still added before sending.
  if (isValidRecipient(tfPhone.text)) {
    addRecipient({tfPhone.text, tfPhone.text});
    tfPhone.text.clear();
  }
  if (maPhones_.empty()) {
    showNoticeWithKey(localizationKey("message_note1"));
    return;
  }
  if (isEmail()) {
    sendEmail();
  } else {
    openMessage();
  }
}

void MessageViewController::openMessage() {
  MessageComposer* composer = MessageComposer::shared();
  // Without a composer that can send text, only a notice is shown.
  if (composer == nullptr || !composer->canSendText()) {
    showNoticeWithKey(localizationKey("message_note4"));
    return;
  }
  displaySMSComposerSheet();
}

void MessageViewController::displaySMSComposerSheet() {
  // An empty message body is refused before the composer opens.
  if (tvInput.text.empty()) {
    showNoticeWithKey(localizationKey("message_note5"));
    return;
  }
  std::vector<std::string> phones;
  for (const Recipient& r : maPhones_) phones.push_back(r.phone);
  endEditing();
  // composing_ stays true until composerFinished runs on the main loop, which blocks another send.
  composing_ = true;
  MessageComposer::shared()->present(
      phones, tvInput.text, whileAlive([this](int result) { dispatch([this, result] { composerFinished(result); }); }));
}

void MessageViewController::composerFinished(int result) {
  composing_ = false;
  // Any result other than cancelled, sent or failed gets the message_note9 notice.
  switch (result) {
    case MessageComposer::kCancelled:
      showNoticeWithKey(localizationKey("message_note6"));
      break;
    case MessageComposer::kSent:
      showNoticeWithKey(localizationKey("message_note7"));
      break;
    case MessageComposer::kFailed:
      showNoticeWithKey(localizationKey("message_note8"));
      break;
    default:
      showNoticeWithKey(localizationKey("message_note9"));
      break;
  }
}

// --- the e-mail ----------------------------------------------------------------------------

void MessageViewController::setMeetTime() {
  endEditing();
  // The picker opens at the chosen start, or at now plus kChooserLead when none is chosen yet.
  datePicker_->setDate(isSelectDate_ ? startDate_ : MainLoop::main().now() + kChooserLead);
  datePicker_->showWithAnimation();
}

void MessageViewController::rDatePickViewDidSelectDate(RDatePickView&, double date) {
  dispatch([&] {
    // Choosing a date marks the start as set, so sendEmail no longer refuses for a missing date.
    isSelectDate_ = true;
    startDate_ = date;
    btnTime.title = ConferenceTime::toLocal(date);
  });
}

void MessageViewController::sendEmail() {
  const char* refusal = nullptr;
  // Refusals are checked in order: an empty access code first, then no chosen start, then a start
  // that is not in the future.
  if (tfAccessCode.text.empty()) {
    refusal = localizationKey("access_note0");
  } else if (!isSelectDate_) {
    refusal = localizationKey("message_note3");
  } else if (startDate_ <= MainLoop::main().now()) {
    refusal = localizationKey("createM_note1");
  }
  if (refusal != nullptr) {
    showNoticeWithKey(refusal);
    return;
  }
  endEditing();
  sendModel_.conferenceId = conference.strConferenceId;
  sendModel_.topic = tfTopic.text;
  sendModel_.accessCode = tfAccessCode.text;
  sendModel_.receiver = receiverList();
  // The start goes to the gateway converted by ConferenceTime::toShanghai, not as a local time.
  sendModel_.confStartTime = ConferenceTime::toShanghai(startDate_);
  sendModel_.organizer = tfOrganizer.text;
  sendModel_.idType = std::string(idTypeFor(peopleType));
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), sendModel_.modelToJson(), this, 0));
  waitView_->showWaitView();
}

void MessageViewController::requestFinished(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    sendModel_.jsonToModel(request.responseString());
    if (!sendModel_.succeeded()) {
      showNoticeWithKey(localizationKey("message_note11"));
      return;
    }
    // sent_ makes sendMessage refuse from now on. After a failed answer sent_ stays false, so the
    // user can try again.
    sent_ = true;
    showNoticeWithKey(localizationKey("message_note10"));
    back();
  });
}

void MessageViewController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    // A transport failure shows a notice and leaves the screen and its fields as they were.
    waitView_->hideWaitView();
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

}  // namespace dialbridge
