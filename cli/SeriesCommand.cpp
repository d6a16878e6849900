// book --repeat: a series of conferences, each booked with its own OrderConf.
#include <set>
#include <sstream>

#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "booking/ConferenceSeries.h"
#include "gateway/ConferenceTime.h"
#include "gateway/OrderConfModel.h"

namespace dialbridge::cli {

namespace {

// "3,5-7" → {3, 5, 6, 7}; nothing when a part is not a number or a range of them.
std::optional<std::set<int>> numberList(const std::string& text) {
  // Each comma part must be "N" or "N-M" with 1 ≤ N ≤ M ≤ kMaxCount and nothing after it; the set
  // merges duplicates. For "3,5-7", the part "5-7" reads first 5, dash '-' and last 7, finds no
  // extra, and adds 5, 6 and 7.
  std::set<int> numbers;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    int first = 0, last = 0;
    char dash = 0, extra = 0;
    std::istringstream in(part);
    if (!(in >> first)) return std::nullopt;
    if (in >> dash) {
      if (dash != '-' || !(in >> last) || (in >> extra)) return std::nullopt;
    } else {
      last = first;
    }
    if (first < 1 || last < first || last > ConferenceSeries::kMaxCount) return std::nullopt;
    for (int n = first; n <= last; ++n) numbers.insert(n);
  }
  // An empty text gives no parts and so no numbers, and is refused as well.
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

// {2,5,6} becomes "2,5,6", the same form numberList reads back, so it serves as the retry list.
std::string joined(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

// One per planned occurrence. The status stays notTried for the occurrences after the loop stopped
// on an unanswered one.
struct Outcome {
  ConferenceSeries::Occurrence occurrence;
  std::string status = "notTried";  // booked, refused, unanswered, skipped, notTried
  std::string code, chair, general, listen;
  std::string result;  // the gateway's result code when refused
  std::string error;   // why not booked
  // Differs from kExitDone only for unanswered and refused occurrences; the final result takes the
  // first such code in plan order.
  int exitCode = kExitDone;
};

}  // namespace

// Checks every option first, reporting problems as usage errors before any request goes out. It
// then books the chosen occurrences one by one through session.exchange and prints one listing as
// a table or JSON. It returns a failure that names the occurrence numbers to retry.
CliResult runBookSeries(CliSession& session, const Invocation& inv, const std::string& account, double start,
                        double end) {
  const std::string repeatName = inv.value("--repeat");
  const auto repeat = ConferenceSeries::repeatNamed(repeatName);
  if (!repeat || *repeat == ConferenceSeries::Repeat::kNone)
    return CliResult::usage("--repeat '" + repeatName + "' is not one of daily, weekdays, weekly, biweekly, monthly");
  // Equal answers mean both options were given or neither was; exactly one is required.
  if (inv.has("--count") == inv.has("--until"))
    return CliResult::usage("with --repeat give either --count N or --until YYYY-MM-DD");
  std::optional<int> count;
  std::optional<double> lastDay;
  if (inv.has("--count")) {
    const std::string text = inv.value("--count");
    std::size_t used = 0;
    int n = 0;
    // stoi throws on text that is not a number or is out of range; resetting used to 0 sends both
    // cases to the usage error.
    try {
      n = std::stoi(text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // used must cover the whole text, so "5x" (5 read, used 1 of 2) is refused.
    if (used == 0 || used != text.size() || n < ConferenceSeries::kMinCount || n > ConferenceSeries::kMaxCount)
      return CliResult::usage("--count '" + text + "' is not a whole number from 2 to 52");
    count = n;
  } else {
    const std::string text = inv.value("--until");
    // The day is checked by reading it as local noon. The length test also demands exactly ten
    // characters, the shape of YYYY-MM-DD.
    lastDay = ConferenceTime::fromLocal(text + " 12:00");
    if (text.size() != 10 || !lastDay)
      return CliResult::usage("--until '" + text + "' is not a day: write YYYY-MM-DD, e.g. 2030-06-30");
  }
  // Exactly one of count and lastDay is set here; of the plan's problems, only too few and too
  // many become usage errors.
  const ConferenceSeries::Plan plan = ConferenceSeries::plan(start, end, *repeat, count, lastDay);
  if (plan.problem == ConferenceSeries::Problem::kTooFew)
    return CliResult::usage("the series would hold fewer than 2 conferences: choose a later --until");
  if (plan.problem == ConferenceSeries::Problem::kTooMany)
    return CliResult::usage("the series would hold more than 52 conferences: choose an earlier --until");
  std::optional<std::set<int>> only;
  if (inv.has("--occurrences")) {
    only = numberList(inv.value("--occurrences"));
    // rbegin is the largest number in the set, so one comparison bounds the whole list. With 4
    // occurrences, "3,5-7" is refused because 7 > 4.
    if (!only || *only->rbegin() > static_cast<int>(plan.occurrences.size()))
      return CliResult::usage("--occurrences '" + inv.value("--occurrences") + "' is not a list of places 1 to " +
                              std::to_string(plan.occurrences.size()) + " such as 3,5-7");
  }

  // One at a time, in order; a refusal does not stop the rest, no answer does (the gateway
  // is away, and that conference may exist all the same).
  std::vector<Outcome> outcomes;
  // Set on the first unanswered exchange; the occurrences after it are not sent and keep notTried.
  bool stopped = false;
  for (const auto& occurrence : plan.occurrences) {
    Outcome outcome;
    outcome.occurrence = occurrence;
    // A skipped occurrence is not sent and is later left out of the listing.
    if (only && !only->count(occurrence.number)) {
      outcome.status = "skipped";
    } else if (!stopped) {
      // A fresh model for each occurrence, so answer fields from one booking cannot carry into the
      // next.
      OrderConfModel model;
      model.account = account;
      model.startTime = ConferenceTime::toShanghai(occurrence.start);
      model.endTime = ConferenceTime::toShanghai(occurrence.end);
      model.salutatory = inv.value("--welcome");
      model.recordFlag = inv.has("--record") ? "1" : "0";
      // A failure text means no answer came; an empty optional means the gateway answered, whether
      // it booked or refused.
      if (auto failure = session.exchange(model)) {
        outcome.status = "unanswered";
        outcome.error = "no answer (" + *failure + "); it may have been booked all the same";
        outcome.exitCode = kExitUnreachable;
        stopped = true;
      } else if (!model.succeeded()) {
        const std::string code = model.rpresult.value_or("");
        // Gateway text goes through printable before it reaches a terminal message.
        const std::string desc = TextTable::printable(model.rpdesc.value_or(""));
        outcome.status = "refused";
        outcome.result = code;
        outcome.error = "refused " +
                        (code.empty() ? std::string("without a result") : "(" + TextTable::printable(code) + ")") +
                        (desc.empty() ? "" : ": " + desc);
        // The session's refusal is used here only for its exit code; the message for this
        // occurrence is built above.
        const CliResult refusal = session.refusal(model, "book it");
        outcome.exitCode = refusal.exitCode;
      } else {
        outcome.status = "booked";
        outcome.code = model.rpConferenceId.value_or("");
        outcome.chair = model.rpEmceepwd.value_or("");
        outcome.general = model.rpGeneralpwd.value_or("");
        outcome.listen = model.rpNovotepwd.value_or("");
      }
    }
    outcomes.push_back(std::move(outcome));
  }

  // rest gathers the numbers of the tried occurrences that were not booked and becomes the retry
  // list. result takes the exit code and gateway result of the first such occurrence.
  std::vector<int> rest;
  int booked = 0;
  int tried = 0;
  CliResult result = CliResult::done();
  Json list = Json::array();
  TextTable table({"#", "START", "END", "CODE", "CHAIRPERSON", "PARTICIPANT", "LISTEN-ONLY", "STATUS"});
  for (const Outcome& o : outcomes) {
    // Skipped occurrences appear in neither the table nor the JSON list, while total still counts
    // the whole plan.
    if (o.status == "skipped") continue;
    ++tried;
    if (o.status == "booked") {
      ++booked;
    } else {
      rest.push_back(o.occurrence.number);
      if (result.ok() && o.exitCode != kExitDone) {
        result = CliResult::failed(o.exitCode, "");
        if (!o.result.empty()) result.result = o.result;
      }
    }
    // Fields without a value are JSON null rather than left out, so every item carries the same
    // keys.
    Json item = {
        {"number", o.occurrence.number},
        {"status", o.status},
        {"start", ConferenceTime::toIso8601(o.occurrence.start)},
        {"end", ConferenceTime::toIso8601(o.occurrence.end)},
        {"code", o.status == "booked" ? Json(o.code) : Json()},
        {"passwords", o.status == "booked"
                          ? Json{{"chairperson", o.chair}, {"participant", o.general}, {"listenOnly", o.listen}}
                          : Json()},
        {"result", o.result.empty() ? Json() : Json(o.result)},
        {"error", o.error.empty() ? Json() : Json(o.error)}};
    list.push_back(item);
    // For refused and unanswered rows, the status column shows the error text.
    table.add({std::to_string(o.occurrence.number), ConferenceTime::toLocal(o.occurrence.start),
               ConferenceTime::toLocal(o.occurrence.end), TextTable::printable(o.code), o.chair, o.general, o.listen,
               o.status == "booked"     ? "booked"
               : o.status == "notTried" ? "not tried"
                                        : o.error});
  }
  // If occurrences 3 and 5 failed, retry is "--occurrences 3,5".
  const std::string retry = rest.empty() ? std::string() : "--occurrences " + joined(rest);
  Json json = {{"account", account},
               {"repeat", repeatName},
               {"welcome", inv.value("--welcome")},
               {"record", inv.has("--record")},
               {"total", static_cast<int>(plan.occurrences.size())},
               {"booked", booked},
               {"retry", retry.empty() ? Json() : Json(retry)},
               {"occurrences", list}};
  std::ostringstream text;
  // The count is out of tried, not out of the plan: --occurrences 2,4 of a 10-conference series,
  // both booked, reads "Booked 2 of 2".
  text << "Booked " << booked << " of " << tried << " conferences of a " << repeatName << " series for " << account
       << (inv.has("--record") ? ", recorded" : "") << ":\n"
       << table.text(2);
  // What was booked goes to standard output even when some were not.
  if (!session.print(json, text.str())) {
    // The listing could not be written, so the table, with its codes and passwords, is appended to
    // the lost-output message instead.
    CliResult lost = session.outputLost();
    lost.message += "; booked:\n" + text.str();
    // table.text ends every row with "\n"; dropping the last one makes the message end on its
    // final row.
    if (!lost.message.empty() && lost.message.back() == '\n') lost.message.pop_back();
    return lost;
  }
  // The retry hint is added only after the listing was printed. When the loop stopped, it also
  // asks the user to check whether the unanswered conference exists before rerunning.
  if (!result.ok()) {
    result.message = std::to_string(rest.size()) + " of " + std::to_string(tried) +
                     " conferences were not booked. To book only those, run the same command again with " + retry +
                     (stopped ? ";\nfirst check with 'dialbridge-cli list --booked' that the unanswered one is not "
                                "there already (if it is, leave its number out)"
                              : "") +
                     ".";
  }
  return result;
}

}  // namespace dialbridge::cli
