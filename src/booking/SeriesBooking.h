#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booking/ConferenceSeries.h"
#include "gateway/HttpService.h"
#include "gateway/MConfModel.h"
#include "gateway/OrderConfModel.h"

namespace dialbridge {

// Books the conferences of a series one after another, each with its own OrderConf, and
// keeps what became of each: booked (with its number and passwords), refused (with the
// gateway's reason) or unanswered. start() books every one not yet booked, so after a
// refusal or a cancel it books the rest and never one twice. A transport failure stops the
// run (that conference may exist on the gateway all the same). Main loop only; own it with
// std::make_shared and set the listener, which hears every change.
class SeriesBooking : public HttpServiceDelegate {
 public:
  enum class State { kWaiting, kBooking, kBooked, kRefused, kNoAnswer };

  struct Entry {
    ConferenceSeries::Occurrence occurrence;
    State state = State::kWaiting;
    MConfModel conference;  // once booked; times in the machine's zone, as after a booking
    std::string reason;     // refused: the gateway's result code and description
  };

  SeriesBooking(std::string account, std::string welcome, std::string recordFlag,
                const std::vector<ConferenceSeries::Occurrence>& occurrences);
  ~SeriesBooking() override;
  SeriesBooking(const SeriesBooking&) = delete;
  SeriesBooking& operator=(const SeriesBooking&) = delete;

  // Books, in order, every conference not booked; nothing while a run is under way.
  void start();
  // Books no more after the one on its way (whose answer is still recorded).
  void cancel();

  bool running() const { return running_; }
  bool cancelling() const { return running_ && cancelled_; }
  // In the current (or last) run: how many it books and the 1-based place of the one on its way.
  int runTotal() const { return runTotal_; }
  int runPlace() const { return runPlace_; }

  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* entry(int number) const;
  int count(State state) const;
  const std::string& account() const { return account_; }

  // Called after every change (a state, the run starting or ending).
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

 private:
  void bookNext();
  void finish();
  void notify();

  std::string account_;
  std::string welcome_;
  std::string recordFlag_;
  std::vector<Entry> entries_;
  OrderConfModel model_;
  std::shared_ptr<HttpServiceRequest> request_;
  int current_ = -1;      // index of the entry on its way
  std::size_t next_ = 0;  // where the run looks for the next one
  bool running_ = false;
  bool cancelled_ = false;
  int runTotal_ = 0;
  int runPlace_ = 0;
  std::function<void()> listener_;
};

}  // namespace dialbridge
