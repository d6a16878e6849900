/*
 * Runs reminders on the main loop. start() arms a periodic tick and one early tick. Each tick
 * reads the settings and the remembered account, refreshes the booked list over HTTP when needed,
 * and passes due conferences to remind(). Button presses from notifications, or from the in-window
 * prompt that stands in for them, go to perform(). Callbacks hold a weak_ptr to alive_, so they
 * stop acting once the service is destroyed.
 */
#include "conference/ReminderService.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "app/SettingsKeys.h"
#include "booking/MNoticeController.h"
#include "conference/MAccountManager.h"
#include "conference/MeetNow.h"
#include "conference/MeetNowController.h"
#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Log.h"
#include "platform/Notifier.h"
#include "platform/SettingsStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {

constexpr char kBooked[] = "0";

// The result is empty when no account is stored, and tick() treats that like reminders switched
// off.
std::string rememberedAccount() {
  auto accounts = MAccountManager::shareStance().mAccounts();
  return accounts.empty() ? std::string() : accounts.front().strAccount;
}

}  // namespace

ReminderService::ReminderService(NavigationController& navigation)
    : navigation_(navigation), schedule_(kDefaultMinutes * 60.0, RemindedLog::defaultFile()) {
  query_.status = std::string(kBooked);
}

ReminderService::~ReminderService() {
  *alive_ = false;
  MainLoop& loop = MainLoop::main();
  if (ticker_ != 0) loop.cancel(ticker_);
  if (exact_ != 0) loop.cancel(exact_);
  // Clearing the delegate first keeps a late reply or failure from reaching this object.
  if (request_) {
    request_->setDelegate(nullptr);
    request_->cancel();
  }
}

bool ReminderService::enabled() { return SettingsStore::standard().flag(settings::kReminders, true); }

int ReminderService::minutesBefore() {
  const std::string text = SettingsStore::standard().get(settings::kReminderMinutes).value_or("");
  int minutes = kDefaultMinutes;
  // "10" gives 10, while "10m" gives 5 because not all of it was read. "" throws and gives 5.
  // "2000" exceeds kLongestMinutes and gives 5. "0" reminds at the start.
  try {
    std::size_t used = 0;
    minutes = std::stoi(text, &used);
    if (used != text.size()) minutes = kDefaultMinutes;
  } catch (...) {
    minutes = kDefaultMinutes;
  }
  return minutes < 0 || minutes > kLongestMinutes ? kDefaultMinutes : minutes;
}

void ReminderService::start() {
  if (ticker_ != 0) return;
  std::weak_ptr<bool> alive = alive_;
  MainLoop& loop = MainLoop::main();
  // Starting lastTick_ at now keeps the first tick from reading as a wake.
  lastTick_ = loop.now();
  // The first look comes once the app has settled after its start.
  exact_ = loop.after(kFirstTickSeconds, [this, alive] {
    if (alive.expired()) return;
    exact_ = 0;
    tick();
  });
  ticker_ = loop.every(kTickSeconds, [this, alive] {
    if (!alive.expired()) tick();
  });
}

void ReminderService::tick() {
  MainLoop& loop = MainLoop::main();
  const double now = loop.now();
  // With 30 s ticks, a gap of more than 90 s means the loop stalled, as it does in sleep.
  const bool woke = now - lastTick_ > kWakeGap;
  lastTick_ = now;
  const bool on = enabled();
  const std::string account = on ? rememberedAccount() : std::string();
  if (account.empty()) {
    // Off, or nobody to remind: nothing is kept.
    schedule_.update({});
    account_.clear();
    // Clearing account_ and wasEnabled_ forces a refresh on the next tick that finds an account.
    wasEnabled_ = false;
    return;
  }
  schedule_.setLead(minutesBefore() * 60.0);
  if (account != account_ || !wasEnabled_ || woke || now - lastRefresh_ >= kRefreshSeconds) {
    // A new account's old list is dropped at once, so it is not reminded while the reply is
    // awaited.
    if (account != account_) schedule_.update({});
    account_ = account;
    wasEnabled_ = true;
    refresh();
  }
  remindDue();
}

void ReminderService::refresh() {
  if (request_ && !request_->isDone()) return;
  // The time is stamped at sending and not while a request is in flight. A failed request is
  // therefore retried only when a refresh condition next holds.
  lastRefresh_ = MainLoop::main().now();
  query_.account = account_;
  request_ = HttpService::grabURL(GatewayEndpoint::url(), query_.modelToJson(), this, 0);
}

