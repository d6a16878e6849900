// meet-now: books a conference that starts in a minute, prints its number and passwords for
// inviting, waits for the gateway to start it and has the gateway call the host's bound phone
// in as chairperson.
#include <csignal>
#include <sstream>

#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "conference/MAccountManager.h"
#include "conference/MeetNow.h"
#include "gateway/ConferenceTime.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli {

namespace {

// Seconds between countdown lines written to stderr while waiting for the start.
constexpr double kProgressSeconds = 15;

// Rounds up to whole seconds and formats as M:SS. For example, 61.2 becomes 62, shown as "1:02";
// zero or negative shows "0:00".
std::string countdown(double seconds) {
  const long long left = seconds > 0 ? static_cast<long long>(seconds + 0.999) : 0;
  std::ostringstream text;
  text << left / 60 << ':' << (left % 60 < 10 ? "0" : "") << left % 60;
  return text.str();
}

// Runs one MeetNow booking inside the session's loop. MeetNow reports each stage through
// meetNowChanged, which announces the booking once, ticks a countdown, and on a final stage stops
// the loop with the result. result_ keeps the first non-ok result it is given.
class MeetNowRun : public MeetNow::Delegate {
 public:
  MeetNowRun(CliSession& session, std::string account)
      : session_(session),
        account_(std::move(account)),
        meetNow_(*this, [&session](const std::string& body, HttpServiceDelegate* target, long tag) {
          // Every request MeetNow sends goes through the session, with the reply target and tag it
          // supplies.
          return session.send(body, target, tag);
        }) {}

  ~MeetNowRun() override {
    // A countdown timer still registered is cancelled so its callback, which captures this, cannot
    // fire after destruction.
    if (progress_ != 0) session_.loop().cancel(progress_);
  }

  CliResult run(int minutes) {
    PosixMainLoop& loop = session_.loop();
    // SIGINT, SIGTERM and SIGHUP are turned into meetNow_.cancel() calls inside the loop instead
    // of ending the process at once.
    loop.deliverSignals({SIGINT, SIGTERM, SIGHUP}, [this](int) { meetNow_.cancel(); });
    // The loop runs only when book accepted the request; run returns after stop() quits the loop,
    // handing back result_.
    if (meetNow_.book(account_, minutes)) loop.run();
    return result_;
  }

  void meetNowChanged(MeetNow& meetNow) override {
    const std::string code = TextTable::printable(meetNow.conference().strConferenceId);
    switch (meetNow.stage()) {
      case MeetNow::Stage::kWaiting:
        // kWaiting can be reported more than once; announced_ keeps the booking printout and the
        // timer to the first report.
        if (!announced_) booked(meetNow);
        return;
      case MeetNow::Stage::kCallingBack:
        stopProgress();
        session_.io().err << "dialbridge-cli: conference " << code << " runs; asking the gateway to call "
                          << meetNow.telephone() << "\n";
        return;
      case MeetNow::Stage::kDone: {
        Json json = {{"event", "calling"},
                     {"code", meetNow.conference().strConferenceId},
                     {"telephone", meetNow.telephone()},
                     {"role", "chairperson"}};
        const bool written =
            session_.print(json, "The gateway is calling " + meetNow.telephone() + " into conference " + code +
                                     " as chairperson.\nFollow it with: dialbridge-cli watch " + code);
        // A successful call-back still becomes an output-lost result when stdout could not be
        // written.
        stop(written ? CliResult::done() : session_.outputLost());
        return;
      }
      case MeetNow::Stage::kCancelled:
        // Tells the user the booking remains, with its local start and end, since cancelling stops
        // only the waiting.
        stop(CliResult::failed(kExitNotRunning, "stopped waiting; conference " + code + " stays booked from " +
                                                    ConferenceTime::toLocal(meetNow.start()) + " to " +
                                                    ConferenceTime::toLocal(meetNow.end())));
        return;
      case MeetNow::Stage::kFailed:
        stop(failure(meetNow, code));
        return;
      case MeetNow::Stage::kIdle:
      case MeetNow::Stage::kBooking:
        return;
    }
  }

