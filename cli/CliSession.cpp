/*
 * Sets up one command-line run of the client core, tears it down again, and gives commands a
 * blocking way to talk to the gateway. The constructor chooses the app home and reads its settings
 * and accounts. It seeds any missing settings under the home lock and picks the gateway address.
 * It then installs its own main loop and curl client as the process-wide ones, and with --embedded
 * starts a gateway in this process; at the first failure it stops with setup_ set. Commands go
 * through call() or exchange(), which post via send() and spin loop_ until a Waiter sees the
 * reply, then map failures to results with refusal() or unreachable(). The destructor puts back
 * the client, loop, settings store and verbosity it replaced.
 */
#include "CliSession.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "TextTable.h"
#include "app/AppDelegate.h"
#include "app/SettingsKeys.h"
#include "conference/MAccountManager.h"
#include "gateway/CommonRequest.h"
#include "gateway/CurlHttpClient.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/HttpService.h"
#include "platform/HomeLock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "simulator/GatewayServer.h"

namespace dialbridge::cli {

namespace {

// Receives the one reply a synchronous exchange waits for.
class Waiter : public HttpServiceDelegate {
 public:
  // Any reply, whatever its HTTP status, counts as finished here; done is the condition exchange()
  // spins the loop on.
  void requestFinished(HttpServiceRequest& request) override {
    body = request.responseString();
    status = request.responseStatusCode();
    done = true;
  }
  void requestFailed(HttpServiceRequest& request) override {
    // An empty reason becomes "no reply", so the failure exchange() hands back never reads as
    // empty.
    failure = request.failureReason().empty() ? "no reply" : request.failureReason();
    done = true;
  }
  bool done = false;
  std::string body;
  int status = 0;
  // Set only by requestFailed(); exchange() tests it to tell a transport failure from a reply.
  std::optional<std::string> failure;
};

// What the client itself knows of a code; the gateway's own "desc"
// says more when it gives one.
std::string meaningOf(const std::string& code) {
  // Used by refusal() only when the reply carries no "desc"; every code but these two gets "no
  // description".
  if (code == CommonRequest::kResultNotInProgress) return "the conference is not in progress";
  if (code == CommonRequest::kResultFailure) return "failure";
  return "no description";
}

}  // namespace

CliSession::CliSession(const GlobalOptions& options, CliIo& io, bool createHome) : options_(options), io_(io) {
  // Verbosity is process-wide, so the old setting is kept for the destructor to restore.
  wasVerbose_ = Log::verbose();
  Log::setVerbose(options_.verbose);
  // A failed home leaves setup_ set and nothing installed; the destructor still clears the
  // settings store and restores verbosity.
  if (!useHome(createHome)) return;
  // The settings and accounts of this home, even if another home was in use before.
  readHome();
  // A first use of the home seeds its settings (the device identifier among them) as the
  // app would. When the app holds the home it has seeded them already.
  SettingsStore& store = SettingsStore::standard();
  // Seeding is tried when any one of the three settings is missing.
  if (!store.get(settings::kUpdateTime) || !store.get(settings::kAccessCode) || !store.get(settings::kUUIDKey)) {
    HomeLock lock(Paths::home());
    // When the lock cannot be had within kLockPatienceMs, seeding is skipped and the session goes
    // on with what it read.
    if (lock.tryLock(kLockPatienceMs)) {
      // Read again under the lock so seeding starts from the files as they are now, not from the
      // read made before waiting for the lock.
      readHome();
      AppDelegate::seedSettings();
    }
  }
  // The gateway is chosen before the loop and client are installed, so a bad address leaves them
  // untouched.
  if (!chooseGateway()) return;

  MainLoop::setMain(&loop_);
  loopInstalled_ = true;
  // The replaced client is kept so the destructor can put it back before http_ is freed.
  previousClient_ = HttpClient::shared();
  http_ = std::make_unique<CurlHttpClient>();
  HttpClient::setShared(http_.get());

  if (options_.embedded) {
    sim::GatewayServer::Options serverOptions;
    serverOptions.threads = 2;
    embedded_ = std::make_unique<sim::GatewayServer>(serverOptions);
    // A return of 0 is taken as failure; the address actually used is read back from baseUrl()
    // afterwards rather than assumed.
    if (embedded_->start(0, "127.0.0.1") == 0) {
      setup_ = CliResult::unreachable("the embedded gateway could not start on 127.0.0.1");
      // Resetting makes embedded() return nullptr and keeps the destructor from stopping a server
      // that never started.
      embedded_.reset();
      return;
    }
    // chooseGateway() returns early for --embedded without setting a URL, so this is the only
    // place the embedded address is set.
    GatewayEndpoint::setBaseUrl(embedded_->baseUrl());
  }
  Log::debug("gateway " + GatewayEndpoint::baseUrl() + " (" + gatewaySource_ + ")");
}

bool CliSession::useHome(bool createHome) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An empty --home means the default home; a given one is made absolute against the working
  // directory, e.g. "work/h" run in /tmp gives /tmp/work/h.
  const fs::path home = options_.home.empty() ? Paths::defaultHome() : fs::absolute(options_.home, ec);
  if (ec) {
    setup_ = CliResult::usage("cannot use " + options_.home + " as the app home: " + ec.message());
    return false;
  }
  // A missing path yields a not-found status rather than an error, so exists() below decides
  // between using and creating the home.
  const fs::file_status status = fs::status(home, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    setup_ = CliResult::usage("cannot use " + home.string() + " as the app home: it is not a folder");
    return false;
  }
  if (!fs::exists(status)) {
    if (!createHome) {
      setup_ = CliResult::noData("no such home " + home.string() +
                                 "; 'dialbridge-cli login ACCOUNT' makes one (or check --home)");
      return false;
    }
    // create_directories makes missing parents as well, but the owner-only permissions are set on
    // the home folder alone; an existing home keeps its mode.
    fs::create_directories(home, ec);
    if (!ec) fs::permissions(home, fs::perms::owner_all, ec);
    if (ec) {
      setup_ = CliResult::home("cannot create the app home " + home.string() + ": " + ec.message());
      return false;
    }
  }
  // The default home is left to Paths as it is; only a home given with --home is installed.
  if (!options_.home.empty()) Paths::setHome(home);
  return true;
}

