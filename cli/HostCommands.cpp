// login, list, book, invite and contacts: the commands of a host account.
#include <map>
#include <regex>
#include <sstream>

#include "CliRecords.h"
#include "CliSession.h"
#include "Commands.h"
#include "Completion.h"
#include "PasswordSource.h"
#include "TextTable.h"
#include "app/SettingsKeys.h"
#include "conference/MAccountManager.h"
#include "gateway/ConferenceTime.h"
#include "gateway/LoginModel.h"
#include "gateway/OrderConfModel.h"
#include "gateway/QueryConfListModel.h"
#include "gateway/QueryContactsModel.h"
#include "gateway/SendEmailModel.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

namespace dialbridge::cli {

namespace {

// runBook rejects an end at or before start plus this, so a booking of exactly 15 minutes is
// refused.
constexpr double kShortestConference = 900;  // seconds; a booking must last longer

// --account, else the account of the last login.
std::optional<std::string> accountFor(const Invocation& inv) {
  // --account wins; otherwise the front of the remembered account list is used.
  if (inv.has("--account")) return inv.value("--account");
  auto accounts = MAccountManager::shareStance().mAccounts();
  if (accounts.empty()) return std::nullopt;
  return accounts.front().strAccount;
}

CliResult noAccount() {
  return CliResult::noData("no host account: log in first ('dialbridge-cli login ACCOUNT') or give --account ACCOUNT");
}

// A time typed in this machine's zone, or the usage error that names the option.
std::optional<double> typedTime(const Invocation& inv, const char* option, CliResult& error) {
  std::string text = inv.value(option);
  auto instant = ConferenceTime::fromLocal(text);
  if (!instant) {
    error = CliResult::usage(std::string(option) + " '" + text +
                             "' is not a time: write \"YYYY-MM-DD HH:MM\" in this machine's time zone, "
                             "e.g. \"2030-03-02 09:30\"");
  }
  return instant;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

CliResult runLogin(CliSession& session, const Invocation& inv) {
  const std::string& account = inv.positionals[0];
  auto source = PasswordSource::read(session.io(), inv.value("--password-file"), account);
  if (!source.password) return CliResult::usage(source.error);
  const bool remember = inv.has("--remember-password");

  LoginModel model;
  // The language sent with the login is fixed.
  model.language = "zh_CN";
  model.loginId = account;
  model.password = *source.password;
  CliResult result = session.call(model, "log in as " + account, "Check the account name and the password.");
  // Whatever the gateway's reason, a login it refuses is a refused authentication.
  if (result.exitCode == kExitRefused || result.exitCode == kExitNotFound) result.exitCode = kExitAuthentication;
  if (!result.ok()) return result;
  const std::string loginType = model.rpLoginType.value_or("");
  // Credentials the gateway accepts still fail here unless it reports the login type as "account".
  if (loginType != "account") {
    return CliResult::failed(kExitAuthentication,
                             account + " is not a host account (the gateway logged it in as '" +
                                 TextTable::printable(loginType) +
                                 "').\nA chairperson code needs no login: use it as CODE with show, watch and "
                                 "the control commands.");
  }
  CliResult written = session.writeToHome("remember the account " + account, [&] {
    // The password is stored only with --remember-password; otherwise the account is remembered
    // with an empty password.
    MAccountManager::shareStance().addAccountAccount(account, remember ? *source.password : std::string());
  });
  if (!written.ok()) {
    // Only the saving failed: the gateway had already accepted the password, and the message says
    // so first.
    written.message = "The password is right. " + written.message;
    return written;
  }
  Json json = {{"account", account}, {"loginType", loginType}, {"passwordRemembered", remember}};
  session.print(json, "Logged in as " + account + ". list, book and contacts now use this account.");
  return CliResult::done();
}

CliResult runLogout(CliSession& session, const Invocation& inv) {
  // A named account is forgotten even when it is not the default; without one, --account or the
  // default is used.
  std::optional<std::string> account = inv.positionals.empty() ? accountFor(inv) : inv.positionals[0];
  if (!account) return CliResult::noData("no remembered account to forget");
  bool found = false;
  // Only the first matching entry is deleted; found is read after the locked write returns.
  CliResult written = session.writeToHome("forget the account " + *account, [&] {
    MAccountManager& accounts = MAccountManager::shareStance();
    const auto list = accounts.mAccounts();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].strAccount != *account) continue;
      accounts.deleteAccount(static_cast<int>(i));
      found = true;
      break;
    }
  });
  // A locked or unwritable home is reported before found is looked at, since the search never ran.
  if (!written.ok()) return written;
  if (!found) return CliResult::noData("the account " + TextTable::printable(*account) + " is not remembered");
  // The list is read again after the deletion to name the account that is now the default.
  const auto left = MAccountManager::shareStance().mAccounts();
  Json json = {{"account", *account}, {"forgotten", true}};
  json["defaultAccount"] = left.empty() ? Json(nullptr) : Json(left.front().strAccount);
  session.print(json,
                "Forgot the account " + TextTable::printable(*account) + " and its password." +
                    (left.empty() ? std::string() : " The default account is now " + left.front().strAccount + "."));
  return CliResult::done();
}

