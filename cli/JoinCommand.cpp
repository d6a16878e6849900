// join: the gateway calls this home's phone into a conference, given the conference's dial
// link ("tel:ACCESS,,CODE#", as the app's notices copy it) or its code.
#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "app/ServiceConstants.h"
#include "app/SettingsKeys.h"
#include "conference/DialLink.h"
#include "gateway/WaitSysCallModel.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli {

// Resolves a conference code and access number from the argument, picks the phone to call, then
// sends one call-back request through the session. The JSON with result "000" is printed only
// after session.call succeeded.
CliResult runJoin(CliSession& session, const Invocation& inv) {
  const std::string& argument = inv.positionals[0];
  // Only the first 60 characters are echoed in error messages, made printable, so a long or
  // control-laden argument cannot flood or disturb the terminal.
  const std::string shown = TextTable::printable(argument.substr(0, 60));
  std::string code, access;
  if (DialLink::looksLikeLink(argument)) {
    const DialLink link = DialLink::parse(argument);
    if (link.kind == DialLink::Kind::kInvalid)
      return CliResult::usage("'" + shown + "' cannot be read: " + link.reason);
    // A link that parses as a plain telephone number is refused instead of dialled, because this
    // command only joins conferences.
    if (link.kind == DialLink::Kind::kNumber) {
      return CliResult::usage("'" + shown +
                              "' is a telephone number, not a conference's dial link (tel:ACCESS,,CODE#); "
                              "dialbridge-cli joins conferences only");
    }
    code = link.code;
    access = link.access;
  } else {
    code = argument;  // checked as a code by the parser
  }
  // The access number falls back in order: the link's own access part, then the stored access code
  // setting, then the service default. A bare code such as "123456" therefore uses the saved
  // setting when there is one.
  if (access.empty()) access = SettingsStore::standard().get(settings::kAccessCode).value_or("");
  if (access.empty()) access = service::kDefaultAccessNumber;

  // --phone overrides the bound telephone for this one call only; nothing is written back to the
  // settings store.
  const std::string telephone =
      inv.has("--phone") ? inv.value("--phone") : SettingsStore::standard().get(settings::kTelephone).value_or("");
  if (telephone.empty()) {
    return CliResult::noData("no phone is bound to this home: verify your number in the app, or give --phone NUMBER");
  }

  WaitSysCallModel model;
  model.accessCode = access;
  model.telephone = telephone;
  model.conferenceId = code;
  CliResult result =
      session.call(model, "call " + TextTable::printable(telephone) + " into conference " + code + " (call-back)");
  // A failed call is returned unchanged, so its exit code and message reach the caller and nothing
  // is printed.
  if (!result.ok()) return result;
  const Json json = {
      {"command", "join"}, {"code", code}, {"telephone", telephone}, {"access", access}, {"result", "000"}};
  session.print(json, "The gateway is calling " + TextTable::printable(telephone) + " into conference " + code +
                          ": answer to join.");
  return CliResult::done();
}

}  // namespace dialbridge::cli
