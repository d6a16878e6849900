#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct MHD_Daemon;

namespace dialbridge::sim {

// An HTTP/1.1 server on libmicrohttpd that no client can hold up: a pool of threads reads
// every connection without blocking and runs the handler once a request is whole; each
// request has one deadline for all of it (not per byte, HTTP 408 when it passes), a reply
// one deadline to be taken, open connections are capped (HTTP 503 past the cap), and stop()
// returns within a second whatever the clients do. One request per connection.
//
// Use: construct with a handler, listen(host, port), stop() (or destroy).
class HttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;                            // without the query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };
  struct Response {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  using Handler = std::function<void(const Request&, Response&)>;

  struct Limits {
    std::size_t maxBody = 1 << 20;
    std::size_t maxHead = 16 << 10;  // request line and headers
    double readSeconds = 5;          // to receive the whole request
    double writeSeconds = 5;         // to send the whole reply
    std::size_t maxConnections = 512;
    int workers = 8;
  };

  HttpServer(Handler handler, Limits limits);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds host:port (0 picks a free port), starts serving and returns the bound port, or 0
  // when it cannot bind or is already running.
  int listen(const std::string& host, int port);
  // Stops accepting, drops connections still being read, lets handlers in progress finish
  // and abandons replies not sent within a second.
  void stop();

 private:
  struct Connection;
  struct Exchange;
  class Callbacks;

  void watch();
  // Shuts a connection the watchdog gives up on; 408 first when its request is not whole.
  static void cut(Connection& c, bool tellTimeout);

  Handler handler_;
  Limits limits_;
  MHD_Daemon* daemon_ = nullptr;
  int listenFd_ = -1;
  bool stopping_ = false;       // guarded by mutex_
  std::set<Connection*> open_;  // guarded by mutex_
  std::size_t admitted_ = 0;    // open and within the cap; guarded by mutex_
  std::mutex mutex_;
  std::condition_variable changed_;  // stopping, and then each connection closed
  std::thread watchdog_;
};

}  // namespace dialbridge::sim