CliResult runWhoami(CliSession& session, const Invocation&) {
  const auto accounts = MAccountManager::shareStance().mAccounts();
  Json json = {{"home", Paths::home().string()},
               {"gateway", session.gatewayUrl()},
               {"gatewayFrom", session.gatewaySource()},
               {"accounts", Json::array()}};
  json["account"] = accounts.empty() ? Json(nullptr) : Json(accounts.front().strAccount);
  // False with no accounts; otherwise it reflects only the default account's stored password.
  json["passwordRemembered"] = !accounts.empty() && !accounts.front().strPassword.empty();
  for (const MAccountModel& account : accounts) json["accounts"].push_back(account.strAccount);
  std::ostringstream text;
  if (accounts.empty()) {
    text << "No remembered account; 'dialbridge-cli login ACCOUNT' remembers one.\n";
  } else {
    text << "Account " << TextTable::printable(accounts.front().strAccount)
         << (accounts.front().strPassword.empty() ? "" : " (password remembered)") << "\n";
    if (accounts.size() > 1) {
      text << "Also remembered:";
      for (std::size_t i = 1; i < accounts.size(); ++i) text << " " << TextTable::printable(accounts[i].strAccount);
      text << "\n";
    }
  }
  text << "Gateway " << session.gatewayUrl() << " (" << session.gatewaySource() << ")\n";
  text << "Home    " << Paths::home().string() << "\n";
  session.print(json, text.str());
  // The details are printed before the no-data result, so the exit status reports a missing
  // account even though output was written.
  if (accounts.empty()) return CliResult::noData("no remembered account");
  return CliResult::done();
}

CliResult runList(CliSession& session, const Invocation& inv) {
  auto account = accountFor(inv);
  if (!account) return noAccount();
  const bool booked = inv.has("--booked");
  QueryConfListModel model;
  model.account = *account;
  // The status sent is "0" for booked conferences and "1" for running ones.
  model.status = booked ? "0" : "1";
  CliResult result = session.call(model, "list the conferences of " + *account);
  if (!result.ok()) return result;

  Json json = {{"account", *account}, {"booked", booked}, {"conferences", Json::array()}};
  std::vector<std::string> codes;
  TextTable table({"CODE", "START", "END", "MEMBERS", "RECORD", "PASSWORDS (host/general/listen)", "WELCOME"});
  for (const MConfModel& conference : model.rpConfListData) {
    Json record = CliRecords::conference(conference);
    // An empty end time is shown as "open".
    std::string end = conference.strEndTime.empty() ? "open" : CliRecords::conferenceTimeText(conference.strEndTime);
    // The RECORD column reads the boolean "record" field that CliRecords::conference() puts in the
    // record.
    table.add({conference.strConferenceId, CliRecords::conferenceTimeText(conference.strStartTime), end,
               conference.strPartCount, yesNo(record["record"].get<bool>()),
               conference.strEmceePwd + " / " + conference.strGeneralPwd + " / " + conference.strNovotePwd,
               conference.strSalutatory});
    json["conferences"].push_back(std::move(record));
    codes.push_back(conference.strConferenceId);
  }
  // Written even when the list is empty, which leaves completion with no codes to offer.
  Completion::rememberCodes(Paths::home(), codes);
  std::string text;
  if (model.rpConfListData.empty()) {
    text = std::string(booked ? "No booked conferences" : "No running conferences") + " for " + *account + ".";
  } else {
    text = table.text();
  }
  session.print(json, text);
  return CliResult::done();
}

