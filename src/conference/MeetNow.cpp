/*
 * Runs one meet-now attempt as a small state machine. book() starts in kBooking and follow()
 * starts in kWaiting. While waiting, a repeating main-loop timer polls the account's running list
 * until the conference's number appears. callBack() then asks the gateway to dial the bound phone,
 * and finish() settles the run as done, failed or cancelled. Every command goes out through the
 * injectable sender, and only the answer to the latest request is read. Each stage change calls
 * the delegate. A process-wide multiset records the conference numbers that objects are waiting
 * for or calling into, and isFollowing() reads it.
 */
#include "conference/MeetNow.h"

#include <cmath>
#include <set>

#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace dialbridge {

namespace {

// The booking is refused unless the end lies more than this past the start; with 60 seconds a
// minute, 15 minutes gives end = start + 900 and is rejected, while 16 minutes passes.
constexpr double kShortestSeconds = 900;  // the booking refuses 15 minutes or less
// The status the running-list query is sent with; wait() puts it into the model that every poll
// body is built from.
constexpr char kRunning[] = "1";

// A missing setting reads as an empty string, which callers test with empty().
std::string setting(const char* key) { return SettingsStore::standard().get(key).value_or(""); }

// The conferences MeetNow objects wait for or call into (main loop only).
std::multiset<std::string>& following() {
  // A multiset rather than a set: two objects following the same number each add their own entry,
  // and setFollowing erases through an iterator so that only one entry goes.
  static std::multiset<std::string> codes;
  return codes;
}

}  // namespace

// Minutes outside 1..kLongestMinutes are refused before any arithmetic. Example: now = 1000.4 and
// minutes = 60 give start = 1001 + 60 = 1061 and end = 1061 + 3600 = 4661.
std::optional<MeetNow::Times> MeetNow::timesFor(double now, int minutes) {
  if (minutes <= 0 || minutes > kLongestMinutes) return std::nullopt;
  Times times;
  times.start = std::ceil(now) + kLeadSeconds;
  times.end = times.start + minutes * 60.0;
  if (times.end <= times.start + kShortestSeconds) return std::nullopt;
  return times;
}

// An empty sender is replaced by one that posts the body to the gateway URL, so tests can pass
// their own sender and screens pass none.
MeetNow::MeetNow(Delegate& delegate, Sender sender) : delegate_(delegate), sender_(std::move(sender)) {
  if (!sender_) {
    sender_ = [](const std::string& body, HttpServiceDelegate* target, long tag) {
      return HttpService::grabURL(GatewayEndpoint::url(), body, target, tag);
    };
  }
}

bool MeetNow::isFollowing(const std::string& conferenceId) { return following().count(conferenceId) != 0; }

void MeetNow::setFollowing(bool on) {
  // following_ keeps each object to at most one entry in the shared set: a repeated on or off does
  // nothing, and without a conference number there is nothing to record.
  if (on == following_ || conference_.strConferenceId.empty()) return;
  following_ = on;
  if (on) {
    following().insert(conference_.strConferenceId);
  } else if (auto it = following().find(conference_.strConferenceId); it != following().end()) {
    following().erase(it);
  }
}

// The timer callbacks hold a weak copy of alive_, which expires once this object's members are
// destroyed, so a queued tick does nothing. The open request loses its delegate before it is
// cancelled, so no answer reaches this object.
MeetNow::~MeetNow() {
  setFollowing(false);
  *alive_ = false;
  stopTimers();
  if (request_) {
    request_->setDelegate(nullptr);
    request_->cancel();
  }
}

double MeetNow::secondsToStart() const { return start_ - MainLoop::main().now(); }

// Shared start for book() and follow(). Only an idle object may start, so each object serves one
// run. Without a bound phone the run fails at once with kNoPhone, and the delegate hears of it
// before false is returned.
bool MeetNow::begin(const std::string& account) {
  if (stage_ != Stage::kIdle) return false;
  account_ = account;
  telephone_ = setting(settings::kTelephone);
  if (telephone_.empty()) {
    finish(Stage::kFailed, Failure::kNoPhone);
    return false;
  }
  return true;
}

