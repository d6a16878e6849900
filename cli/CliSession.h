#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CliArguments.h"
#include "CliIo.h"
#include "CliResult.h"
#include "platform/Json.h"
#include "platform/PosixMainLoop.h"

namespace dialbridge {
class CommonRequest;
class CurlHttpClient;
class HttpClient;
namespace sim {
class GatewayServer;
}
}  // namespace dialbridge

namespace dialbridge::cli {

// One run of the client core for the command line: the app home and its settings (seeded
// as the app seeds them, so both share the device identifier and the bound phone), a
// PosixMainLoop as the main loop, the libcurl transport, and the gateway — the address
// given, the default one, or the stand-in gateway started in this process (--embedded).
// Construct, check error(), run commands, destroy: the process-wide pieces it installed are
// removed again.
class CliSession {
 public:
  CliSession(const GlobalOptions& options, CliIo& io);
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  // Whether the session could be set up: done, or why not (an unusable home is a usage
  // error, an embedded gateway that cannot start makes the gateway unreachable).
  const CliResult& setup() const { return setup_; }

  PosixMainLoop& loop() { return loop_; }
  CliIo& io() { return io_; }
  bool json() const { return options_.json; }
  // The gateway's base address in use.
  std::string gatewayUrl() const;
  // The stand-in gateway when --embedded, else nullptr.
  sim::GatewayServer* embedded() { return embedded_.get(); }

  // Prints one result: the JSON object on one line with --json, else the text.
  void print(const Json& object, const std::string& text);

  // Sends the model's request text and runs the loop until the reply, which is parsed into
  // the model. Nothing when a reply came, else the transport's reason.
  std::optional<std::string> exchange(CommonRequest& model);

  // The result for a reply whose result is not "000": the code, its meaning and a hint.
  CliResult refusal(const CommonRequest& model, std::string_view what, std::string_view hint = {}) const;
  // The result for no reply at all.
  CliResult unreachable(std::string_view what, const std::string& reason) const;
  // exchange(), then done, refusal or unreachable.
  CliResult call(CommonRequest& model, std::string_view what, std::string_view hint = {});

  // Runs `write` holding the home's lock, with the settings and accounts read again under
  // it: the app holds that lock while it runs and rewrites those files from what it read
  // at its start, so a write beside it would be lost. Done, or (nothing written) the
  // result that says why, for `what` ("remember the account").
  CliResult writeToHome(std::string_view what, const std::function<void()>& write);

 private:
  // How long a write waits for the home's lock: another command line lets go in moments,
  // the app not until it quits.
  static constexpr int kLockPatienceMs = 2000;
  // (Re)reads the settings and accounts of the home.
  void readHome();

  GlobalOptions options_;
  CliIo& io_;
  CliResult setup_;
  bool wasVerbose_ = false;
  bool loopInstalled_ = false;
  HttpClient* previousClient_ = nullptr;
  PosixMainLoop loop_;
  std::unique_ptr<CurlHttpClient> http_;
  std::unique_ptr<sim::GatewayServer> embedded_;
};

}  // namespace dialbridge::cli
