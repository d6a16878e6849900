/*
 * Books one conference, or a repeating series, from a form holding a start, an end, a welcome text
 * and a record switch. Times come from the shared date chooser, whose delegate callback stores
 * each date according to dateSelectTag_, which is set when a time button is tapped. saveMeetInfo
 * checks the times, then either sends one order through request_ and waits for requestFinished or
 * requestFailed, or hands a plan to a SeriesBooking whose listener drives seriesChanged and
 * seriesFinished. Either way a success pushes the notice screen, and request_, succeeding_ and a
 * running series together keep a second send from starting.
 */
#include "booking/CreateMeetController.h"

#include <algorithm>
#include <cmath>

#include "app/LocalizationManager.h"
#include "booking/MNoticeController.h"
#include "booking/SeriesBooking.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/MainLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {

namespace {

// Page name reported to analytics when the form appears and disappears.
constexpr char kPage[] = "预约会议页面";
constexpr char kRecordOnImage[] = "phoneSelectH.png";
constexpr char kRecordOffImage[] = "phoneSelectN.png";

}  // namespace

CreateMeetController::CreateMeetController() {
  publish("lbTitle", lbTitle);
  publish("lbStartTime", lbStartTime);
  publish("lbEndTime", lbEndTime);
  publish("lbWelcome", lbWelcome);
  publish("lbRecord", lbRecord);
  publish("lbNotice", lbNotice);
  publish("btnStartTime", btnStartTime);
  publish("btnEndTime", btnEndTime);
  publish("btnRecord", btnRecord);
  publish("tfWelcome", tfWelcome);
  publish("svMainScroll", svMainScroll);
  publish("btnCommit", btnCommit);
  publish("lbRepeat", seriesForm.lbRepeat);
  publish("btnRepeat", seriesForm.btnRepeat);
  publish("lbRepeatEnd", seriesForm.lbRepeatEnd);
  publish("btnRepeatCount", seriesForm.btnRepeatCount);
  publish("tfRepeatCount", seriesForm.tfRepeatCount);
  publish("btnRepeatUntil", seriesForm.btnRepeatUntil);
  publish("lbSeriesNote", seriesForm.lbSeriesNote);
  publish("pvSeries", seriesForm.pvSeries);
  publish("lbSeriesProgress", seriesForm.lbSeriesProgress);
  publish("btnSeriesCancel", seriesForm.btnSeriesCancel);

  publishAction("saveMeetInfo:", [this] { saveMeetInfo(); });
  publishAction("back:", [this] { back(); });
  publishAction("setMeetTime:", [this](int tag) { setMeetTime(tag); });
  publishAction("turnOffOrONRecord:", [this] { turnOffOrONRecord(); });
  publishAction("beginEdit:", [this] { beginEdit(); });
  publishAction("scrollViewDidScroll:", [this](int offsetY) { scrollViewDidScroll(offsetY); });
  publishAction("chooseRepeat:", [this] { chooseRepeat(); });
  publishAction("setRepeatEnd:", [this](int tag) { setRepeatEnd(tag); });
  publishAction("repeatCountChanged:", [this] { seriesForm.update(startDate_, endDate_); });
  publishAction("cancelSeries:", [this] {
    if (seriesBooking_) seriesBooking_->cancel();
  });

  btnStartTime.tag = kTagStart;
  btnEndTime.tag = kTagEnd;
  btnRecord.tag = kRecordOff;
  btnRecord.imageName = kRecordOffImage;
  tfWelcome.editingDidBeginAction = "beginEdit:";
  seriesForm.tfRepeatCount.editingChangedAction = "repeatCountChanged:";
}

// Detaches the chooser and the series listener so neither calls back into a destroyed form, and
// hides any wait view still shown.
CreateMeetController::~CreateMeetController() {
  if (datePicker_) {
    datePicker_->setDelegate(nullptr);
    datePicker_->hideTheView();
  }
  if (waitView_) waitView_->hideWaitView();
  if (seriesBooking_) seriesBooking_->setListener({});
}

// Adds the form's scroll offset to the base record.
Record CreateMeetController::properties() const {
  Record record = ViewController::properties();
  record["contentOffsetY"] = contentOffsetY_;
  return record;
}

