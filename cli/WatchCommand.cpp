// watch: polls a running conference like the live screen and reports each change of its
// roster as one line, until the conference ends or a signal (Ctrl-C) stops it.
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>
#include <sstream>

#include "CliRecords.h"
#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "app/SettingsKeys.h"
#include "conference/AttendanceLedger.h"
#include "conference/RosterDiff.h"
#include "gateway/ConfRealTimeModel.h"
#include "gateway/ConferenceTime.h"
#include "gateway/HttpService.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli {

namespace {

constexpr long kPollTag = 1000;

// "5s", "10", "2.5s", "1m": seconds; nothing unless a number of at least 1 second.
std::optional<double> parseInterval(const std::string& text) {
  // stod reads the number, and used marks where the unit begins. "2.5s" gives 2.5, "1m" gives 60,
  // "5x" is refused. The range check also refuses "inf", values below 1 second and values above a
  // day.
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  std::string unit = text.substr(used);
  if (unit == "m" || unit == "min") {
    value *= 60;
  } else if (!unit.empty() && unit != "s") {
    return std::nullopt;
  }
  if (!std::isfinite(value) || value < 1 || value > 24 * 3600) return std::nullopt;
  return value;
}

// The live screen's interval from the setting "updateTime": 5, 10 or 20 seconds.
double settingInterval() {
  // No setting at all gives 5 seconds; any value other than "5s" or "10s" gives 20.
  auto setting = SettingsStore::standard().get(settings::kUpdateTime).value_or("5s");
  if (setting == "5s") return 5;
  if (setting == "10s") return 10;
  return 20;
}

// Drives the polling. run installs signal handling and a repeating timer on the session's main
// loop, and each tick sends one real-time query. The delegate callbacks compare each answer's
// roster with the last one and print the changes. stop is the one way out: it records the result,
// cancels the timer and any request in flight, and quits the loop with the result's exit code.
class Watch : public HttpServiceDelegate {
 public:
  Watch(CliSession& session, std::string code, double interval, bool wait)
      : session_(session), code_(std::move(code)), interval_(interval), wait_(wait) {
    model_.conferenceId = code_;
    // The attendance ledger is kept unless the setting turns it off.
    if (SettingsStore::standard().flag(settings::kAttendanceLedger, true))
      ledger_ = std::make_unique<AttendanceLedger>(code_);
  }
  ~Watch() override {
    // Detaches the request so that, if it outlives the watch, it has no delegate left to call.
    if (request_) request_->setDelegate(nullptr);
  }

  CliResult run() {
    PosixMainLoop& loop = session_.loop();
    loop.deliverSignals({SIGINT, SIGTERM, SIGHUP}, [this](int) {
      session_.io().err << "dialbridge-cli: stopped watching " << code_ << "\n";
      stop(CliResult::done());
    });
    // fireNow sends the first poll at once rather than after one interval.
    timer_ = loop.every(
        interval_, [this] { poll(); }, /*fireNow=*/true);
    loop.run();
    return result_;
  }

  void requestFinished(HttpServiceRequest& request) override {
    request_.reset();
    model_.jsonToModel(request.responseString());
    const bool running = model_.succeeded();
    if (running) {
      recovered();
      Roster roster = Roster::of(model_);
      // A ledger write failure is reported once, through ledgerFailed_, and watching goes on.
      if (ledger_ && !ledger_->record(roster, session_.loop().now()) && !ledgerFailed_) {
        ledgerFailed_ = true;
        session_.io().err << "dialbridge-cli: the attendance ledger "
                          << AttendanceLedger::fileFor(code_, session_.loop().now()).string()
                          << " cannot be written; watching goes on\n";
      }
      // The first successful answer prints every member present as a "present" line; later answers
      // print only the differences from last_.
      if (!started_) {
        started_ = true;
        session_.io().err << "dialbridge-cli: watching " << code_ << " every " << interval_ << " s; Ctrl-C stops\n";
        for (const OnlineUserInfo& member : roster.present) report("present", member, true, {});
      } else {
        for (const RosterChange& change : RosterDiff::between(last_, roster)) {
          report(RosterChange::name(change.kind), change.member, change.kind != RosterChange::Kind::kLeft,
                 change.previousName);
        }
      }
      last_ = std::move(roster);
      return;
    }
    // Not in progress after the watch started means the conference ended. The end is recorded, an
    // "ended" event is printed, and the watch stops with success unless the output was lost.
    if (model_.rpresult == CommonRequest::kResultNotInProgress && started_) {
      if (ledger_) ledger_->recordEnd(session_.loop().now());
      Json json = {{"event", "ended"}, {"code", code_}, {"time", ConferenceTime::toIso8601(session_.loop().now())}};
      const bool written = session_.print(
          json, ConferenceTime::toLocalTimeOfDay(session_.loop().now()) + "  ended   conference " + code_);
      stop(written ? CliResult::done() : session_.outputLost());
      return;
    }
    // With --wait, not-started answers before the first success keep polling; the waiting note is
    // printed only once.
    if (!started_ && wait_ && model_.rpresult == CommonRequest::kResultNotInProgress) {
      if (!waiting_) session_.io().err << "dialbridge-cli: waiting for conference " << code_ << " to start\n";
      waiting_ = true;
      return;
    }
    // Before the first success, any other refusal ends the watch with the session's refusal
    // result; after it, a refusal is only reported.
    if (!started_) {
      stop(session_.refusal(model_, "watch " + code_));
      return;
    }
    problem("the gateway refused a poll: result " + TextTable::printable(model_.rpresult.value_or("(none)")) + " " +
            TextTable::printable(model_.rpdesc.value_or("")));
  }

