#include "HttpServer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace dialbridge::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 512;
constexpr auto kStopGrace = std::chrono::milliseconds(900);  // for replies already being sent
constexpr std::size_t kMaxHead = 16 << 10;
// Connections come and go without waking the watchdog (that would cost a wake-up per
// request); it looks at least this often, so a deadline is kept to within this.
constexpr auto kWatchPeriod = std::chrono::milliseconds(200);

Clock::duration seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of a Content-Length header the library has accepted, saturating.
std::size_t declaredLength(std::string_view digits) {
  std::size_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') continue;
    if (value > (SIZE_MAX - 9) / 10) return SIZE_MAX;
    value = value * 10 + static_cast<std::size_t>(ch - '0');
  }
  return value;
}

// A best-effort write of a short text that must not block the calling thread.
void sendNow(int fd, std::string_view text) { (void)::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL); }

}  // namespace

// One TCP connection, from the library's "started" to its "closed" notice. The socket stays
// open (and fd valid) until after "closed", which takes the server's mutex, so the watchdog
// may use fd while it holds that mutex.
struct HttpServer::Connection {
  int fd = -1;
  Clock::time_point deadline;
  bool refused = false;   // past the cap: answered 503 and shut
  bool answered = false;  // the request is whole; the deadline is now the reply's
  bool cut = false;       // shut by the watchdog or by stop()
};

// One request as it arrives.
struct HttpServer::Exchange {
  Request request;
  bool tooLarge = false;
};

// The library's C callbacks, with access to the server's insides.
class HttpServer::Callbacks {
 public:
  static void notifyConnection(void* cls, MHD_Connection* connection, void** socketContext,
                               MHD_ConnectionNotificationCode code) {
    auto& server = *static_cast<HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto c = std::make_unique<Connection>();
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      c->fd = info ? info->connect_fd : -1;
      c->deadline = Clock::now() + seconds(server.limits_.readSeconds);
      std::lock_guard lock(server.mutex_);
      if (server.stopping_ || server.admitted_ >= server.limits_.maxConnections) {
        if (!server.stopping_)
          sendNow(c->fd, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::shutdown(c->fd, SHUT_RDWR);
        c->refused = c->cut = true;
      } else {
        ++server.admitted_;
      }
      *socketContext = c.get();
      server.open_.insert(c.release());
    } else if (auto* c = static_cast<Connection*>(*socketContext)) {
      std::lock_guard lock(server.mutex_);
      server.open_.erase(c);
      if (!c->refused) --server.admitted_;
      delete c;
      *socketContext = nullptr;
      if (server.stopping_) server.changed_.notify_all();  // stop() waits for the last
    }
  }

  static MHD_Result collectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<Request*>(cls)->headers[lower(key)] = value ? value : "";
    return MHD_YES;
  }

  static MHD_Result access(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                           const char* uploadData, size_t* uploadSize, void** requestContext) {
    auto& server = *static_cast<HttpServer*>(cls);
    auto* exchange = static_cast<Exchange*>(*requestContext);
    if (!exchange) {
      exchange = new Exchange;
      *requestContext = exchange;
      exchange->request.method = method;
      exchange->request.path = url;
      MHD_get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &exchange->request);
      // A declared body over the cap is refused at once when the client waits for leave to
      // send it; otherwise it is read and dropped first, since a reply to a client still
      // sending would be lost to the reset when the connection closes.
      const auto& headers = exchange->request.headers;
      if (auto length = headers.find("content-length");
          length != headers.end() && declaredLength(length->second) > server.limits_.maxBody) {
        exchange->tooLarge = true;
        if (auto expect = headers.find("expect"); expect != headers.end() && lower(expect->second) == "100-continue")
          return reply(connection, exchange->request, refusal(413));
      }
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      if (!exchange->tooLarge && exchange->request.body.size() + *uploadSize <= server.limits_.maxBody) {
        exchange->request.body.append(uploadData, *uploadSize);
      } else {
        exchange->tooLarge = true;  // a chunked body past the cap
        exchange->request.body.clear();
      }
      *uploadSize = 0;
      return MHD_YES;
    }

    // The request is whole: from now on the connection has the reply's deadline.
    if (auto* c = socketOf(connection)) {
      std::lock_guard lock(server.mutex_);
      if (c->cut) return MHD_NO;
      c->answered = true;
      c->deadline = Clock::now() + seconds(server.limits_.writeSeconds);
    }
    if (exchange->tooLarge) return reply(connection, exchange->request, refusal(413));
    Response response;
    try {
      server.handler_(exchange->request, response);
    } catch (...) {
      response = refusal(500);
    }
    return reply(connection, exchange->request, response);
  }

  static void completed(void*, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*requestContext);
    *requestContext = nullptr;
  }

 private:
  static Connection* socketOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Connection*>(info->socket_context) : nullptr;
  }

  static Response refusal(int status) {
    Response response;
    response.status = status;
    return response;
  }

  static MHD_Result reply(MHD_Connection* connection, const Request& request, const Response& response) {
    const bool head = request.method == "HEAD";
    MHD_Response* r = MHD_create_response_from_buffer(head ? 0 : response.body.size(),
                                                      const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    if (!response.contentType.empty()) MHD_add_response_header(r, "Content-Type", response.contentType.c_str());
    for (const auto& [name, value] : response.headers) MHD_add_response_header(r, name.c_str(), value.c_str());
    MHD_add_response_header(r, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), r);
    MHD_destroy_response(r);
    return queued;
  }
};