void CreateMeetController::viewDidLoad() {
  // Forgetting the remembered offset makes the next scroll report count as the starting point.
  oldPointY_.reset();
  // The first whole minute at least 10 minutes away: the form shows minutes only, and the
  // chooser sets times on the minute.
  const double start = std::ceil((MainLoop::main().now() + kStartDelay) / 60) * 60;
  datePicker_ = RDatePickView::make();
  datePicker_->setDate(start);
  // From here on, chosen dates arrive in rDatePickViewDidSelectDate.
  datePicker_->setDelegate(this);
  startDate_ = start;
  endDate_ = start + kDefaultDuration;
  waitView_ = UIWaitView::make(localized("other_wait"));
  // Recording starts off, matching the button as the constructor set it up.
  recordFlag_ = "0";
  seriesForm.setTexts();
  titleTimeButtons();
}

void CreateMeetController::viewWillAppear() {
  lbTitle.text = localized("createM_label_title");
  lbStartTime.text = localized("createM_label_start");
  lbEndTime.text = localized("createM_label_end");
  lbWelcome.text = localized("createM_label_welcome");
  lbRecord.text = localized("createM_label_record");
  lbNotice.text = localized("createMC_label_notice");
  tfWelcome.placeholder = localized("createM_input");
  btnCommit.title = localized("other_commit");
  datePicker_->btConfirm.title = localized("other_confirm");
  seriesForm.setTexts();
  // Refreshes the series part from the current times and shows the progress of any series booked
  // from this form.
  seriesForm.update(startDate_, endDate_);
  seriesForm.showProgress(seriesBooking_.get());
  Analytics::shared().beginLogPageView(kPage);
}

void CreateMeetController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void CreateMeetController::titleTimeButtons() {
  // An unset time leaves its button blank.
  btnStartTime.title = startDate_ ? ConferenceTime::toLocal(*startDate_) : std::string();
  btnEndTime.title = endDate_ ? ConferenceTime::toLocal(*endDate_) : std::string();
  seriesForm.update(startDate_, endDate_);
}

// --- the form ------------------------------------------------------------------------------

void CreateMeetController::setMeetTime(int tag) {
  dateSelectTag_ = tag;
  // The chooser opens on the time being changed: the start, the series' last day, or the end for
  // any other tag; with no value yet it keeps the date it last showed.
  std::optional<double> shown = tag == kTagStart ? startDate_ : tag == kTagLastDay ? seriesForm.lastDay() : endDate_;
  if (shown) datePicker_->setDate(*shown);
  endEditing();
  datePicker_->showWithAnimation();
}

void CreateMeetController::rDatePickViewDidSelectDate(RDatePickView&, double date) {
  dispatch([&] {
    if (dateSelectTag_ == kTagLastDay) {
      seriesForm.setLastDay(date);
    } else if (dateSelectTag_ == kTagStart) {
      // A new start also resets the end to kDefaultDuration later, so an end chosen earlier is
      // dropped and the length check passes.
      startDate_ = date;
      endDate_ = date + kDefaultDuration;
    } else {
      endDate_ = date;
    }
    titleTimeButtons();
  });
}

void CreateMeetController::turnOffOrONRecord() {
  // Each tap flips the switch; the tag, the image and recordFlag_ ("1" on, "0" off) change
  // together, and the flag is what the order sends.
  const bool on = btnRecord.tag != kRecordOn;
  btnRecord.tag = on ? kRecordOn : kRecordOff;
  btnRecord.selected = on;
  btnRecord.imageName = on ? kRecordOnImage : kRecordOffImage;
  recordFlag_ = on ? "1" : "0";
}

void CreateMeetController::beginEdit() {
  // Typing makes the content taller than the screen and scrolls it up: 50 points on screens taller
  // than 481, 110 on a 480-point screen.
  svMainScroll.height = screenHeight + 10;
  contentOffsetY_ = screenHeight > 481 ? 50 : 110;
}