CliResult runBook(CliSession& session, const Invocation& inv) {
  auto account = accountFor(inv);
  if (!account) return noAccount();
  CliResult error;
  auto start = typedTime(inv, "--start", error);
  if (!start) return error;
  auto end = typedTime(inv, "--end", error);
  if (!end) return error;
  // The booking screen's checks, in its order.
  if (*start <= session.loop().now()) return CliResult::usage("the start must lie in the future");
  if (*end <= *start) return CliResult::usage("the end must be later than the start");
  // E.g. start 09:30 and end 09:45 gives end equal to start plus 900 and is refused; an end of
  // 09:46 passes.
  if (*end <= *start + kShortestConference) return CliResult::usage("a conference must last more than 15 minutes");
  // A series passes through the same checks first and then hands off with the parsed times.
  if (inv.has("--repeat")) return runBookSeries(session, inv, *account, *start, *end);
  // Options that only make sense for a series are refused when --repeat is absent.
  for (const char* option : {"--count", "--until", "--occurrences"}) {
    if (inv.has(option)) return CliResult::usage(std::string(option) + " belongs to a series: give --repeat too");
  }

  OrderConfModel model;
  model.account = *account;
  model.startTime = ConferenceTime::toShanghai(*start);
  model.endTime = ConferenceTime::toShanghai(*end);
  model.salutatory = inv.value("--welcome");
  model.recordFlag = inv.has("--record") ? "1" : "0";
  CliResult result = session.call(model, "book the conference");
  if (!result.ok()) return result;

  const std::string code = model.rpConferenceId.value_or("");
  const std::string host = model.rpEmceepwd.value_or("");
  const std::string general = model.rpGeneralpwd.value_or("");
  const std::string listen = model.rpNovotepwd.value_or("");
  Json json = {{"code", code},
               {"account", *account},
               {"start", ConferenceTime::toIso8601(*start)},
               {"end", ConferenceTime::toIso8601(*end)},
               {"welcome", *model.salutatory},
               {"record", inv.has("--record")},
               {"passwords", {{"chairperson", host}, {"participant", general}, {"listenOnly", listen}}}};
  std::ostringstream text;
  text << "Booked conference " << TextTable::printable(code) << " for " << *account << ": "
       << ConferenceTime::toLocal(*start) << " to " << ConferenceTime::toLocal(*end)
       << (inv.has("--record") ? ", recorded" : "") << "\n";
  TextTable passwords({"ROLE", "PASSWORD"});
  passwords.add({"chairperson", host});
  passwords.add({"participant", general});
  passwords.add({"listen-only", listen});
  text << passwords.text(2);
  // The conference already exists at this point, so when output fails its code and passwords are
  // kept in the returned message.
  if (!session.print(json, text.str())) {
    // The conference exists now: what would identify it must not be lost with the output.
    CliResult lost = session.outputLost();
    lost.message += "; the conference was booked:\n" + text.str();
    // The trailing newline of the table text is trimmed from the end of the message.
    if (!lost.message.empty() && lost.message.back() == '\n') lost.message.pop_back();
    return lost;
  }
  return CliResult::done();
}

