#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "simulator/GatewayServer.h"

namespace dialbridge::cli::test {

// What one in-process run of dialbridge-cli gave.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;

  Json json() const {
    auto parsed = parseJson(out);
    return parsed ? *parsed : Json();
  }
};

// The terminal a run sees: its environment, standard input, what the password prompt
// answers, and whether standard output is a full disk (every write fails with ENOSPC).
struct Terminal {
  std::map<std::string, std::string> environment;
  std::string input;
  std::optional<std::string> prompt;
  bool fullDisk = false;
};

// runCli with the arguments (without the program name) on that terminal.
Outcome runIn(const Terminal& terminal, const std::vector<std::string>& args);

// The stand-in gateway on a loopback port, with demo data, members that stay put unless
// told otherwise and callees that arrive at once; plus a fresh app home.
class GatewayFixture {
 public:
  // demoAhead: the demo data made as if the machine's clock were that far ahead (the
  // gateway's clock is the machine's after that).
  explicit GatewayFixture(double demoAhead = 0);
  ~GatewayFixture();
  GatewayFixture(const GatewayFixture&) = delete;
  GatewayFixture& operator=(const GatewayFixture&) = delete;

  sim::ConferenceService& service() { return server_.service(); }
  // Moves the gateway's clock ahead of the machine's (from any thread).
  void skewClock(double seconds) { *skew_ = *skew_ + seconds; }
  std::string url() const { return server_.baseUrl(); }
  const std::filesystem::path& home() const { return home_; }

  // The member ids of a conference's present (or departed) members, in the gateway's order.
  std::vector<std::string> present(const std::string& code);
  std::vector<std::string> departed(const std::string& code);
  // The first present member who is not a chairperson.
  sim::MemberRecord participant(const std::string& code);

 private:
  std::shared_ptr<std::atomic<double>> skew_ = std::make_shared<std::atomic<double>>(0.0);
  sim::GatewayServer server_;
  std::filesystem::path home_;
};

// A free loopback port nothing listens on.
int closedPort();

}  // namespace dialbridge::cli::test