// Order of choice: --gateway, then a non-empty DIALBRIDGE_GATEWAY (only when io_ can read the
// environment), then the saved setting, then the built-in default.
bool CliSession::chooseGateway() {
  if (options_.embedded) {
    gatewaySource_ = "--embedded";
    return true;
  }
  std::string url = options_.gateway;
  gatewaySource_ = "--gateway";
  if (url.empty()) {
    if (auto variable = io_.environment ? io_.environment("DIALBRIDGE_GATEWAY") : std::nullopt;
        variable && !variable->empty()) {
      url = *variable;
      gatewaySource_ = "DIALBRIDGE_GATEWAY";
    } else if (auto saved = SettingsStore::standard().get(kGatewaySetting); saved && !saved->empty()) {
      url = *saved;
      gatewaySource_ = "config";
    } else {
      url = GatewayEndpoint::defaultBaseUrl();
      gatewaySource_ = "default";
    }
  }
  // Every source, the default included, must pass isGatewayAddress().
  if (!isGatewayAddress(url)) {
    setup_ = CliResult::usage(gatewaySource_ + (gatewaySource_ == "config" ? " gateway" : "") + " '" +
                              TextTable::printable(url) + "' is not an http:// or https:// address");
    return false;
  }
  GatewayEndpoint::setBaseUrl(url);
  return true;
}

void CliSession::readHome() {
  // A fresh store over this home's settings.json replaces the process-wide one, and the shared
  // account manager is reset with it.
  SettingsStore::setStandard(std::make_shared<JsonSettingsStore>(Paths::home() / "settings.json"));
  MAccountManager::resetShared();
}

