/*
 * Drives the meet-now screen from a MeetNow that it owns. viewDidLoad starts either a booking or a
 * follow. Each change of stage is redispatched onto the view's queue, where update() sets the
 * buttons, the status text and a one-second countdown timer. The first waiting stage of a new
 * booking opens the notice screen once. kDone replaces this screen with live control, and kFailed
 * shows a localized reason. Both back and cancel stop the run without undoing the booking.
 */
#include "conference/MeetNowController.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "booking/MNoticeController.h"
#include "conference/MeetListController.h"
#include "conference/MeetingController.h"
#include "gateway/ConferenceTime.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

namespace {

// "4:05": minutes and seconds left, rounded up to the second.
std::string countdownText(double seconds) {
  // Rounds up and clamps at zero: 244.2 seconds becomes 245, shown as 4:05; a start already passed
  // shows 0:00.
  const long long left = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
  const long long secs = left % 60;
  return std::to_string(left / 60) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

}  // namespace

// meetNow_ keeps a reference to this controller as its delegate; being a member, it is destroyed
// together with it.
MeetNowController::MeetNowController() : meetNow_(*this) {
  publish("lbTitle", lbTitle);
  publish("lbStatus", lbStatus);
  publish("lbCountdown", lbCountdown);
  publish("btNotice", btNotice);
  publish("btCancel", btCancel);
  publish("btCallMe", btCallMe);
  publishAction("openNotice:", [this] { openNotice(); });
  publishAction("cancel:", [this] { cancel(); });
  publishAction("callMe:", [this] { callMe(); });
  publishAction("back:", [this] { back(); });
  // Kept hidden until update() knows of a conference number, a refused call-back or a wait.
  btNotice.hidden = true;
  btCallMe.hidden = true;
  lbCountdown.hidden = true;
}

MeetNowController::~MeetNowController() {
  if (countdown_ != 0) MainLoop::main().cancel(countdown_);
}

void MeetNowController::viewDidLoad() {
  lbTitle.text = localized("meetnow_title");
  btNotice.title = localized("meetnow_notice");
  btCancel.title = localized("other_cancel");
  btCallMe.title = localized("reminder_call_me");
  // When follow is set, minutes is not used.
  if (follow) {
    meetNow_.follow(strAccount, *follow);
  } else {
    // A booking refused up front has already called meetNowChanged, so this update() only repeats
    // that state.
    meetNow_.book(strAccount, minutes);
  }
  update();
}

void MeetNowController::meetNowChanged(MeetNow&) {
  // The first notice of a new booking comes up by itself, for inviting.
  const bool booked = meetNow_.stage() == MeetNow::Stage::kWaiting && !follow;
  dispatch([this, booked] {
    update();
    // noticeShown_ keeps later changes while waiting from pushing the notice a second time.
    if (booked && !noticeShown_) {
      noticeShown_ = true;
      openNotice();
    }
    if (meetNow_.stage() == MeetNow::Stage::kDone) openLiveControl();
    if (meetNow_.stage() == MeetNow::Stage::kFailed) failed();
  });
}

void MeetNowController::update() {
  const MeetNow::Stage stage = meetNow_.stage();
  const std::string& code = meetNow_.conference().strConferenceId;
  const bool waiting = stage == MeetNow::Stage::kWaiting;
  // The notice button needs a conference number, which exists only once a booking is answered or a
  // conference is being followed.
  btNotice.hidden = code.empty();
  // Cancel shows only while booking, waiting or calling back; call-me shows only after a refused
  // call-back.
  btCancel.hidden = stage != MeetNow::Stage::kBooking && !waiting && stage != MeetNow::Stage::kCallingBack;
  lbCountdown.hidden = !waiting;
  btCallMe.hidden = stage != MeetNow::Stage::kFailed || meetNow_.failure() != MeetNow::Failure::kCallBackRefused;
  switch (stage) {
    case MeetNow::Stage::kIdle:
    case MeetNow::Stage::kBooking:
      lbStatus.text = localized("meetnow_booking");
      break;
    case MeetNow::Stage::kWaiting:
      lbStatus.text = formatText(localized("meetnow_waiting"),
                                 {code, ConferenceTime::toLocalTimeOfDay(meetNow_.start()), meetNow_.telephone()});
      break;
    case MeetNow::Stage::kCallingBack:
    case MeetNow::Stage::kDone:
      lbStatus.text = formatText(localized("meetnow_calling"), {code, meetNow_.telephone()});
      break;
    case MeetNow::Stage::kCancelled:
      lbStatus.text = formatText(localized("meetnow_cancelled"), {code});
      break;
    case MeetNow::Stage::kFailed:
      break;  // failed() says why
  }
  // The countdown timer exists only while waiting. whileAlive and dispatch keep its ticks away
  // from a controller that is gone and on the view's queue.
  if (waiting && countdown_ == 0) {
    countdown_ = MainLoop::main().every(1, whileAlive([this] { dispatch([this] { tickCountdown(); }); }));
  } else if (!waiting && countdown_ != 0) {
    MainLoop::main().cancel(countdown_);
    countdown_ = 0;
  }
  // Ticked once at once, so the label is right before the timer first fires.
  tickCountdown();
}

void MeetNowController::tickCountdown() {
  const double left = meetNow_.secondsToStart();
  lbCountdown.text = left > 0 ? countdownText(left) : localized("meetnow_starting");
}

void MeetNowController::failed() {
  // home_note7 stays the key for kUnreachable and kNone. The chosen key feeds both the status
  // label and the notice.
  const char* key = localizationKey("home_note7");
  switch (meetNow_.failure()) {
    case MeetNow::Failure::kNoPhone:
      key = localizationKey("meetnow_no_phone");
      break;
    case MeetNow::Failure::kRefused:
    case MeetNow::Failure::kBadMinutes:
      key = localizationKey("createM_note6");
      break;
    case MeetNow::Failure::kNeverStarted:
      key = localizationKey("meetnow_never_started");
      break;
    case MeetNow::Failure::kCallBackRefused:
      key = localizationKey("home_note18");
      break;
    case MeetNow::Failure::kUnreachable:
    case MeetNow::Failure::kNone:
      break;
  }
  lbStatus.text = localized(key);
  showNoticeWithKey(key);
}

void MeetNowController::openNotice() {
  // Without a conference number there is nothing to invite anyone to.
  if (navigationController() == nullptr || meetNow_.conference().strConferenceId.empty()) return;
  auto notice = std::make_shared<MNoticeController>();
  notice->selectType = 0;
  notice->conference = meetNow_.conference();
  notice->strAccount = strAccount;
  navigationController()->push(notice);
}

void MeetNowController::cancel() { meetNow_.cancel(); }

void MeetNowController::callMe() { meetNow_.retryCallBack(); }

void MeetNowController::back() {
  meetNow_.cancel();
  if (navigationController() != nullptr) navigationController()->pop();
}

void MeetNowController::openLiveControl() {
  NavigationController* nav = navigationController();
  if (nav == nullptr) return;
  auto control = std::make_shared<MeetingController>();
  control->strCode = meetNow_.conference().strConferenceId;
  // An end of 0, which comes from an end time that did not parse, leaves live control's own
  // endTime as it is.
  if (meetNow_.end() > 0) control->endTime = meetNow_.end();
  control->strAccount = strAccount;
  // Live control takes this screen's place (and that of a notice above it); the running
  // list below, when there is one, hears when the conference is ended there.
  const auto& stack = nav->viewControllers();
  // Finds this screen's index in the stack. When it is not found, or sits at index 0, there is no
  // screen below, and nothing is opened.
  int depth = -1;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (stack[i].get() == this) depth = static_cast<int>(i);
  }
  if (depth <= 0) return;
  // The screen directly below becomes live control's delegate only when it is the running list, so
  // ending the conference there reloads it.
  if (auto list = std::dynamic_pointer_cast<MeetListController>(stack[static_cast<std::size_t>(depth) - 1]))
    control->delegate = list;
  auto self = std::static_pointer_cast<MeetNowController>(shared_from_this());
  // The swap is posted to the main loop and is skipped if this screen has left that stack by then.
  // Popping leaves the screen below on top, then live control is pushed.
  MainLoop::main().post([self, nav, control, depth] {
    if (self->navigationController() != nav) return;
    nav->popToDepth(depth - 1, Transition::none());
    nav->push(control);
  });
}

}  // namespace dialbridge