void CreateMeetController::scrollViewDidScroll(double offsetY) {
  // The first report after a reset only records where the scroll started.
  if (!oldPointY_) {
    oldPointY_ = offsetY;
    contentOffsetY_ = offsetY;
    return;
  }
  contentOffsetY_ = offsetY;
  // Scrolling back toward the top, below 30 points, ends typing and resets: with 110 remembered, a
  // report of 20 closes the keyboard and sets the offset to 0.
  if (offsetY < *oldPointY_ && offsetY < 30) {
    endEditing();
    contentOffsetY_ = 0;
    oldPointY_.reset();
  }
}

void CreateMeetController::back() {
  if (navigationController() != nullptr) navigationController()->pop();
}

// --- booking -------------------------------------------------------------------------------

void CreateMeetController::saveMeetInfo() {
  // A pending order, the pause after a success or a running series makes a tap do nothing, so
  // repeated taps don't send again while one is under way.
  if (request_.busy() || succeeding_ || (seriesBooking_ && seriesBooking_->running())) return;
  const char* refusal = nullptr;
  // The checks run in order and the first failure is shown: times missing, a start already past,
  // an end not after the start, then a length of kMinDuration or less; 10:00 to 10:15 is refused
  // with createM_note3, while the default 30 minutes passes.
  if (!startDate_ || !endDate_) {
    refusal = localizationKey("createM_note0");
  } else if (*startDate_ <= MainLoop::main().now()) {
    refusal = localizationKey("createM_note1");
  } else if (*endDate_ <= *startDate_) {
    refusal = localizationKey("createM_note2");
  } else if (*endDate_ <= *startDate_ + kMinDuration) {
    refusal = localizationKey("createM_note3");
  }
  if (refusal != nullptr) {
    showNoticeWithKey(refusal);
    return;
  }
  endEditing();
  // A repeat sends nothing here; the series books its conferences itself.
  if (seriesForm.repeats()) {
    bookSeries();
    return;
  }
  orderConfModel_.account = strAccount;
  // The gateway takes times in Asia/Shanghai, whatever the machine's zone.
  orderConfModel_.startTime = ConferenceTime::toShanghai(*startDate_);
  orderConfModel_.endTime = ConferenceTime::toShanghai(*endDate_);
  orderConfModel_.salutatory = tfWelcome.text;
  orderConfModel_.recordFlag = recordFlag_;
  // The reply arrives in requestFinished or requestFailed; request_ holds this request so a reply
  // to an older one is told apart there.
  request_.set(HttpService::grabURL(GatewayEndpoint::url(), orderConfModel_.modelToJson(), this, 0));
  waitView_->setTitleText(localized("other_wait"));
  waitView_->showWaitView();
}

void CreateMeetController::requestFinished(HttpServiceRequest& request) {
  // Replies not belonging to the current request are dropped.
  if (!request_.is(request)) return;
  dispatch([&] {
    orderConfModel_.jsonToModel(request.responseString());
    if (!orderConfModel_.succeeded()) {
      waitView_->hideWaitView();
      showNoticeWithKey(localizationKey("createM_note6"));
      return;
    }
    // Setting succeeding_ keeps saveMeetInfo shut during the kSucceedPause seconds the success
    // text stays up.
    succeeding_ = true;
    waitView_->setTitleText(localized("createM_note4"));
    after(kSucceedPause, [this] { createSucceed(); });
  });
}

void CreateMeetController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    waitView_->hideWaitView();
    // A request that got no answer shows the general network notice rather than the booking
    // refusal.
    showNoticeWithKey(localizationKey("home_note7"));
  });
}

void CreateMeetController::createSucceed() {
  MConfModel conference;
  // The notice screen gets local times; reply fields the gateway left out become empty strings.
  conference.strStartTime = ConferenceTime::toLocal(*startDate_, true);
  conference.strEndTime = ConferenceTime::toLocal(*endDate_, true);
  conference.strSalutatory = orderConfModel_.salutatory.value_or("");
  conference.strConferenceId = orderConfModel_.rpConferenceId.value_or("");
  conference.strEmceePwd = orderConfModel_.rpEmceepwd.value_or("");
  conference.strGeneralPwd = orderConfModel_.rpGeneralpwd.value_or("");
  conference.strNovotePwd = orderConfModel_.rpNovotepwd.value_or("");
  if (navigationController() != nullptr) {
    auto notice = std::make_shared<MNoticeController>();
    notice->selectType = 1;
    notice->conference = conference;
    notice->strAccount = strAccount;
    navigationController()->push(notice);
  }
  // The wait view closes and sending is allowed again even when there is no navigation controller
  // to push onto.
  waitView_->hideWaitView();
  succeeding_ = false;
}

}  // namespace dialbridge