CliResult CliSession::writeToHome(std::string_view what, const std::function<void()>& write) {
  const std::filesystem::path home = Paths::home();
  // The lock file is the first thing written: a home without write permission fails there.
  if (::access(home.c_str(), W_OK | X_OK) != 0) {
    return CliResult::home("Could not " + std::string(what) + ": the app home " + home.string() +
                           " cannot be written (" + std::strerror(errno) + ").");
  }
  HomeLock lock(home);
  if (!lock.tryLock(kLockPatienceMs)) {
    // No holder means the lock failed for a reason other than another process holding it, so errno
    // from that attempt is reported instead.
    if (!lock.holder()) {
      return CliResult::home("Could not " + std::string(what) + ": the app home " + home.string() +
                             " cannot be locked for writing (" + std::strerror(errno) + ").");
    }
    // A pid is shown only when it is positive; otherwise the message names the app without one.
    const std::string holder = *lock.holder() > 0 ? " (pid " + std::to_string(*lock.holder()) + ")" : "";
    return CliResult::home("Could not " + std::string(what) + ": the Dialbridge app" + holder + " has the home " +
                           home.string() +
                           " open, and would overwrite it. Close the app and run this again, or give another --home.");
  }
  // Reading again under the lock makes the write start from what is on disk now, so a change saved
  // by another process meanwhile is kept.
  readHome();
  // write runs with the lock held; the lock is let go when it goes out of scope at return. Done is
  // returned whatever write itself did.
  write();
  return CliResult::done();
}

CliSession::~CliSession() {
  // The embedded server is stopped first, then the transport restored, then the loop cleared, the
  // reverse of the order they were installed in.
  if (embedded_) embedded_->stop();
  if (http_) {
    HttpClient::setShared(previousClient_);
    http_.reset();
  }
  // Replies still queued for the loop belong to no one now.
  if (loopInstalled_) MainLoop::setMain(nullptr);
  // Cleared on every destruction, even when the constructor stopped before installing anything
  // else.
  SettingsStore::setStandard(nullptr);
  Log::setVerbose(wasVerbose_);
}

bool CliSession::print(const Json& object, const std::string& text) {
  // With --json the text is ignored and the object goes out on one line.
  if (options_.json) return write(dumpJson(object) + "\n");
  // A missing final newline is added, e.g. "ok" becomes "ok\n"; an empty text is written as it is.
  return write(!text.empty() && text.back() != '\n' ? text + "\n" : text);
}

bool CliSession::write(const std::string& text) {
  // After the first failure nothing more is attempted, so outputFailure_ keeps the first reason.
  if (!outputFailure_.empty()) return false;
  // Cleared so a stale errno from an earlier call is not reported as this write's cause; when the
  // stream fails without setting errno, "write error" is used.
  errno = 0;
  io_.out << text;
  io_.out.flush();
  if (io_.out) return true;
  outputFailure_ = errno != 0 ? std::strerror(errno) : "write error";
  return false;
}

CliResult CliSession::outputLost() const {
  return CliResult::failed(kExitOutput, "could not write to standard output (" +
                                            (outputFailure_.empty() ? std::string("write error") : outputFailure_) +
                                            ")");
}

std::string CliSession::gatewayUrl() const { return GatewayEndpoint::baseUrl(); }

std::optional<std::string> CliSession::exchange(CommonRequest& model) {
  Waiter waiter;
  // The tag is 1; Waiter ignores tags, so any value would do here.
  auto request = send(model.modelToJson(), &waiter, 1);
  loop_.runUntil([&] { return waiter.done; });
  // runUntil returned without a reply, e.g. on an interruption. The delegate is cleared before
  // cancelling so the stack Waiter is not called after this function returns.
  if (!waiter.done) {
    request->setDelegate(nullptr);
    request->cancel();
    return std::string("interrupted");
  }
  if (waiter.failure) return waiter.failure;
  Log::debug("rp==" + waiter.body);
  // Only the body is parsed into the model; the HTTP status the Waiter recorded is not consulted.
  model.jsonToModel(waiter.body);
  return std::nullopt;
}