CliResult runInvite(CliSession& session, const Invocation& inv) {
  const std::string& code = inv.positionals[0];
  // The invitation screen's test of an address, the whole text matching.
  static const std::regex kEmail("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
  std::vector<std::string> receivers;
  // Each --email value may list several addresses separated by commas.
  for (const std::string& value : inv.values("--email")) {
    std::stringstream parts(value);
    std::string address;
    while (std::getline(parts, address, ',')) {
      address.erase(0, address.find_first_not_of(" \t"));
      address.erase(address.find_last_not_of(" \t") + 1);
      if (address.empty()) continue;
      if (!std::regex_match(address, kEmail)) return CliResult::usage("'" + address + "' is not an e-mail address");
      receivers.push_back(address);
    }
  }
  if (receivers.empty()) return CliResult::usage("--email needs at least one address");

  static const std::map<std::string, std::string, std::less<>> kRoles = {
      {"host", "conf_emcee"}, {"general", "conf_general"}, {"listen", "conf_nonvote"}};
  // The role defaults to general and is mapped to the gateway's identity type.
  const std::string role = inv.value("--role", "general");
  auto idType = kRoles.find(role);
  if (idType == kRoles.end()) return CliResult::usage("--role must be host, general or listen, not '" + role + "'");

  // --access wins; otherwise the access code saved in the settings is used, and an empty result is
  // an error.
  std::string access = inv.value("--access", SettingsStore::standard().get(settings::kAccessCode).value_or(""));
  if (access.empty()) return CliResult::usage("no access number: give --access NUMBER");

  CliResult error;
  auto start = typedTime(inv, "--start", error);
  if (!start) return error;
  if (*start <= session.loop().now()) return CliResult::usage("the start must lie in the future");

  SendEmailModel model;
  model.conferenceId = code;
  model.topic = inv.value("--topic");
  model.accessCode = access;
  std::string joined;
  // The addresses are sent as one comma-separated string without spaces.
  for (const std::string& address : receivers) joined += (joined.empty() ? "" : ",") + address;
  model.receiver = joined;
  model.confStartTime = ConferenceTime::toShanghai(*start);
  model.organizer = inv.value("--organizer");
  model.idType = idType->second;
  CliResult result = session.call(model, "send the invitation for " + code);
  if (!result.ok()) return result;

  Json json = {{"code", code},          {"receivers", receivers},
               {"role", role},          {"start", ConferenceTime::toIso8601(*start)},
               {"topic", *model.topic}, {"organizer", *model.organizer},
               {"accessNumber", access}};
  session.print(json, "The gateway mailed the invitation for " + code + " to " + joined + ".");
  return CliResult::done();
}

CliResult runContacts(CliSession& session, const Invocation& inv) {
  const bool byAccount = inv.has("--account");
  // Giving both or neither is a usage error.
  if (byAccount == inv.has("--code")) return CliResult::usage("give exactly one of --account ACCOUNT and --code CODE");
  const std::string owner = byAccount ? inv.value("--account") : inv.value("--code");

  QueryContactsModel model;
  model.conferenceId = owner;
  // The same field carries either an account or a code; queryType 1 marks an account and 0 a code.
  model.queryType = byAccount ? 1 : 0;
  std::string what = (byAccount ? "the account " : "the code ") + owner;
  CliResult result = session.call(model, "fetch the contacts of " + what);
  if (!result.ok()) return result;

  Json json = {{byAccount ? "account" : "code", owner}, {"contacts", Json::array()}};
  TextTable table({"USERID", "NAME", "TELEPHONE", "PHONE1", "PHONE2", "EMAIL"});
  for (const Json& contact : model.rpContactDatas) {
    // A missing field in a contact becomes an empty string in both the JSON and the table.
    auto field = [&](const char* key) { return jsonText(contact, key).value_or(""); };
    json["contacts"].push_back({{"userId", field("userId")},
                                {"name", field("userName")},
                                {"telephone", field("telephone")},
                                {"phone1", field("phone1")},
                                {"phone2", field("phone2")},
                                {"email", field("email")}});
    table.add(
        {field("userId"), field("userName"), field("telephone"), field("phone1"), field("phone2"), field("email")});
  }
  // With no contacts a sentence replaces the empty table, and the result is still done.
  session.print(json, model.rpContactDatas.empty() ? "The gateway keeps no contacts for " + what + "." : table.text());
  return CliResult::done();
}

}  // namespace dialbridge::cli