 private:
  void booked(MeetNow& meetNow) {
    announced_ = true;
    const MConfModel& c = meetNow.conference();
    const std::string access = SettingsStore::standard().get(settings::kAccessCode).value_or("");
    const std::string accessNumber = access.empty() ? std::string(service::kDefaultAccessNumber) : access;
    Json json = {{"event", "booked"},
                 {"code", c.strConferenceId},
                 {"account", account_},
                 {"start", ConferenceTime::toIso8601(meetNow.start())},
                 {"end", ConferenceTime::toIso8601(meetNow.end())},
                 {"accessNumber", accessNumber},
                 {"passwords",
                  {{"chairperson", c.strEmceePwd}, {"participant", c.strGeneralPwd}, {"listenOnly", c.strNovotePwd}}}};
    std::ostringstream text;
    text << "Booked conference " << TextTable::printable(c.strConferenceId) << " for " << account_ << ": "
         << ConferenceTime::toLocal(meetNow.start()) << " to " << ConferenceTime::toLocal(meetNow.end()) << "\n"
         << "Dial " << TextTable::printable(accessNumber) << ", then " << TextTable::printable(c.strConferenceId)
         << "# and the password of the role:\n";
    TextTable passwords({"ROLE", "PASSWORD"});
    passwords.add({"chairperson", c.strEmceePwd});
    passwords.add({"participant", c.strGeneralPwd});
    passwords.add({"listen-only", c.strNovotePwd});
    text << passwords.text(2);
    std::string shown = text.str();
    // The table's trailing newline is dropped so the text ends on the last password row.
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    if (!session_.print(json, shown)) {
      // The conference exists now: what identifies it must not be lost with the output.
      CliResult lost = session_.outputLost();
      // result_ is set directly and waiting is cancelled. Because result_ is then not ok, the
      // later stop() from the cancelled stage keeps this message with the booking details.
      lost.message += "; the conference was booked:\n" + shown;
      meetNow.cancel();
      result_ = lost;
      return;
    }
    session_.io().err << "dialbridge-cli: waiting for conference " << TextTable::printable(c.strConferenceId)
                      << " to start at " << ConferenceTime::toLocalTimeOfDay(meetNow.start())
                      << "; Ctrl-C stops waiting\n";
    // Lines are written only while the start lies ahead. The timer is cancelled at kCallingBack or
    // by any stop().
    progress_ = session_.loop().every(kProgressSeconds, [this] {
      if (meetNow_.secondsToStart() > 0)
        session_.io().err << "dialbridge-cli: starts in " << countdown(meetNow_.secondsToStart()) << "\n";
    });
  }

  CliResult failure(MeetNow& meetNow, const std::string& code) {
    switch (meetNow.failure()) {
      case MeetNow::Failure::kRefused:
        return session_.refusal(*meetNow.reply(), "book the conference");
      case MeetNow::Failure::kUnreachable:
        return session_.unreachable("book the conference", meetNow.reason());
      case MeetNow::Failure::kNeverStarted:
        // Integer division of kGiveUpSeconds by 60 gives the whole minutes named in the message.
        return CliResult::failed(kExitNotRunning, "conference " + code + " has not started " +
                                                      std::to_string(static_cast<int>(MeetNow::kGiveUpSeconds / 60)) +
                                                      " minutes after its start; it stays booked "
                                                      "('dialbridge-cli list --booked')");
      case MeetNow::Failure::kCallBackRefused:
        // A call-back refusal may come without a reply; it is then reported as a transport failure
        // with MeetNow's reason.
        if (meetNow.reply()) return session_.refusal(*meetNow.reply(), "call " + meetNow.telephone() + " in");
        return session_.unreachable("call " + meetNow.telephone() + " in", meetNow.reason());
      case MeetNow::Failure::kNoPhone:
      case MeetNow::Failure::kBadMinutes:
      case MeetNow::Failure::kNone:
        // These cases, and any failure without a case above, end with the generic refused message.
        break;
    }
    return CliResult::failed(kExitRefused, "meet now failed");
  }

  void stopProgress() {
    if (progress_ != 0) session_.loop().cancel(progress_);
    progress_ = 0;
  }

  void stop(CliResult result) {
    stopProgress();
    // Only the first failure is kept. After booked() stored output-lost and cancelled, the
    // kCancelled stop does not overwrite it.
    if (result_.ok()) result_ = std::move(result);
    session_.loop().quit(result_.exitCode);
  }

  CliSession& session_;
  std::string account_;
  MeetNow meetNow_;
  TimerId progress_ = 0;
  bool announced_ = false;
  CliResult result_;
};

}  // namespace

// Picks the account, then checks the minutes and the bound phone, all before any request is sent.
CliResult runMeetNow(CliSession& session, const Invocation& inv) {
  std::string account = inv.value("--account");
  if (account.empty()) {
    auto accounts = MAccountManager::shareStance().mAccounts();
    if (accounts.empty())
      return CliResult::noData(
          "no host account: log in first ('dialbridge-cli login ACCOUNT') or give --account ACCOUNT");
    // Without --account, the first account known to the account manager is the host.
    account = accounts.front().strAccount;
  }
  int minutes = MeetNow::kDefaultMinutes;
  if (inv.has("--minutes")) {
    const std::string text = inv.value("--minutes");
    std::size_t used = 0;
    try {
      // used must cover the whole text. "30" is accepted; for "30m", used is 2 against a length of
      // 3, so it is refused. "abc" and out-of-range values throw, which sets used to 0.
      minutes = std::stoi(text, &used);
    } catch (...) {
      used = 0;
    }
    if (used == 0 || used != text.size())
      return CliResult::usage("--minutes '" + text + "' is not a whole number of minutes");
  }
  // The booking's checks, before anything is sent.
  if (!MeetNow::timesFor(session.loop().now(), minutes)) {
    return CliResult::usage(
        "--minutes must be more than 15 (a conference must last more than 15 minutes) and at most " +
        std::to_string(MeetNow::kLongestMinutes));
  }
  // Only the stored phone counts here; unlike join there is no --phone override, because the
  // gateway calls the bound phone.
  if (SettingsStore::standard().get(settings::kTelephone).value_or("").empty()) {
    return CliResult::noData(
        "no phone to call: bind this device's phone number in the app first (Settings, phone number); the gateway "
        "calls it");
  }
  MeetNowRun run(session, account);
  return run.run(minutes);
}

}  // namespace dialbridge::cli