std::shared_ptr<HttpServiceRequest> CliSession::send(const std::string& body, HttpServiceDelegate* delegate, long tag) {
  // A --timeout of zero or less falls back to HttpService::kTimeout.
  auto request = std::make_shared<HttpServiceRequest>(
      HttpService::makeRequest(GatewayEndpoint::url(), body,
                               options_.timeout > 0 ? options_.timeout : HttpService::kTimeout),
      tag, delegate);
  HttpService::client().start(request);
  // The request is returned so the caller can clear its delegate or cancel it.
  return request;
}

int CliSession::statusOfResult(const std::string& code) {
  // The stand-in gateway's codes, which a real gateway shares: not running, unknown
  // conference/member/account, credentials refused, and the request not understood.
  static const std::map<std::string, int, std::less<>> kStatus = {
      {"007", kExitNotRunning}, {"020", kExitNotRunning},     {"010", kExitNotFound}, {"013", kExitNotFound},
      {"019", kExitNotFound},   {"009", kExitAuthentication}, {"001", kExitProtocol}, {"002", kExitProtocol},
      {"003", kExitProtocol},   {"004", kExitProtocol},       {"005", kExitProtocol}, {"006", kExitProtocol},
      {"008", kExitProtocol},
  };
  // An empty code means the answer carried no result code and is treated as a protocol error.
  if (code.empty()) return kExitProtocol;
  auto it = kStatus.find(code);
  // Codes missing from the table map to kExitRefused, e.g. "010" gives kExitNotFound and an
  // unlisted "099" gives kExitRefused.
  return it == kStatus.end() ? kExitRefused : it->second;
}

CliResult CliSession::refusal(const CommonRequest& model, std::string_view what, std::string_view hint) const {
  std::string code = model.rpresult.value_or("");
  std::string message;
  // No result code suggests the address does not answer as a gateway, so the message asks about
  // the address instead of naming a code.
  if (code.empty()) {
    message = "the gateway's answer to " + std::string(what) + " has no result code; is " + gatewayUrl() +
              " a Dialbridge gateway? (--verbose shows the answer)";
  } else {
    std::string desc = model.rpdesc.value_or("");
    // The gateway's own desc wins over meaningOf(); both code and desc go through
    // TextTable::printable before entering the message.
    message = "the gateway refused to " + std::string(what) + ": result " + TextTable::printable(code) + " (" +
              (desc.empty() ? meaningOf(code) : TextTable::printable(desc)) + ")";
  }
  if (code == CommonRequest::kResultNotInProgress) {
    message += "\nIs the conference running? 'dialbridge-cli list' shows the running ones.";
  } else if (code == CommonRequest::kResultFailure) {
    message += "\nThe gateway does not know that account or code; check its spelling.";
  }
  if (!hint.empty()) message += "\n" + std::string(hint);
  CliResult result = CliResult::failed(statusOfResult(code), message);
  // result.result is set only when there is a code to report.
  if (!code.empty()) result.result = code;
  return result;
}

CliResult CliSession::unreachable(std::string_view what, const std::string& reason) const {
  return CliResult::unreachable("could not " + std::string(what) + ": no answer from the gateway at " + gatewayUrl() +
                                " (" + reason +
                                ").\nCheck the address (--gateway URL) and the network, or try --embedded.");
}

CliResult CliSession::call(CommonRequest& model, std::string_view what, std::string_view hint) {
  // A transport failure takes precedence; the model is checked only once a reply has been parsed
  // into it.
  if (auto failure = exchange(model)) return unreachable(what, *failure);
  if (!model.succeeded()) return refusal(model, what, hint);
  return CliResult::done();
}

}  // namespace dialbridge::cli
