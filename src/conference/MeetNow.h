#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/HttpService.h"
#include "gateway/MConfModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/MainLoop.h"

namespace dialbridge {

// From nothing to hosting, without a screen: book() books a conference that starts in a
// minute, then, like follow() for a conference booked earlier, polls the account's running
// list until the gateway has started it and asks the gateway to call the host's bound phone
// in as chairperson (call-back). One run per object; the delegate hears every change and
// reads stage(), failure() and conference(). Going away cancels what is under way.
//
//   MeetNow meetNow(delegate);
//   if (!meetNow.book("host", 60)) show(meetNow.failure());
class MeetNow : public HttpServiceDelegate {
 public:
  static constexpr double kLeadSeconds = 60;  // the start, after booking
  static constexpr int kDefaultMinutes = 60;
  static constexpr int kLongestMinutes = 24 * 60;
  static constexpr double kPollSeconds = 5;         // the running list, at the live screen's pace
  static constexpr double kGiveUpSeconds = 5 * 60;  // after the start: the conference never started
  static constexpr long kTagBook = 1;
  static constexpr long kTagPoll = 2;
  static constexpr long kTagCallBack = 3;

  enum class Stage { kIdle, kBooking, kWaiting, kCallingBack, kDone, kFailed, kCancelled };
  enum class Failure {
    kNone,
    kBadMinutes,      // the booking's checks refuse the length; nothing sent
    kNoPhone,         // no bound phone to call; nothing sent
    kRefused,         // the gateway refused the booking (reply())
    kUnreachable,     // no answer to the booking (reason())
    kNeverStarted,    // not in the running list by kGiveUpSeconds after the start
    kCallBackRefused  // the gateway refused to call (reply()), or did not answer (reason())
  };

  struct Times {
    double start = 0;
    double end = 0;
  };
  // The times of a meeting of `minutes` booked at `now`: starting a minute later on a whole
  // second. Nothing when the booking's own checks would refuse the length (more than 15
  // minutes) or it is longer than a day.
  static std::optional<Times> timesFor(double now, int minutes);

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void meetNowChanged(MeetNow& meetNow) = 0;
  };
  // How a command leaves; the default posts to the gateway endpoint with the usual timeout.
  using Sender =
      std::function<std::shared_ptr<HttpServiceRequest>(const std::string& body, HttpServiceDelegate*, long tag)>;

  explicit MeetNow(Delegate& delegate, Sender sender = {});
  ~MeetNow() override;
  MeetNow(const MeetNow&) = delete;
  MeetNow& operator=(const MeetNow&) = delete;

  // Books for the account; false (stage kFailed) when it cannot even be sent.
  bool book(const std::string& account, int minutes, const std::string& welcome = {}, bool record = false);
  // Waits for a booked conference of the account to run, then calls the host in.
  bool follow(const std::string& account, const MConfModel& conference);
  // Stops waiting; a booking already made stays booked.
  void cancel();
  // After a refused call-back (the phone was busy, say): asks again; false when that was not
  // how the run ended.
  bool retryCallBack();

  Stage stage() const { return stage_; }
  Failure failure() const { return failure_; }
  // The conference booked or followed: number, passwords, times as the gateway writes them.
  const MConfModel& conference() const { return conference_; }
  const std::string& account() const { return account_; }
  double start() const { return start_; }
  double end() const { return end_; }
  // Seconds until the start (negative after it).
  double secondsToStart() const;
  // The refused reply (booking or call-back), when a refusal ended the run.
  const CommonRequest* reply() const { return reply_; }
  // The transport's reason, when no answer ended the run.
  const std::string& reason() const { return reason_; }
  // The number the gateway calls: the bound phone.
  const std::string& telephone() const { return telephone_; }
  // Whether some MeetNow waits for this conference or calls the host into it now (a reminder
  // of it would only repeat what is under way).
  static bool isFollowing(const std::string& conferenceId);

  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 private:
  bool begin(const std::string& account);
  void wait();
  void poll();
  void callBack();
  void finish(Stage stage, Failure failure = Failure::kNone);
  void changed();
  void send(const std::string& body, long tag);
  void stopTimers();
  void setFollowing(bool following);

  Delegate& delegate_;
  Sender sender_;
  Stage stage_ = Stage::kIdle;
  Failure failure_ = Failure::kNone;
  std::string account_;
  std::string telephone_;
  MConfModel conference_;
  double start_ = 0;
  double end_ = 0;
  OrderConfModel order_;
  QueryConfListModel running_;
  WaitSysCallModel callBack_;
  const CommonRequest* reply_ = nullptr;
  std::string reason_;
  std::shared_ptr<HttpServiceRequest> request_;
  TimerId pollTimer_ = 0;
  TimerId giveUpTimer_ = 0;
  bool following_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dialbridge
