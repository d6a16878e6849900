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
class HttpServiceDelegate;
class HttpServiceRequest;
namespace sim {
class GatewayServer;
}
}  // namespace dialbridge

namespace dialbridge::cli {

// One run of the client core for the command line: the app home and its settings (seeded
// as the app seeds them, so both share the device identifier and the bound phone), a
// PosixMainLoop as the main loop, the libcurl transport, and the gateway — the address
// given (--gateway, else DIALBRIDGE_GATEWAY, else the one saved with 'config set gateway'),
// the default one, or the stand-in gateway started in this process (--embedded).
// Construct, check setup(), run commands, destroy: the process-wide pieces it installed are
// removed again. Only a session that may create the home (createHome) makes a missing one.
class CliSession {
 public:
  // The setting 'config set gateway' keeps in the home's settings.
  static constexpr char kGatewaySetting[] = "cliGateway";

  CliSession(const GlobalOptions& options, CliIo& io, bool createHome);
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

  // Prints one result: the JSON object on one line with --json, else the text. False when
  // standard output could not take it (outputFailure() says why).
  bool print(const Json& object, const std::string& text);
  // Writes text to standard output and flushes it; false as print().
  bool write(const std::string& text);
  // Why the last write to standard output failed; empty when none did.
  const std::string& outputFailure() const { return outputFailure_; }
  // The result for a failed write to standard output.
  CliResult outputLost() const;
  // Where the gateway address came from: "--gateway", "DIALBRIDGE_GATEWAY", "config",
  // "--embedded" or "default".
  const std::string& gatewaySource() const { return gatewaySource_; }

  // Posts a command text to the gateway with the session's timeout (--timeout).
  std::shared_ptr<HttpServiceRequest> send(const std::string& body, HttpServiceDelegate* delegate, long tag);

  // Sends the model's request text and runs the loop until the reply, which is parsed into
  // the model. Nothing when a reply came, else the transport's reason.
  std::optional<std::string> exchange(CommonRequest& model);

  // The exit status for a reply's result code other than "000".
  static int statusOfResult(const std::string& code);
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
  // Chooses the app home (creating it when allowed); false with setup_ set when none.
  bool useHome(bool createHome);
  // Chooses the gateway address; false with setup_ set when it is no address.
  bool chooseGateway();

  GlobalOptions options_;
  CliIo& io_;
  CliResult setup_;
  std::string outputFailure_;
  std::string gatewaySource_;
  bool wasVerbose_ = false;
  bool loopInstalled_ = false;
  HttpClient* previousClient_ = nullptr;
  PosixMainLoop loop_;
  std::unique_ptr<CurlHttpClient> http_;
  std::unique_ptr<sim::GatewayServer> embedded_;
};

}  // namespace dialbridge::cli
