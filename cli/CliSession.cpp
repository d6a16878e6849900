#include "CliSession.h"

#include <filesystem>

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
  void requestFinished(HttpServiceRequest& request) override {
    body = request.responseString();
    status = request.responseStatusCode();
    done = true;
  }
  void requestFailed(HttpServiceRequest& request) override {
    failure = request.failureReason().empty() ? "no reply" : request.failureReason();
    done = true;
  }
  bool done = false;
  std::string body;
  int status = 0;
  std::optional<std::string> failure;
};

// What the client itself knows of a code; the gateway's own "desc"
// says more when it gives one.
std::string meaningOf(const std::string& code) {
  if (code == CommonRequest::kResultNotInProgress) return "the conference is not in progress";
  if (code == CommonRequest::kResultFailure) return "failure";
  return "no description";
}

}  // namespace

CliSession::CliSession(const GlobalOptions& options, CliIo& io) : options_(options), io_(io) {
  wasVerbose_ = Log::verbose();
  Log::setVerbose(options_.verbose);
  if (!options_.home.empty()) {
    std::error_code ec;
    std::filesystem::path home = std::filesystem::absolute(options_.home, ec);
    if (!ec) std::filesystem::create_directories(home, ec);
    if (ec || !std::filesystem::is_directory(home)) {
      setup_ = CliResult::usage("cannot use " + options_.home +
                                " as the app home; give a folder that can be created and written");
      return;
    }
    Paths::setHome(home);
  }
  // The settings and accounts of this home, even if another home was in use before.
  readHome();
  // A first use of the home seeds its settings (the device identifier among them) as the
  // app would. When the app holds the home it has seeded them already.
  SettingsStore& store = SettingsStore::standard();
  if (!store.get(settings::kUpdateTime) || !store.get(settings::kAccessCode) || !store.get(settings::kUUIDKey)) {
    HomeLock lock(Paths::home());
    if (lock.tryLock(kLockPatienceMs)) {
      readHome();
      AppDelegate::seedSettings();
    }
  }

  MainLoop::setMain(&loop_);
  loopInstalled_ = true;
  previousClient_ = HttpClient::shared();
  http_ = std::make_unique<CurlHttpClient>();
  HttpClient::setShared(http_.get());

  if (options_.embedded) {
    sim::GatewayServer::Options serverOptions;
    serverOptions.threads = 2;
    embedded_ = std::make_unique<sim::GatewayServer>(serverOptions);
    if (embedded_->start(0, "127.0.0.1") == 0) {
      setup_ = CliResult::unreachable("the embedded gateway could not start on 127.0.0.1");
      embedded_.reset();
      return;
    }
    GatewayEndpoint::setBaseUrl(embedded_->baseUrl());
  } else {
    GatewayEndpoint::setBaseUrl(options_.gateway.empty() ? GatewayEndpoint::defaultBaseUrl() : options_.gateway);
  }
  Log::debug("gateway " + GatewayEndpoint::baseUrl());
}

void CliSession::readHome() {
  SettingsStore::setStandard(std::make_shared<JsonSettingsStore>(Paths::home() / "settings.json"));
  MAccountManager::resetShared();
}

CliResult CliSession::writeToHome(std::string_view what, const std::function<void()>& write) {
  HomeLock lock(Paths::home());
  if (!lock.tryLock(kLockPatienceMs)) {
    const std::string holder =
        lock.holder() && *lock.holder() > 0 ? " (pid " + std::to_string(*lock.holder()) + ")" : "";
    return CliResult::busy("Could not " + std::string(what) + ": the Dialbridge app" + holder + " has the home " +
                           Paths::home().string() +
                           " open, and would overwrite it. Close the app and run this again, or give another --home.");
  }
  readHome();
  write();
  return CliResult::done();
}

CliSession::~CliSession() {
  if (embedded_) embedded_->stop();
  if (http_) {
    HttpClient::setShared(previousClient_);
    http_.reset();
  }
  // Replies still queued for the loop belong to no one now.
  if (loopInstalled_) MainLoop::setMain(nullptr);
  SettingsStore::setStandard(nullptr);
  Log::setVerbose(wasVerbose_);
}

void CliSession::print(const Json& object, const std::string& text) {
  if (options_.json) {
    io_.out << dumpJson(object) << "\n";
  } else {
    io_.out << text;
    if (!text.empty() && text.back() != '\n') io_.out << "\n";
  }
  io_.out.flush();
}

std::string CliSession::gatewayUrl() const { return GatewayEndpoint::baseUrl(); }

std::optional<std::string> CliSession::exchange(CommonRequest& model) {
  Waiter waiter;
  auto request = HttpService::grabURL(GatewayEndpoint::url(), model.modelToJson(), &waiter, 1);
  loop_.runUntil([&] { return waiter.done; });
  if (!waiter.done) {
    request->setDelegate(nullptr);
    request->cancel();
    return std::string("interrupted");
  }
  if (waiter.failure) return waiter.failure;
  Log::debug("rp==" + waiter.body);
  model.jsonToModel(waiter.body);
  return std::nullopt;
}

CliResult CliSession::refusal(const CommonRequest& model, std::string_view what, std::string_view hint) const {
  std::string code = model.rpresult.value_or("");
  std::string message;
  if (code.empty()) {
    message = "the gateway's answer to " + std::string(what) + " has no result code; is " + gatewayUrl() +
              " a Dialbridge gateway? (--verbose shows the answer)";
  } else {
    std::string desc = model.rpdesc.value_or("");
    message = "the gateway refused to " + std::string(what) + ": result " + TextTable::printable(code) + " (" +
              (desc.empty() ? meaningOf(code) : TextTable::printable(desc)) + ")";
  }
  if (code == CommonRequest::kResultNotInProgress) {
    message += "\nIs the conference running? 'dialbridge-cli list' shows the running ones.";
  } else if (code == CommonRequest::kResultFailure) {
    message += "\nThe gateway does not know that account or code; check its spelling.";
  }
  if (!hint.empty()) message += "\n" + std::string(hint);
  return CliResult::refused(message);
}

CliResult CliSession::unreachable(std::string_view what, const std::string& reason) const {
  return CliResult::unreachable("could not " + std::string(what) + ": no answer from the gateway at " + gatewayUrl() +
                                " (" + reason +
                                ").\nCheck the address (--gateway URL) and the network, or try --embedded.");
}

CliResult CliSession::call(CommonRequest& model, std::string_view what, std::string_view hint) {
  if (auto failure = exchange(model)) return unreachable(what, *failure);
  if (!model.succeeded()) return refusal(model, what, hint);
  return CliResult::done();
}

}  // namespace dialbridge::cli
