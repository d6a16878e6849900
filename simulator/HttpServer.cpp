#include "HttpServer.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string_view>

namespace dialbridge::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 512;
constexpr auto kLinger = std::chrono::seconds(1);  // reading what follows a refusal
constexpr auto kStopGrace = std::chrono::milliseconds(900);

Clock::duration seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

int millisUntil(Clock::time_point t, Clock::time_point now) {
  if (t <= now) return 0;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count()) + 1;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A best-effort write of a short text that must not block the reading thread.
void sendNow(int fd, std::string_view text) { (void)::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL); }

}  // namespace

struct HttpServer::Connection {
  int fd;
  Clock::time_point deadline;
  std::string data;
  std::size_t headEnd = 0;  // where the body starts, once the head has arrived
  std::size_t contentLength = 0;
  bool lingering = false;  // answered; reads and drops the rest until the peer closes
  Request request;
};

HttpServer::HttpServer(Handler handler, Limits limits) : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() { stop(); }

std::string HttpServer::status(int code) {
  switch (code) {
    case 200:
      return "200 OK";
    case 204:
      return "204 No Content";
    case 400:
      return "400 Bad Request";
    case 404:
      return "404 Not Found";
    case 405:
      return "405 Method Not Allowed";
    case 408:
      return "408 Request Timeout";
    case 411:
      return "411 Length Required";
    case 413:
      return "413 Payload Too Large";
    case 431:
      return "431 Request Header Fields Too Large";
    case 500:
      return "500 Internal Server Error";
    case 503:
      return "503 Service Unavailable";
    default:
      return std::to_string(code) + " Status";
  }
}

int HttpServer::listen(const std::string& host, int port) {
  if (listenFd_ >= 0) return 0;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return 0;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kListenBacklog) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return 0;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                    : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    ::close(fd);
    return 0;
  }
  listenFd_ = fd;
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  stopping_ = false;
  reader_ = std::thread([this] { readLoop(); });
  for (int i = 0; i < std::max(1, limits_.workers); ++i) workers_.emplace_back([this] { workLoop(); });
  return boundPort;
}

void HttpServer::stop() {
  if (listenFd_ < 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    stopAt_ = Clock::now();
  }
  ready_.notify_all();
  if (::write(wakeWrite_, "x", 1) < 0) {
    // the reader also wakes within a second by itself
  }
  reader_.join();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  for (const Job& job : jobs_) ::close(job.fd);
  jobs_.clear();
  ::close(listenFd_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
  listenFd_ = wakeRead_ = wakeWrite_ = -1;
}

void HttpServer::readLoop() {
  std::vector<std::unique_ptr<Connection>> open;
  std::vector<pollfd> fds;
  while (!stopping_) {
    fds.clear();
    fds.push_back({wakeRead_, POLLIN, 0});
    fds.push_back({listenFd_, POLLIN, 0});
    Clock::time_point now = Clock::now();
    int timeout = 1000;
    for (const auto& c : open) {
      fds.push_back({c->fd, POLLIN, 0});
      timeout = std::min(timeout, millisUntil(c->deadline, now));
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (stopping_) break;
    if (fds[0].revents) {
      char drain[64];
      while (::read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }

    now = Clock::now();
    std::size_t slot = 2;
    for (auto it = open.begin(); it != open.end(); ++slot) {
      Connection& c = **it;
      bool done = false;
      if (fds[slot].revents) {
        char buffer[16384];
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
          if (!c.lingering) {
            c.data.append(buffer, static_cast<std::size_t>(got));
            done = advance(c);
          }
        } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          ::close(c.fd);
          done = true;
        }
      }
      if (!done && now >= c.deadline) {
        if (!c.lingering)
          sendNow(c.fd, "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::close(c.fd);
        done = true;
      }
      it = done ? open.erase(it) : it + 1;
    }

    if (fds[1].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        if (open.size() + working_ >= limits_.maxConnections) {
          sendNow(fd, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
          ::close(fd);
          continue;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->deadline = now + seconds(limits_.readSeconds);
        open.push_back(std::move(c));
      }
    }
  }
  for (const auto& c : open) ::close(c->fd);
}

bool HttpServer::advance(Connection& c) {
  // A refusal is answered at once; the connection then lingers to read what the client
  // is still sending, so that the answer is not lost to a reset.
  auto refuse = [&](int code) {
    sendNow(c.fd, "HTTP/1.1 " + status(code) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    ::shutdown(c.fd, SHUT_WR);
    c.lingering = true;
    c.data.clear();
    c.deadline = std::min(c.deadline, Clock::now() + kLinger);
    return false;
  };

  if (c.headEnd == 0) {
    const std::size_t end = c.data.find("\r\n\r\n");
    if (end == std::string::npos) return c.data.size() > limits_.maxHead ? refuse(431) : false;
    if (end + 4 > limits_.maxHead) return refuse(431);
    c.headEnd = end + 4;
    const std::string_view head(c.data.data(), end);
    const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 <= sp1 || line.substr(sp2 + 1).rfind("HTTP/1.", 0) != 0) {
      return refuse(400);
    }
    c.request.method = std::string(line.substr(0, sp1));
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    c.request.path = std::string(target.substr(0, target.find('?')));
    std::size_t at = lineEnd;
    while (at < head.size()) {
      at += 2;
      const std::size_t next = std::min(head.find("\r\n", at), head.size());
      const std::string_view field = head.substr(at, next - at);
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos) return refuse(400);
      c.request.headers[lower(trim(field.substr(0, colon)))] = std::string(trim(field.substr(colon + 1)));
      at = next;
    }
    if (c.request.headers.count("transfer-encoding")) return refuse(411);
    if (auto length = c.request.headers.find("content-length"); length != c.request.headers.end()) {
      const std::string& digits = length->second;
      if (digits.empty() || digits.size() > 12 ||
          !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return refuse(400);
      }
      c.contentLength = std::stoull(digits);
    }
    if (c.contentLength > limits_.maxBody) return refuse(413);
    if (lower(c.request.headers["expect"]) == "100-continue" && c.data.size() - c.headEnd < c.contentLength)
      sendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
  }
  if (c.data.size() - c.headEnd < c.contentLength) return false;

  c.request.body = c.data.substr(c.headEnd, c.contentLength);
  ++working_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{c.fd, std::move(c.request)});
  }
  ready_.notify_one();
  return true;
}

void HttpServer::workLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;  // stop() closes what is still queued
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Response response;
    try {
      handler_(job.request, response);
    } catch (...) {
      response = Response{};
      response.status = 500;
    }
    if (job.request.method == "HEAD") response.body.clear();
    finish(job.fd, response);
    --working_;
  }
}

void HttpServer::finish(int fd, const Response& response) {
  std::string text = "HTTP/1.1 " + status(response.status) + "\r\n";
  if (!response.contentType.empty()) text += "Content-Type: " + response.contentType + "\r\n";
  for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
  text += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  text += response.body;

  const Clock::time_point deadline = Clock::now() + seconds(limits_.writeSeconds);
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    Clock::time_point now = Clock::now(), until = deadline;
    if (stopping_) until = std::min(until, stopAt_.load() + kStopGrace);
    if (now >= until) break;
    pollfd writable{fd, POLLOUT, 0};
    ::poll(&writable, 1, std::min(100, millisUntil(until, now)));
  }
  ::close(fd);
}

}  // namespace dialbridge::sim
