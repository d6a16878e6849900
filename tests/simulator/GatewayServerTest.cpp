/*
 * Drives a GatewayServer end to end: well-formed requests go through an httplib client, and
 * misbehaving ones go over a bare socket held by RawClient. The server is checked on the command
 * endpoint, the static pages, the probe, its error replies, its body and header size limits, slow
 * and idle clients, its connection cap, stopping and restarting, and many concurrent requests
 * while another thread changes the conference state. Each test starts its own server on a free
 * port.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Json.h"
#include "simulator/GatewayCrypto.h"
#include "simulator/GatewayServer.h"
#include "simulator/ShanghaiTime.h"

namespace dialbridge::sim {
namespace {

// Options whose log sink discards every line, so the server prints nothing during tests.
GatewayServer::Options quiet() {
  GatewayServer::Options o;
  o.service.log = [](const std::string&) {};
  return o;
}

// Builds a realtime-info query for one conference. The signature is computed over the same sender,
// command, timestamp and serialId that are sent, so the server's check can match them. The
// timestamp is the current wall clock rendered by ShanghaiTime::compact. The body is JSON even
// though callers post it as form-urlencoded.
std::string stateRequest(const std::string& conferenceId, const std::string& serialId) {
  const std::string command = "Command_TORVAN_QueryConfRealtimeInfo";
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string timestamp = ShanghaiTime::compact(now);
  return Json{{"sender", "TORVAN_MOBILEAPP"},
              {"command", command},
              {"conferenceId", conferenceId},
              {"timestamp", timestamp},
              {"serialId", serialId},
              {"verifyData", GatewayCrypto::signature("TORVAN_MOBILEAPP", command, timestamp, serialId)}}
      .dump();
}

TEST(GatewayServerTest, ServesTheEndpointPagesAndProbe) {
  GatewayServer server(quiet());
  // Port 0 asks for any free port, and start returns the port it bound; a second start while
  // running returns 0.
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(server.start(0), 0);  // already running
  httplib::Client client("127.0.0.1", port);

  auto reply = client.Post("/confmobilegw/mobile.do", stateRequest("80001", "S1"), "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json;charset=UTF-8");
  EXPECT_EQ(parseJson(reply->body)->value("result", ""), "000");

  for (const char* page : {"/confmobilegw/ios/help.htm", "/confmobilegw/ios/private.html"}) {
    auto got = client.Get(page);
    ASSERT_TRUE(got) << page;
    EXPECT_EQ(got->status, 200) << page;
    EXPECT_NE(got->body.find("<html"), std::string::npos) << page;
  }
  auto probeStatus = [](const httplib::Result& r) { return r ? r->status : -1; };
  EXPECT_EQ(probeStatus(client.Get("/probe")), 204);
  EXPECT_EQ(probeStatus(client.Post("/probe", "", "text/plain")), 204);
  EXPECT_EQ(probeStatus(client.Head("/probe")), 204);
  EXPECT_EQ(client.Get("/confmobilegw/mobile.do")->status, 405);
  EXPECT_EQ(client.Get("/elsewhere")->status, 404);
  // 2 << 20 is 2 MiB, twice the 1 MiB that FormEncodedBodiesUpToOneMiB shows being accepted, so
  // the reply is 413.
  auto big = client.Post("/confmobilegw/mobile.do", std::string(2 << 20, ' '), "application/json");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);

  server.stop();
  // Once stopped, the connection fails, so the Result is empty rather than carrying a status.
  EXPECT_FALSE(client.Get("/probe"));
  EXPECT_GT(server.start(port), 0);  // restarts on the same port
}

// A raw connection to the server, for clients that misbehave.
class RawClient {
 public:
  // The connect result is stored instead of asserted so tests can check it later. The 10 s receive
  // timeout bounds readToClose, so a server that never closes cannot hang the test.
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval wait{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL keeps a write to a socket the server already closed from raising SIGPIPE. The
  // result is dropped because these clients may be cut off at any time.
  void send(const std::string& text) { (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Everything the server sends until it closes (or 10 s pass).
  std::string readToClose() {
    std::string got;
    char buffer[4096];
    // Ends on 0 (the peer closed) or -1 (the timeout or an error), returning whatever arrived
    // before that.
    for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, static_cast<size_t>(n));
    return got;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Clients that trickle a request a byte at a time, or connect and send nothing, hold no
// worker: others are answered meanwhile, and each is dropped when its whole-request time
// is up however steadily it trickles.
TEST(GatewayServerTest, TricklingAndIdleClientsHoldNothing) {
  GatewayServer::Options options = quiet();
  // Only 4 workers serve 70 open connections. The well-formed request can still be answered only
  // if connections waiting for input do not occupy a worker.
  options.threads = 4;
  options.readSeconds = 1;
  GatewayServer server(options);
  const int port = server.start(0);
  ASSERT_GT(port, 0);

  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 70; ++i) slow.push_back(std::make_unique<RawClient>(port));
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    // Has no blank line after the header, so it never completes. Its 48 bytes at 100 ms each take
    // about 4.8 s, well past the 1 s readSeconds, so the 408 comes from a whole-request limit and
    // not from an idle gap.
    const std::string request = "POST /confmobilegw/mobile.do HTTP/1.1\r\nHost: x\r\n";
    for (size_t i = 0; i < request.size() && trickling; ++i) {
      // Even-indexed clients get one byte per round; the 35 odd-indexed ones never send anything.
      for (size_t k = 0; k < slow.size(); k += 2) slow[k]->send(request.substr(i, 1));  // the others stay idle
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  httplib::Client client("127.0.0.1", port);
  auto reply = client.Post("/confmobilegw/mobile.do", stateRequest("80001", "S1"), "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(parseJson(reply->body)->value("result", ""), "000");

  for (auto& c : slow) {
    ASSERT_TRUE(c->connected());
    // rfind with position 0 returns 0 only when the reply starts with the 408 status line.
    EXPECT_EQ(c->readToClose().rfind("HTTP/1.1 408", 0), 0u);
  }
  // Stops the trickle thread early if every client was dropped before all the bytes were sent.
  trickling = false;
  trickle.join();
}

TEST(GatewayServerTest, ConnectionsPastTheCapAreTurnedAway) {
  GatewayServer::Options options = quiet();
  // Eight idle connections fill the cap, so the ninth receives a 503 and is closed.
  options.maxConnections = 8;
  GatewayServer server(options);
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 8; ++i) idle.push_back(std::make_unique<RawClient>(port));
  // Timing-based: gives the server time to accept the eight connections before the ninth arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the server take them in
  RawClient late(port);
  EXPECT_EQ(late.readToClose().rfind("HTTP/1.1 503", 0), 0u);
  // Destroying the clients closes their sockets, which frees the slots so the probe afterwards
  // gets its 204.
  idle.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(client.Get("/probe")->status, 204);
}

// Stopping drops the clients still sending; it does not wait for them.
TEST(GatewayServerTest, StopsWhileClientsTrickle) {
  GatewayServer::Options options = quiet();
  // A 60 s limit rules out read timeouts as the reason for the closes. Each of the 64 clients
  // sends one byte of an incomplete request, and stop must close them all without writing any
  // reply.
  options.readSeconds = 60;
  GatewayServer server(options);
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawClient>(port));
    slow.back()->send("P");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  server.stop();
  for (auto& c : slow) EXPECT_EQ(c->readToClose(), "");
}

// The client's own headers, a body over the library's usual 8 KiB form limit and up to 1 MiB.
TEST(GatewayServerTest, FormEncodedBodiesUpToOneMiB) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  httplib::Headers headers = {{"Connection", "Keep-Alive"}};
  std::string request = stateRequest("80001", "S1");
  // Inserting after the opening brace adds a padding member of about 900000 bytes, with a trailing
  // comma so the JSON stays valid. That puts the body far above 8 KiB but under 1 MiB (1048576
  // bytes).
  request.insert(1, "\"padding\":\"" + std::string(900000, 'p') + "\",");
  auto reply = client.Post("/confmobilegw/mobile.do", headers, request, "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(parseJson(reply->body)->value("result", ""), "000");
}

// What goes over the wire, whole: one request per connection, then the server closes.
TEST(GatewayServerTest, RepliesOnTheWire) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  const std::string state = stateRequest("80001", "S1");
  // A single chunk: its size in hex, the data, then the zero-size chunk that ends the body.
  const std::string chunked = "POST /confmobilegw/mobile.do HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                              (std::ostringstream() << std::hex << state.size()).str() + "\r\n" + state +
                              "\r\n0\r\n\r\n";
  struct Case {
    const char* name;
    std::string request;
    std::string reply;  // the whole reply, or its start when `whole` is false
    bool whole;
  } cases[] = {
      {"not found", "GET /elsewhere?x=1 HTTP/1.1\r\nHost: x\r\n\r\nGET /probe HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Type: text/plain;charset=UTF-8\r\n"
       "Content-Length: 11\r\n\r\nNot found.\n",
       true},
      {"wrong method", "GET /confmobilegw/mobile.do HTTP/1.0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed\r\nConnection: close\r\nContent-Type: text/plain;charset=UTF-8\r\n"
       "Allow: POST\r\nContent-Length: 32\r\n\r\nPOST a command to this address.\n",
       true},
      {"head", "HEAD /confmobilegw/ios/help.htm HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html;charset=UTF-8\r\nContent-Length: 0\r\n\r\n",
       true},
      {"probe", "POST /probe HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
       "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", true},
      {"chunked body", chunked, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/json", false},
      {"declared body over the cap, waiting for leave",
       "POST /confmobilegw/mobile.do HTTP/1.1\r\nHost: x\r\nContent-Length: 1048577\r\nExpect: 100-continue\r\n\r\n",
       "HTTP/1.1 413 ", false},
      {"chunked body over the cap",
       "POST /confmobilegw/mobile.do HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n100001\r\n" +
           std::string(0x100001, ' ') + "\r\n0\r\n\r\n",
       "HTTP/1.1 413 ", false},
      {"head over 16 KiB", "GET / HTTP/1.1\r\nHost: x\r\nX: " + std::string(40000, 'a') + "\r\n\r\n", "HTTP/1.1 4",
       false},
      {"malformed length", "POST /probe HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\n", "HTTP/1.1 400 ", false},
  };
  // "not found" pipelines a second request, yet the expected reply holds only the 404, so the
  // server must close after the first request. The Content-Length values 11 and 32 match "Not
  // found.\n" and the 405 text. 1048577 and 0x100001 are each one byte over 1 MiB, and the
  // declared body is never sent, so the 413 cannot wait for it. The 40000-byte header accepts any
  // 4xx status.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(port);
    client.send(c.request);
    const std::string got = client.readToClose();
    // Whole cases compare every byte; the others compare only the prefix, because their bodies or
    // status texts are not fixed.
    if (c.whole) {
      EXPECT_EQ(got, c.reply);
    } else {
      EXPECT_EQ(got.substr(0, c.reply.size()), c.reply);
    }
  }
}

// Sixteen clients each send 25 requests while the changer thread repeatedly toggles mute, calls a
// number in, reads the state and kicks that number. Every reply must still be "000" with a
// non-empty onlineUserInfo.
TEST(GatewayServerTest, ManyClientsAtOnceWhileTheStateChanges) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  ASSERT_GT(port, 0);
  std::atomic<int> failures{0};
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    bool on = false;
    while (!stop) {
      on = !on;
      server.service().mute("80001", on);
      server.service().callMembers("80001", "13912345678");
      ConferenceState s;
      // Reads a copy of the state to find the userId that callMembers gave the phone number, which
      // kickMember needs.
      server.service().state("80001", s);
      for (const auto& m : s.online)
        if (m.telephone == "13912345678") server.service().kickMember("80001", m.userId);
    }
  });
  std::vector<std::thread> clients;
  for (int c = 0; c < 16; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      for (int i = 0; i < 25; ++i) {
        auto reply = client.Post("/confmobilegw/mobile.do", stateRequest("80001", "C" + std::to_string(c)),
                                 "application/x-www-form-urlencoded");
        // A transport failure and unparsable JSON both count as failures.
        auto json = reply ? parseJson(reply->body) : std::nullopt;
        if (!json || json->value("result", "") != "000" || (*json)["onlineUserInfo"].empty()) ++failures;
      }
    });
  }
  for (auto& t : clients) t.join();
  // The changer is stopped only after every client has finished, so the state keeps changing for
  // the whole run.
  stop = true;
  changer.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace dialbridge::sim