bool MeetNow::book(const std::string& account, int minutes, const std::string& welcome, bool record) {
  if (!begin(account)) return false;
  auto times = timesFor(MainLoop::main().now(), minutes);
  if (!times) {
    finish(Stage::kFailed, Failure::kBadMinutes);
    return false;
  }
  start_ = times->start;
  end_ = times->end;
  order_.account = account;
  // The gateway takes times as text in its own zone, so the seconds are converted here;
  // requestFinished later copies these texts into conference().
  order_.startTime = ConferenceTime::toShanghai(start_);
  order_.endTime = ConferenceTime::toShanghai(end_);
  order_.salutatory = welcome;
  order_.recordFlag = record ? "1" : "0";
  stage_ = Stage::kBooking;
  send(order_.modelToJson(), kTagBook);
  changed();
  return true;
}

bool MeetNow::follow(const std::string& account, const MConfModel& conference) {
  if (!begin(account)) return false;
  conference_ = conference;
  // A start that does not parse counts as now, so wait() polls at once. An end that does not parse
  // stays 0, which MeetNowController reads as having no end to pass on.
  start_ = ConferenceTime::fromShanghai(conference.strStartTime).value_or(MainLoop::main().now());
  end_ = ConferenceTime::fromShanghai(conference.strEndTime).value_or(0);
  wait();
  return true;
}

// Only a run under way is cancelled; an idle or settled object ignores the call. Nothing is sent
// to the gateway, so a booking already made stays booked.
void MeetNow::cancel() {
  if (stage_ == Stage::kIdle || stage_ == Stage::kDone || stage_ == Stage::kFailed || stage_ == Stage::kCancelled)
    return;
  finish(Stage::kCancelled);
}

// finish() removed the conference from the shared set, so it is added back. The call-back is then
// asked for again straight away, without polling the running list first.
bool MeetNow::retryCallBack() {
  if (stage_ != Stage::kFailed || failure_ != Failure::kCallBackRefused) return false;
  failure_ = Failure::kNone;
  reply_ = nullptr;
  reason_.clear();
  setFollowing(true);
  callBack();
  return true;
}

void MeetNow::wait() {
  stage_ = Stage::kWaiting;
  setFollowing(true);
  running_.account = account_;
  running_.status = std::string(kRunning);
  MainLoop& loop = MainLoop::main();
  std::weak_ptr<bool> alive = alive_;
  // The ticks run on the main loop. Each tick checks the weak copy of alive_, so a tick that is
  // already queued does nothing once this object is gone.
  pollTimer_ = loop.every(kPollSeconds, [this, alive] {
    if (!alive.expired()) poll();
  });
  // The give-up timer fires kGiveUpSeconds after the start, or at once if that moment has passed.
  // Example: start 1061 and now 1001 give 1061 + 300 - 1001 = 360 seconds.
  const double giveUpIn = std::max(0.0, start_ + kGiveUpSeconds - loop.now());
  giveUpTimer_ = loop.after(giveUpIn, [this, alive] {
    if (alive.expired()) return;
    // Cleared before finish(), so that stopTimers() does not cancel the timer whose callback is
    // running now.
    giveUpTimer_ = 0;
    if (stage_ == Stage::kWaiting) finish(Stage::kFailed, Failure::kNeverStarted);
  });
  // A conference that may already run is asked about at once.
  if (secondsToStart() <= 0) poll();
  changed();
}

void MeetNow::poll() {
  // A tick is skipped while an earlier request is still out, so polls never overlap; once the
  // stage has left kWaiting, ticks send nothing.
  if (stage_ != Stage::kWaiting || (request_ && !request_->isDone())) return;
  send(running_.modelToJson(), kTagPoll);
}