namespace dialbridge {

// --- a series ------------------------------------------------------------------------------

void CreateMeetController::chooseRepeat() {
  std::vector<std::string> titles;
  // The sheet's rows follow ConferenceSeries::all(), so the index it returns maps back into that
  // list.
  for (auto repeat : ConferenceSeries::all()) titles.push_back(SeriesForm::repeatTitle(repeat));
  auto sheet = ActionSheet::make(localized("series_label_repeat"), titles, localized("other_cancel"),
                                 whileAlive([this](ActionSheet&, int index) {
                                   dispatch([this, index] {
                                     seriesForm.chooseRepeat(index);
                                     seriesForm.update(startDate_, endDate_);
                                   });
                                 }));
  const auto& all = ConferenceSeries::all();
  // Marks the current repeat by its position in the same list.
  sheet->setCheckedIndex(static_cast<int>(std::find(all.begin(), all.end(), seriesForm.repeat()) - all.begin()));
  sheet->show();
}

void CreateMeetController::setRepeatEnd(int tag) {
  seriesForm.chooseEnd(tag);
  seriesForm.update(startDate_, endDate_);
  // An end by date opens the chooser on the series' last day, which then comes back through
  // rDatePickViewDidSelectDate.
  if (tag == SeriesForm::kEndDay) setMeetTime(kTagLastDay);
}

void CreateMeetController::bookSeries() {
  const ConferenceSeries::Plan plan = seriesForm.plan(*startDate_, *endDate_);
  // A plan SeriesForm finds a problem with is refused with its notice before anything is sent.
  if (const char* problem = SeriesForm::problemKey(plan)) {
    showNoticeWithKey(problem);
    return;
  }
  seriesBooking_ = std::make_shared<SeriesBooking>(strAccount, tfWelcome.text, recordFlag_, plan.occurrences);
  // Progress reports are moved onto the main loop before they touch the form.
  seriesBooking_->setListener(whileAlive([this] { dispatch([this] { seriesChanged(); }); }));
  seriesBooking_->start();
}

void CreateMeetController::seriesChanged() {
  seriesForm.showProgress(seriesBooking_.get());
  // The commit button stays disabled while the series runs.
  btnCommit.enabled = !seriesBooking_->running();
  // The finish is handled after the current report returns rather than inside it.
  if (!seriesBooking_->running()) after(0, [this] { seriesFinished(); });
}

void CreateMeetController::seriesFinished() {
  // Checked again because the deferred call runs later.
  if (!seriesBooking_ || seriesBooking_->running()) return;
  // With nothing booked the series is dropped: any unanswered request shows the network notice,
  // otherwise any refusal shows createM_note6, and with neither nothing is shown; 0 booked, 0
  // unanswered and 2 refused gives createM_note6.
  if (seriesBooking_->count(SeriesBooking::State::kBooked) == 0) {
    // Nothing booked: the form stays as it was and may be sent again.
    const bool unanswered = seriesBooking_->count(SeriesBooking::State::kNoAnswer) > 0;
    const bool cancelled = seriesBooking_->count(SeriesBooking::State::kRefused) == 0 && !unanswered;
    seriesBooking_->setListener({});
    seriesBooking_.reset();
    if (!cancelled) showNoticeWithKey(localizationKey(unanswered ? "home_note7" : "createM_note6"));
    return;
  }
  if (navigationController() == nullptr) return;
  auto notice = std::make_shared<MNoticeController>();
  notice->selectType = 1;
  notice->strAccount = strAccount;
  // The notice lists the series; the pointer is kept here too, so the form still reports the last
  // booked series, while the listener is cleared so later changes no longer reach this form.
  notice->series = seriesBooking_;
  seriesBooking_->setListener({});
  navigationController()->push(notice);
}

}  // namespace dialbridge
