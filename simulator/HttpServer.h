#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dialbridge::sim {

// A small HTTP/1.1 server that no client can hold up: one thread reads every connection's
// request under a deadline for the whole request (not per byte), a fixed pool of workers
// runs the handler and writes the reply under a deadline, open connections are capped,
// and stop() returns within a second whatever the clients do. One request per connection.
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
  struct Job {
    int fd;
    Request request;
  };

  void readLoop();
  void workLoop();
  // Parses what a connection has received; true when its request is complete or answered.
  bool advance(Connection& c);
  void finish(int fd, const Response& response);
  static std::string status(int code);

  Handler handler_;
  Limits limits_;
  int listenFd_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<std::chrono::steady_clock::time_point> stopAt_{};
  std::atomic<std::size_t> working_{0};  // requests handed to the workers, not yet answered
  std::thread reader_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
};

}  // namespace dialbridge::sim