void MeetNow::callBack() {
  stopTimers();
  stage_ = Stage::kCallingBack;
  const std::string access = setting(settings::kAccessCode);
  // An empty access-code setting falls back to the service's default number.
  callBack_.accessCode = access.empty() ? std::string(service::kDefaultAccessNumber) : access;
  callBack_.telephone = telephone_;
  callBack_.conferenceId = conference_.strConferenceId;
  send(callBack_.modelToJson(), kTagCallBack);
  changed();
}

void MeetNow::send(const std::string& body, long tag) {
  // The replaced request loses its delegate, so a late answer to it is never read.
  if (request_) request_->setDelegate(nullptr);
  request_ = sender_(body, this, tag);
}

void MeetNow::stopTimers() {
  if (pollTimer_ != 0) MainLoop::main().cancel(pollTimer_);
  if (giveUpTimer_ != 0) MainLoop::main().cancel(giveUpTimer_);
  pollTimer_ = giveUpTimer_ = 0;
}

// Every end of a run passes through here. Timers and any open request stop first, so no later
// callback can move the stage again. The conference then leaves the shared set, and the delegate
// hears the final stage.
void MeetNow::finish(Stage stage, Failure failure) {
  stopTimers();
  if (request_) {
    request_->setDelegate(nullptr);
    request_->cancel();
    request_.reset();
  }
  stage_ = stage;
  failure_ = failure;
  setFollowing(false);
  changed();
}

void MeetNow::changed() { delegate_.meetNowChanged(*this); }

void MeetNow::requestFinished(HttpServiceRequest& request) {
  // Answers to a request that has since been replaced or cancelled are dropped.
  if (request_.get() != &request) return;
  request_.reset();
  switch (request.tag()) {
    case kTagBook:
      order_.jsonToModel(request.responseString());
      if (!order_.succeeded()) {
        reply_ = &order_;
        finish(Stage::kFailed, Failure::kRefused);
        return;
      }
      // Built from the order as sent, plus the number and passwords that the reply returns.
      conference_ = MConfModel{};
      conference_.type = 1;
      conference_.strConferenceId = order_.rpConferenceId.value_or("");
      conference_.strEmceePwd = order_.rpEmceepwd.value_or("");
      conference_.strGeneralPwd = order_.rpGeneralpwd.value_or("");
      conference_.strNovotePwd = order_.rpNovotepwd.value_or("");
      conference_.strStartTime = order_.startTime.value_or("");
      conference_.strEndTime = order_.endTime.value_or("");
      conference_.strSalutatory = order_.salutatory.value_or("");
      conference_.strHaveRecord = order_.recordFlag.value_or("0");
      if (conference_.strConferenceId.empty()) {  // booked, but under no number to wait for
        reply_ = &order_;
        finish(Stage::kFailed, Failure::kRefused);
        return;
      }
      wait();
      return;
    case kTagPoll:
      // A refused or garbled poll is asked again at the next tick, until the deadline.
      running_.jsonToModel(request.responseString());
      if (!running_.succeeded()) return;
      // The conference counts as started as soon as its number appears in the running list.
      for (const MConfModel& listed : running_.rpConfListData) {
        if (listed.strConferenceId == conference_.strConferenceId) {
          callBack();
          return;
        }
      }
      return;
    case kTagCallBack:
      callBack_.jsonToModel(request.responseString());
      if (!callBack_.succeeded()) {
        reply_ = &callBack_;
        finish(Stage::kFailed, Failure::kCallBackRefused);
        return;
      }
      finish(Stage::kDone);
      return;
    default:
      return;
  }
}

void MeetNow::requestFailed(HttpServiceRequest& request) {
  if (request_.get() != &request) return;
  request_.reset();
  reason_ = request.failureReason();
  Log::debug("meet now: no answer (" + reason_ + ")");
  // Only booking and call-back failures end the run; a failed poll leaves both timers running.
  if (request.tag() == kTagBook) finish(Stage::kFailed, Failure::kUnreachable);
  if (request.tag() == kTagCallBack) finish(Stage::kFailed, Failure::kCallBackRefused);
  // A poll without an answer is tried again at the next tick.
}

}  // namespace dialbridge