  void requestFailed(HttpServiceRequest& request) override {
    request_.reset();
    // Before any answer, or any waiting, an unreachable gateway ends the watch; after that, the
    // failure is reported once and polling goes on.
    if (!started_ && !waiting_) {
      stop(session_.unreachable("watch " + code_, request.failureReason()));
      return;
    }
    problem("no answer from the gateway (" + request.failureReason() + ")");
  }

 private:
  void poll() {
    if (request_) return;  // the previous poll is still out: skip this tick, as the live screen does
    // Set on every poll, because the same model_ also takes in each answer.
    model_.action = ConfRealTimeModel::kDefault;
    model_.command = ConfRealTimeModel::kQueryCommand;
    request_ = session_.send(model_.modelToJson(), this, kPollTag);
  }

  void report(const char* event, const OnlineUserInfo& member, bool present, const std::string& previousName) {
    // After stop, the remaining changes from the same answer print nothing.
    if (stopped_) return;
    const double now = session_.loop().now();
    Json json = {{"event", event}, {"code", code_}, {"time", ConferenceTime::toIso8601(now)}};
    json["member"] = CliRecords::member(member, present, now);
    if (!previousName.empty()) json["previousName"] = previousName;

    // A join is stamped with the member's join time and a leave with its leave time; a rename, or
    // a member without that time, gets the current time of day.
    const std::string& when = present ? member.strJoinDateTime : member.strLeftTime;
    std::string stamp = std::string(event) == "rename" || when.empty() ? ConferenceTime::toLocalTimeOfDay(now)
                                                                       : CliRecords::memberTimeText(when, now);
    std::ostringstream text;
    // Pads the event name to eight characters so the names line up: "present" gets one blank.
    text << stamp << "  " << event << std::string(8 - std::string(event).size(), ' ')
         << TextTable::printable(member.strUserName);
    if (!previousName.empty()) text << " (was " << TextTable::printable(previousName) << ")";
    if (member.intRight == 1) text << " (chairperson)";
    text << "  [" << TextTable::printable(member.strUserID);
    if (!member.strTelephone.empty()) text << ", " << TextTable::printable(member.strTelephone);
    text << "]";
    // A watch whose lines go nowhere has no point: it ends (e.g. on a full disk).
    if (!session_.print(json, text.str())) stop(session_.outputLost());
  }

  // A failed poll once the watch runs: said once, then polling goes on.
  void problem(const std::string& what) {
    // Repeats are suppressed until recovered clears failing_ on the next successful answer.
    if (failing_) return;
    failing_ = true;
    session_.io().err << "dialbridge-cli: " << what << "; still polling\n";
  }

  void recovered() {
    if (!failing_) return;
    failing_ = false;
    session_.io().err << "dialbridge-cli: the gateway answers again\n";
  }

  void stop(CliResult result) {
    // Guarded so that a second stop, such as a signal after the end, keeps the first result.
    if (stopped_) return;
    stopped_ = true;
    result_ = std::move(result);
    session_.loop().cancel(timer_);
    if (request_) {
      // The delegate is cleared first, so the cancelled request reports nothing back to this
      // watch.
      request_->setDelegate(nullptr);
      request_->cancel();
      request_.reset();
    }
    session_.loop().quit(result_.exitCode);
  }

  CliSession& session_;
  std::string code_;
  double interval_;
  ConfRealTimeModel model_;
  std::shared_ptr<HttpServiceRequest> request_;
  TimerId timer_ = 0;
  Roster last_;
  std::unique_ptr<AttendanceLedger> ledger_;
  bool ledgerFailed_ = false;
  bool stopped_ = false;
  bool wait_ = false;
  bool waiting_ = false;  // --wait: polls saw the conference not started yet
  // Set by the first successful answer; decides whether refusals and failures end the watch or are
  // only reported.
  bool started_ = false;
  bool failing_ = false;
  CliResult result_;
};

}  // namespace

// --interval overrides the live screen's setting; the first positional argument is the conference
// code.
CliResult runWatch(CliSession& session, const Invocation& inv) {
  double interval = settingInterval();
  if (inv.has("--interval")) {
    auto given = parseInterval(inv.value("--interval"));
    if (!given) {
      return CliResult::usage("--interval '" + inv.value("--interval") +
                              "' is not a duration: give seconds (at least 1), e.g. 5s or 10");
    }
    interval = *given;
  }
  Watch watch(session, inv.positionals[0], interval, inv.has("--wait"));
  return watch.run();
}

}  // namespace dialbridge::cli