void ReminderService::remindDue() {
  for (const MConfModel& conference : schedule_.takeDue(MainLoop::main().now())) {
    // takeDue has already marked a skipped conference as reminded, so a conference being followed
    // is not reminded later either.
    if (!MeetNow::isFollowing(conference.strConferenceId)) remind(conference);
  }
  planNextTick();
}

void ReminderService::planNextTick() {
  MainLoop& loop = MainLoop::main();
  if (exact_ != 0) loop.cancel(exact_);
  exact_ = 0;
  auto next = schedule_.nextDue(loop.now());
  // Only a reminder due before the next tick gets an exact timer. Due in 12 s arms a 12 s timer;
  // due in 45 s is left to the ticker.
  if (!next || *next - loop.now() >= kTickSeconds) return;
  std::weak_ptr<bool> alive = alive_;
  exact_ = loop.after(std::max(0.0, *next - loop.now()), [this, alive] {
    if (alive.expired()) return;
    exact_ = 0;
    remindDue();
  });
}

void ReminderService::remind(const MConfModel& conference) {
  const double now = MainLoop::main().now();
  const double start = ReminderSchedule::startOf(conference).value_or(now);
  const std::string summary =
      formatText(localized("reminder_title"), {conference.strConferenceId, ConferenceTime::toLocal(start).substr(11)});
  const std::vector<Notifier::Action> actions = {{kActionCallMe, localized("reminder_call_me")},
                                                 {kActionOpen, localized("reminder_open")}};
  Log::debug("reminder for conference " + conference.strConferenceId);
  std::weak_ptr<bool> alive = alive_;
  auto onAction = [this, alive, conference](const std::string& key) {
    if (!alive.expired()) perform(key, conference);
  };
  // The second callback opens the in-window prompt with the same title, start, actions and
  // handler.
  Notifier::shared().notifyWithActions(summary, ReminderPrompt::text(start, now), actions, onAction,
                                       [this, alive, summary, start, actions, onAction] {
                                         if (!alive.expired()) ask(summary, start, actions, onAction);
                                       });
}

void ReminderService::ask(const std::string& title, double start, const std::vector<Notifier::Action>& actions,
                          std::function<void(const std::string& key)> onAction) {
  // Destroying answered or closed prompts dismisses their alerts and cancels their timers.
  std::erase_if(prompts_, [](const auto& prompt) { return !prompt->isShowing(); });
  prompts_.push_back(std::make_unique<ReminderPrompt>(title, start, actions, std::move(onAction)));
  if (raiseWindow) raiseWindow();
}

std::size_t ReminderService::promptsShowing() const {
  return static_cast<std::size_t>(
      std::count_if(prompts_.begin(), prompts_.end(), [](const auto& prompt) { return prompt->isShowing(); }));
}

void ReminderService::perform(const std::string& action, const MConfModel& conference) {
  if (action == kActionOpen) {
    auto notice = std::make_shared<MNoticeController>();
    notice->selectType = 0;
    notice->conference = conference;
    notice->strAccount = account_;
    navigation_.push(notice);
  } else if (action == kActionCallMe) {
    auto meetNow = std::make_shared<MeetNowController>();
    meetNow->strAccount = account_;
    meetNow->follow = conference;
    navigation_.push(meetNow);
  } else {
    // An unknown action neither navigates nor raises the window.
    return;
  }
  if (raiseWindow) raiseWindow();
}

void ReminderService::requestFinished(HttpServiceRequest& request) {
  // A reply to a request that is no longer current is ignored.
  if (request_.get() != &request) return;
  request_.reset();
  query_.jsonToModel(request.responseString());
  // A refused refresh keeps what the last one found.
  if (!query_.succeeded() || query_.account != account_) return;
  // Only a successful reply whose query account still equals account_ gets here, so a list fetched
  // before an account change is dropped.
  schedule_.update(query_.rpConfListData);
  remindDue();
}

void ReminderService::requestFailed(HttpServiceRequest& request) {
  if (request_.get() != &request) return;
  // Clearing request_ lets the next refresh send, and the schedule keeps its last list.
  request_.reset();
  Log::debug("reminders: the booked list did not come (" + request.failureReason() + ")");
}

}  // namespace dialbridge
