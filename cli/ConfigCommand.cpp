// config: the command line's own settings, kept in the app home's settings.
#include "CliSession.h"
#include "Commands.h"
#include "TextTable.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli {

// ACTION and KEY are indexed directly because the parser has already supplied both.
CliResult runConfig(CliSession& session, const Invocation& inv) {
  const std::string& action = inv.positionals[0];
  const std::string& key = inv.positionals[1];
  const bool hasValue = inv.positionals.size() > 2;
  if (action != "get" && action != "set" && action != "unset") {
    return CliResult::usage("ACTION must be get, set or unset, not '" + TextTable::printable(action) + "'");
  }
  if (key != "gateway") return CliResult::usage("KEY must be gateway, not '" + TextTable::printable(key) + "'");
  // A VALUE is required exactly for set: set without one, or get or unset with one, is a usage
  // error.
  if (hasValue != (action == "set")) {
    return CliResult::usage(action == "set" ? "config set gateway needs a VALUE, e.g. https://gw.example.com:8443"
                                            : "config " + action + " takes no VALUE");
  }
  if (action == "get") {
    auto saved = SettingsStore::standard().get(CliSession::kGatewaySetting);
    Json json = {{"key", key}, {"value", saved ? Json(*saved) : Json(nullptr)}};
    // With nothing saved the JSON value is null and the text is empty, so plain output prints
    // nothing before the no-data result.
    session.print(json, saved ? *saved : std::string());
    if (!saved) return CliResult::noData("no gateway is set; 'dialbridge-cli config set gateway URL' sets one");
    return CliResult::done();
  }
  const std::string value = hasValue ? inv.positionals[2] : std::string();
  if (action == "set" && !isGatewayAddress(value)) {
    return CliResult::usage("the gateway must be an http:// or https:// address, not '" + TextTable::printable(value) +
                            "'");
  }
  // Set and unset run under the home's lock with the settings read again, so an app or another
  // command line writing at the same time does not lose this change.
  CliResult written = session.writeToHome(action + " the gateway", [&] {
    if (action == "set") {
      SettingsStore::standard().set(CliSession::kGatewaySetting, value);
    } else {
      SettingsStore::standard().remove(CliSession::kGatewaySetting);
    }
  });
  if (!written.ok()) return written;
  Json json = {{"key", key}, {"value", action == "set" ? Json(value) : Json(nullptr)}};
  // The text reminds that --gateway and DIALBRIDGE_GATEWAY still take precedence over the saved
  // address.
  session.print(json, action == "set" ? "The gateway is " + value +
                                            " unless --gateway or DIALBRIDGE_GATEWAY says "
                                            "otherwise."
                                      : "No gateway is set; the app's default is used.");
  return CliResult::done();
}

}  // namespace dialbridge::cli