HttpServer::HttpServer(Handler handler, Limits limits) : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::listen(const std::string& host, int port) {
  if (daemon_) return 0;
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

  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  // Each thread polls many connections and a handler waits on nothing but the processor, so
  // threads past twice the cores only wake together on every new connection and contend.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = std::min(static_cast<unsigned>(std::max(1, limits_.workers)), 2 * cores);
  // The library's own cap is split between its threads and closes silently; it only backs
  // ours (answered 503), so it leaves each thread room.
  const unsigned libraryCap = static_cast<unsigned>(limits_.maxConnections * 2) + threads * 8;
  // Its idle timeout only backs the watchdog's deadlines.
  const unsigned idleSeconds =
      static_cast<unsigned>(std::ceil(std::max(limits_.readSeconds, limits_.writeSeconds))) + 1;
  daemon_ = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_TURBO | MHD_USE_ITC | MHD_USE_SUPPRESS_DATE_NO_CLOCK, 0,
      nullptr, nullptr, &Callbacks::access, this, MHD_OPTION_LISTEN_SOCKET, fd, MHD_OPTION_THREAD_POOL_SIZE, threads,
      MHD_OPTION_CONNECTION_LIMIT, libraryCap, MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(kMaxHead * 2), MHD_OPTION_NOTIFY_CONNECTION,
      &Callbacks::notifyConnection, this, MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::completed, this, MHD_OPTION_END);
  if (!daemon_) {
    ::close(fd);
    return 0;
  }
  listenFd_ = fd;
  watchdog_ = std::thread([this] { watch(); });
  return boundPort;
}

void HttpServer::cut(Connection& c, bool tellTimeout) {
  if (tellTimeout) sendNow(c.fd, "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  ::shutdown(c.fd, SHUT_RDWR);  // the library sees the end and closes the connection
  c.cut = true;
}

void HttpServer::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = now + kWatchPeriod;
    for (Connection* c : open_) {
      if (c->cut) continue;
      if (c->deadline <= now) {
        cut(*c, !c->answered);
      } else {
        next = std::min(next, c->deadline);
      }
    }
    changed_.wait_until(lock, next);
  }
}

void HttpServer::stop() {
  if (!daemon_) return;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  watchdog_.join();
  // No new connections; the listening socket is ours to close.
  const MHD_socket quiesced = MHD_quiesce_daemon(daemon_);
  if (quiesced != MHD_INVALID_SOCKET) ::close(quiesced);
  listenFd_ = -1;
  {
    // Clients still sending are dropped at once; replies being made or sent get a moment.
    std::unique_lock lock(mutex_);
    for (Connection* c : open_)
      if (!c->cut && !c->answered) cut(*c, false);
    changed_.wait_for(lock, kStopGrace, [this] {
      return std::none_of(open_.begin(), open_.end(), [](const Connection* c) { return !c->cut; });
    });
  }
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

}  // namespace dialbridge::sim
