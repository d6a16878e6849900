/*
 * Provides the helpers the CLI tests share: a fixture that starts the simulated gateway server on
 * a loopback port with a clock the test can move and a fresh temporary home, runIn that runs
 * runCli inside the test process on string streams, and closedPort. The gateway's clock is the
 * system clock plus an atomic skew whose shared_ptr both the fixture and the server's clock
 * function hold, so skewClock from any thread moves the gateway's time at once. runIn can put
 * standard output on a stream whose every write fails with ENOSPC.
 */
#include "CliTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "Cli.h"

namespace dialbridge::cli::test {

namespace {

// Standard output on a full disk.
class FullDisk : public std::streambuf {
 protected:
  // Returning eof makes the owning ostream set badbit; errno is set to ENOSPC so code that reports
  // errno after the failed write sees "No space left on device".
  int overflow(int) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
};

// The clock lambda copies the shared_ptr, so the skew stays alive for as long as the server holds
// the options.
sim::GatewayServer::Options quietOptions(const std::shared_ptr<std::atomic<double>>& skew) {
  sim::GatewayServer::Options options;
  options.service.clock = [skew] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() + skew->load();
  };
  // A churn interval and call-in delay of 0 give the members that stay put and the callees that
  // arrive at once that the tests rely on; the fixed seed and the discarding log keep runs alike
  // and quiet.
  options.service.churnInterval = 0;
  options.service.callInDelay = 0;
  options.service.seed = 7;
  options.service.log = [](const std::string&) {};
  options.threads = 4;
  return options;
}

}  // namespace

// skew_ is declared before server_ and so is initialised first, which quietOptions needs. It
// starts at demoAhead so the server is built with its clock that far ahead, then drops to 0 so the
// gateway follows the machine's clock from then on.
GatewayFixture::GatewayFixture(double demoAhead)
    : skew_(std::make_shared<std::atomic<double>>(demoAhead)), server_(quietOptions(skew_)) {
  *skew_ = 0;
  // Port 0 lets the system choose a free port; a returned 0 means the server did not start.
  if (server_.start(0) == 0) throw std::runtime_error("the gateway did not start");
  // mkdtemp replaces the XXXXXX in place, so pattern becomes the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "dialbridge-cli-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  home_ = pattern;
}

GatewayFixture::~GatewayFixture() {
  server_.stop();
  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  std::filesystem::remove_all(home_, ec);
}

std::vector<std::string> GatewayFixture::present(const std::string& code) {
  sim::ConferenceState state;
  service().state(code, state);
  std::vector<std::string> ids;
  for (const auto& m : state.online) ids.push_back(m.userId);
  return ids;
}

std::vector<std::string> GatewayFixture::departed(const std::string& code) {
  sim::ConferenceState state;
  service().state(code, state);
  std::vector<std::string> ids;
  for (const auto& m : state.offline) ids.push_back(m.userId);
  return ids;
}

sim::MemberRecord GatewayFixture::participant(const std::string& code) {
  sim::ConferenceState state;
  service().state(code, state);
  for (const auto& m : state.online) {
    // Returns the first online member whose right is not 1, in the gateway's order; throws when
    // there is none.
    if (m.right != 1) return m;
  }
  throw std::runtime_error("no participant in " + code);
}

Outcome runIn(const Terminal& terminal, const std::vector<std::string>& args) {
  std::ostringstream text, err;
  FullDisk full;
  std::ostream fullOut(&full);
  std::istringstream in(terminal.input);
  // Environment lookups see only terminal.environment, never the process's own variables; every
  // password prompt gets the same terminal.prompt answer, whatever its name.
  CliIo io{terminal.fullDisk ? fullOut : text, err, in,
           [&](const std::string& name) -> std::optional<std::string> {
             auto it = terminal.environment.find(name);
             if (it == terminal.environment.end()) return std::nullopt;
             return it->second;
           },
           [&](const std::string&) { return terminal.prompt; }};
  Outcome result;
  result.status = runCli(args, io);
  result.out = text.str();
  result.err = err.str();
  return result;
}

// Binds port 0 so the kernel picks a free port, reads that port back and closes the socket,
// leaving nothing listening there; a connection to it is refused while no other process takes it.
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  int port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace dialbridge::cli::test
