// dialbridge-gateway: the simulated conference gateway as a program.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "GatewayServer.h"
#include "platform/Log.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: dialbridge-gateway [--port N] [--listen ADDR] [--private-key FILE] [--seed N] [--quiet-demo]\n"
         "                          [--large-conference CODE:MEMBERS:CHURN] [--verbose]\n"
         "  --port N            port to serve on (default 8080; 0 picks a free one)\n"
         "  --listen ADDR       address to bind (default 127.0.0.1, loopback only)\n"
         "  --private-key FILE  the gateway's RSA private key (default: private_key.pem in the resources)\n"
         "  --seed N            fixed random seed (codes, passwords, members coming and going)\n"
         "  --quiet-demo        members of the demo conference do not come and go on their own\n"
         "  --large-conference CODE:MEMBERS:CHURN\n"
         "                      also run conference CODE with MEMBERS members (up to 20000, and a quarter as\n"
         "                      many who left); every 5 s CHURN of them leave and as many join\n"
         "  --verbose           debug log on stderr\n";
}

// Accepts only a whole base-10 number within [min, max]. Empty text, trailing characters such as
// "80x" or overflow (errno set) fail and leave out untouched.
bool parseInt(const std::string& text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using dialbridge::sim::GatewayServer;

  long port = 8080;
  std::string host = "127.0.0.1";
  GatewayServer::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Returns the following argument and advances i past it, so the loop does not read the value
    // again as an option. A missing value exits with status 2 at once.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // Holds --seed's value before it is narrowed; --port is parsed straight into port.
    long number = 0;
    if (arg == "--port") {
      if (!parseInt(value(), 0, 65535, port)) {
        std::cerr << "--port takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (arg == "--listen") {
      host = value();
    } else if (arg == "--private-key") {
      options.privateKeyFile = value();
    } else if (arg == "--seed") {
      // Seed 0 is refused, and the upper bound 0x7fffffff fits in unsigned, so the cast below
      // never wraps.
      if (!parseInt(value(), 1, 0x7fffffff, number)) {
        std::cerr << "--seed takes a positive number\n";
        return 2;
      }
      options.service.seed = static_cast<unsigned>(number);
    } else if (arg == "--quiet-demo") {
      options.service.churnInterval = 0;
    } else if (arg == "--large-conference") {
      std::string error;
      auto large = dialbridge::sim::LargeConference::parse(value(), error);
      if (!large) {
        std::cerr << "--large-conference: " << error << "\n";
        return 2;
      }
      options.service.largeConference = *large;
    } else if (arg == "--verbose") {
      dialbridge::Log::setVerbose(true);
    } else if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "unknown option " << arg << "\n";
      usage(std::cerr);
      return 2;
    }
  }

  // The serving threads inherit this mask; the main thread takes the signals with sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This must run before the server is constructed and started. If SIGINT or SIGTERM were not
  // blocked, their default action would end the process without server.stop() running.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Static so the capture-less lambda can reach it and it outlives the server. The main thread
  // takes the same lock for its own lines below, so they never interleave with service log lines.
  static std::mutex outputMutex;
  options.service.log = [](const std::string& line) {
    std::lock_guard lock(outputMutex);
    std::cout << line << std::endl;
  };

  GatewayServer server(options);
  // A return of 0 is treated as failure to listen, and the program exits with status 1.
  if (server.start(static_cast<int>(port), host) == 0) {
    std::cerr << "cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  {
    std::lock_guard lock(outputMutex);
    std::cout << "listening on " << server.baseUrl() << std::endl;
  }

  int signal = 0;
  // Blocks until SIGINT or SIGTERM arrives. Which one it was is not used, and the exit status is 0
  // either way.
  sigwait(&stopSignals, &signal);
  server.stop();
  {
    std::lock_guard lock(outputMutex);
    std::cout << "stopped" << std::endl;
  }
  return 0;
}
