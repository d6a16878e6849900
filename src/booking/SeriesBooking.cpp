/*
 * Runs a sequential booking of a series. start counts the unbooked entries, and bookNext picks the
 * next unbooked one from next_ and sends one OrderConf request for it. requestFinished records the
 * entry as booked or refused and calls bookNext again, while requestFailed ends the run. Only one
 * request is in flight at a time, held in request_, and answers to any other request are ignored.
 * Each step calls notify so the listener can redraw.
 */
#include "booking/SeriesBooking.h"

#include "gateway/ConferenceTime.h"
#include "gateway/GatewayEndpoint.h"

namespace dialbridge {

namespace {

// The limit counts bytes, not characters.
constexpr std::size_t kReasonLimit = 160;  // bytes of the gateway's description kept

// The gateway's description as one short line: control characters become blanks, and a
// long text is cut at a character boundary.
std::string shortLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7f ? ' ' : c;
  }
  if (out.size() > kReasonLimit) {
    std::size_t cut = kReasonLimit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    // The ellipsis adds three bytes beyond the limit.
    out += "…";
  }
  return out;
}

}  // namespace

SeriesBooking::SeriesBooking(std::string account, std::string welcome, std::string recordFlag,
                             const std::vector<ConferenceSeries::Occurrence>& occurrences)
    : account_(std::move(account)), welcome_(std::move(welcome)), recordFlag_(std::move(recordFlag)) {
  for (const auto& occurrence : occurrences) entries_.push_back({occurrence, State::kWaiting, {}, {}});
}

SeriesBooking::~SeriesBooking() {
  // The delegate is cleared before cancelling so that no answer can reach a destroyed object.
  if (request_) {
    request_->setDelegate(nullptr);
    request_->cancel();
  }
}

const SeriesBooking::Entry* SeriesBooking::entry(int number) const {
  for (const Entry& e : entries_)
    if (e.occurrence.number == number) return &e;
  return nullptr;
}

int SeriesBooking::count(State state) const {
  int n = 0;
  for (const Entry& e : entries_) n += e.state == state ? 1 : 0;
  return n;
}

void SeriesBooking::start() {
  if (running_) return;
  // For example, with 6 entries and 4 booked, runTotal is 2; with 0 to book, the call returns
  // without running or notifying.
  runTotal_ = static_cast<int>(entries_.size()) - count(State::kBooked);
  runPlace_ = 0;
  next_ = 0;
  if (runTotal_ == 0) return;
  running_ = true;
  cancelled_ = false;
  bookNext();
}

void SeriesBooking::cancel() {
  if (!running_ || cancelled_) return;
  // Only sets the flag: the request in flight still completes, after which bookNext finds nothing
  // and finishes.
  cancelled_ = true;
  notify();
}

void SeriesBooking::bookNext() {
  current_ = -1;
  if (!cancelled_) {
    // Each run tries every conference not booked once, in order.
    for (std::size_t i = next_; i < entries_.size(); ++i) {
      if (entries_[i].state == State::kBooked) continue;
      current_ = static_cast<int>(i);
      // next_ moves past the chosen entry, so an entry refused earlier in this run is not tried
      // again until the next start.
      next_ = i + 1;
      break;
    }
  }
  if (current_ < 0) {
    finish();
    return;
  }
  Entry& e = entries_[current_];
  e.state = State::kBooking;
  e.reason.clear();
  ++runPlace_;
  model_ = OrderConfModel();
  model_.account = account_;
  model_.startTime = ConferenceTime::toShanghai(e.occurrence.start);
  model_.endTime = ConferenceTime::toShanghai(e.occurrence.end);
  model_.salutatory = welcome_;
  model_.recordFlag = recordFlag_;
  // Notified before sending, so the listener already sees kBooking.
  notify();
  request_ = HttpService::grabURL(GatewayEndpoint::url(), model_.modelToJson(), this, e.occurrence.number);
}

void SeriesBooking::requestFinished(HttpServiceRequest& request) {
  // Answers from a stale request, or arriving when no entry is current, are ignored.
  if (request_.get() != &request || current_ < 0) return;
  request_.reset();
  Entry& e = entries_[current_];
  model_.jsonToModel(request.responseString());
  if (model_.succeeded()) {
    e.state = State::kBooked;
    MConfModel& c = e.conference;
    c.strStartTime = ConferenceTime::toLocal(e.occurrence.start, true);
    c.strEndTime = ConferenceTime::toLocal(e.occurrence.end, true);
    c.strSalutatory = welcome_;
    // Missing answer fields become empty strings.
    c.strConferenceId = model_.rpConferenceId.value_or("");
    c.strEmceePwd = model_.rpEmceepwd.value_or("");
    c.strGeneralPwd = model_.rpGeneralpwd.value_or("");
    c.strNovotePwd = model_.rpNovotepwd.value_or("");
  } else {
    e.state = State::kRefused;
    const std::string code = model_.rpresult.value_or("");
    const std::string desc = shortLine(model_.rpdesc.value_or(""));
    // An empty code with an empty description gives "?"; code "E12" with "full\nroom" gives "E12
    // full room".
    e.reason = shortLine(code.empty() ? std::string("?") : code) + (desc.empty() ? "" : " " + desc);
  }
  bookNext();
}

void SeriesBooking::requestFailed(HttpServiceRequest& request) {
  if (request_.get() != &request || current_ < 0) return;
  request_.reset();
  // The run stops here, and the entries after this one stay kWaiting until the next start.
  entries_[current_].state = State::kNoAnswer;
  finish();
}

void SeriesBooking::finish() {
  current_ = -1;
  running_ = false;
  notify();
}

void SeriesBooking::notify() {
  if (listener_) {
    auto listener = listener_;  // it may replace itself
    listener();
  }
}

}  // namespace dialbridge
