#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "ConferenceService.h"

namespace dialbridge::sim {

class GatewayCrypto;
class GatewayDispatcher;
class HttpServer;

// The simulated conference gateway over HTTP, embeddable in any process:
//   POST /confmobilegw/mobile.do        the nineteen commands (GatewayDispatcher)
//   GET  /confmobilegw/ios/help.htm     help page
//   GET  /confmobilegw/ios/private.html privacy page
//   any  /probe                         204, for connectivity probes
// A pool of threads reads the requests under a deadline and answers them (HttpServer, on
// libmicrohttpd); the state lives in one ConferenceService.
class GatewayServer {
 public:
  struct Options {
    ServiceOptions service;
    // The PEM RSA private key; empty for "private_key.pem" in the resources.
    std::filesystem::path privateKeyFile;
    // Threads reading and answering requests, each polling many connections (at most twice
    // the processor cores are started).
    int threads = 64;
    // Open connections at most; more are answered 503 at once.
    std::size_t maxConnections = 512;
    // Seconds a client has to send its whole request, and to take the whole reply.
    double readSeconds = 5;
    double writeSeconds = 5;
  };

  GatewayServer();
  explicit GatewayServer(Options options);
  ~GatewayServer();  // stops the server
  GatewayServer(const GatewayServer&) = delete;
  GatewayServer& operator=(const GatewayServer&) = delete;

  // Binds host:port (port 0 picks a free one), starts serving on a background thread and
  // returns once requests are answered: the bound port, or 0 when it cannot bind or is
  // already running.
  int start(int port = 0, const std::string& host = "127.0.0.1");
  // Stops serving within a second: connections still sending are dropped, requests being
  // answered finish first.
  void stop();

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  // "http://HOST:PORT" of the running server (the gateway endpoint's base).
  std::string baseUrl() const;

  ConferenceService& service() { return *service_; }

 private:
  Options options_;
  std::unique_ptr<ConferenceService> service_;
  std::unique_ptr<GatewayCrypto> crypto_;
  std::unique_ptr<GatewayDispatcher> dispatcher_;
  std::unique_ptr<HttpServer> server_;
  std::string host_;
  int port_ = 0;
};

}  // namespace dialbridge::sim
