/*
 * Exercises the HTTP transport against a real loopback server and against the fake client.
 * HttpService::grabURL builds a request and hands it to the shared HttpClient, here the
 * CurlHttpClient the fixture installs. The outcome reaches a HttpServiceDelegate through the main
 * loop, which tests drive with wait() on TempHome's loop. LoopbackServer records each request with
 * its headers and client port, and replies with the status, body, content type and delay the test
 * sets. Cases cover exact headers, error statuses, charset decoding, a reply parser run off the
 * main loop, connection non-reuse, loop changes, timeouts, cancellation and cleared delegates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "gateway/CurlHttpClient.h"
#include "gateway/GatewayEndpoint.h"
#include "gateway/HttpService.h"
#include "support/FakeHttpClient.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

using ::testing::ElementsAre;

// Records what the delegate was told.
struct RecordingDelegate : HttpServiceDelegate {
  // Counts and last values let a test tell one callback from several and check, by tag, which
  // request was answered.
  int finished = 0;
  int failed = 0;
  long lastTag = -1;
  std::string lastText;
  int lastStatus = 0;
  // Copies the tag, decoded text and status at callback time.
  void requestFinished(HttpServiceRequest& request) override {
    ++finished;
    lastTag = request.tag();
    lastText = request.responseString();
    lastStatus = request.responseStatusCode();
  }
  // A failure carries no text or status, so only the tag is updated; lastText keeps whatever an
  // earlier success left.
  void requestFailed(HttpServiceRequest& request) override {
    ++failed;
    lastTag = request.tag();
  }
  // Either callback ends a wait.
  bool done() const { return finished + failed > 0; }
};

// A loopback server that records every request it receives.
class LoopbackServer {
 public:
  // remotePort is the client's source port, which tells connections apart.
  struct Seen {
    std::string method, path, body;
    httplib::Headers headers;
    int remotePort = 0;
  };

  LoopbackServer() {
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return, which lets the join complete.
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy taken under the lock, because the handler appends from the server thread.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // What the next replies say.
  std::atomic<int> status{200};
  std::string contentType = "application/json";
  std::string replyBody = R"({"result":"000"})";
  std::atomic<int> delayMs{0};

 private:
  // The request is recorded before the delay, so a test can see that it arrived while the reply is
  // still held back.
  void handle(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.body, req.headers, req.remote_port});
    }
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    res.status = status;
    res.set_content(replyBody, contentType.c_str());
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

// A loopback port nobody listens on: bound, then released.
int unusedPort() {
  // Binding to port 0 lets the OS choose a port. The port is read back and the socket closed, so a
  // connection to it is refused unless something else takes it in between.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class TransportTest : public ::testing::Test {
 protected:
  // Every grabURL in these tests reaches this curl client through the shared slot.
  void SetUp() override { HttpClient::setShared(curl_.get()); }
  void TearDown() override {
    // The shared slot is emptied first so that no new request can reach the client while it is
    // being destroyed.
    HttpClient::setShared(nullptr);
    curl_.reset();  // stop the worker before the loop goes away
  }
  // Runs the home loop until done returns true or the limit passes. It returns false on timeout,
  // so tests can assert on it.
  bool wait(const std::function<bool()>& done, double seconds = 10.0) { return home_.loop().runUntil(done, seconds); }

  // Members are destroyed in reverse order: the delegate, then the client, then the server, and
  // last the home with its loop.
  test::TempHome home_;
  LoopbackServer server_;
  std::unique_ptr<CurlHttpClient> curl_ = std::make_unique<CurlHttpClient>();
  RecordingDelegate delegate_;
};

// grabURL posts the text unmodified: the ampersand, equals sign and space stay raw despite the
// form content type, and Content-Length equals text.size().
TEST_F(TransportTest, PostsTheRawTextWithExactlyTheTwoHeaders) {
  // The endpoint appends its own path to this base, as the path check below shows.
  GatewayEndpoint::setBaseUrl(server_.base() + "/");
  std::string text = R"({"sender":"TORVAN_MOBILEAPP","topic":"a&b=c d"})" + std::string(2000, 'x');
  auto request = HttpService::grabURL(GatewayEndpoint::url(), text, &delegate_, 1000);
  ASSERT_TRUE(wait([&] { return delegate_.done(); }));

  EXPECT_EQ(delegate_.finished, 1);
  EXPECT_EQ(delegate_.lastTag, 1000);
  EXPECT_EQ(delegate_.lastText, R"({"result":"000"})");
  EXPECT_EQ(delegate_.lastStatus, 200);
  auto seen = server_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/confmobilegw/mobile.do");
  EXPECT_EQ(seen[0].body, text);
  std::set<std::string> names;
  for (const auto& [name, value] : seen[0].headers) names.insert(name);
  // httplib adds the peer's address fields to what arrived.
  names.erase("REMOTE_ADDR");
  names.erase("REMOTE_PORT");
  names.erase("LOCAL_ADDR");
  names.erase("LOCAL_PORT");
  // Exactly these four headers may remain, so any extra header the client adds fails this check.
  EXPECT_THAT(names, ElementsAre("Connection", "Content-Length", "Content-Type", "Host"));
  EXPECT_EQ(seen[0].headers.find("Connection")->second, "Keep-Alive");
  EXPECT_EQ(seen[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].headers.find("Content-Length")->second, std::to_string(text.size()));
}

// A non-2xx status still counts as finished, with the body passed on as text; tag 0 is used when
// none is given.
TEST_F(TransportTest, EmptyBodyAndErrorStatusStillFinish) {
  server_.status = 502;
  server_.replyBody = "<html>bad gateway</html>";
  server_.contentType = "text/html";
  HttpService::grabURL(server_.base() + "/x", "", &delegate_);
  ASSERT_TRUE(wait([&] { return delegate_.done(); }));
  EXPECT_EQ(delegate_.finished, 1);
  EXPECT_EQ(delegate_.lastTag, 0);
  EXPECT_EQ(delegate_.lastStatus, 502);
  EXPECT_EQ(delegate_.lastText, "<html>bad gateway</html>");
  auto seen = server_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "");
  EXPECT_EQ(seen[0].headers.find("Content-Length")->second, "0");
  EXPECT_EQ(seen[0].headers.find("Connection")->second, "Keep-Alive");
}

// The Content-Type charset, quoted or not, chooses the decoding to UTF-8. With no charset the
// bytes pass through as UTF-8, and an unknown name also leaves them unchanged.
TEST_F(TransportTest, DecodesTheNamedCharset) {
  struct Case {
    std::string contentType, bytes, text;
  } cases[] = {
      {"application/json;charset=GBK", "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},  // 中文
      {"text/plain; charset=\"ISO-8859-1\"", "caf\xe9", "caf\xc3\xa9"},
      {"application/json", "\xe4\xb8\xad", "\xe4\xb8\xad"},  // UTF-8 when none is named
      {"application/json; charset=no-such-charset", "abc", "abc"},
  };
  for (const auto& c : cases) {
    // A fresh delegate for each case keeps the previous case's counts from ending the wait early.
    RecordingDelegate delegate;
    server_.contentType = c.contentType;
    server_.replyBody = c.bytes;
    HttpService::grabURL(server_.base() + "/x", "{}", &delegate, 7);
    ASSERT_TRUE(wait([&] { return delegate.done(); }));
    EXPECT_EQ(delegate.lastText, c.text) << c.contentType;
  }
}

// A request's reply parser reads the decoded text on the client's thread, so a large reply
// does not hold up the main loop; one that throws leaves the delegate the text to read.
TEST_F(TransportTest, ReplyParserReadsTheDecodedTextOffTheMainLoop) {
  server_.contentType = "application/json;charset=GBK";
  server_.replyBody = "\xd6\xd0\xce\xc4";  // 中文
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> parsedOnMain{true};
  // The parser receives the already decoded UTF-8 text, and the request keeps its result as
  // prepared().
  auto request = HttpService::grabURL(server_.base() + "/x", "{}", &delegate_, 8, [&](std::string_view text) {
    parsedOnMain = std::this_thread::get_id() == mainThread;
    return std::any(std::string(text) + "!");
  });
  ASSERT_TRUE(wait([&] { return delegate_.done(); }));
  EXPECT_EQ(delegate_.finished, 1);
  EXPECT_FALSE(parsedOnMain);
  // The type is checked before the value cast, so a wrong type fails the assertion instead of
  // throwing.
  ASSERT_NE(std::any_cast<std::string>(&request->prepared()), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(request->prepared()), "\xe4\xb8\xad\xe6\x96\x87!");

  RecordingDelegate fallback;
  auto throwing = HttpService::grabURL(server_.base() + "/x", "{}", &fallback, 9,
                                       [](std::string_view) -> std::any { throw std::runtime_error("bad reply"); });
  ASSERT_TRUE(wait([&] { return fallback.done(); }));
  EXPECT_EQ(fallback.finished, 1);
  EXPECT_FALSE(throwing->prepared().has_value());
  EXPECT_EQ(fallback.lastText, "\xe4\xb8\xad\xe6\x96\x87");
}

// Three sequential requests arrive from three different client ports, so each one opened a new
// connection even though the header says Keep-Alive.
TEST_F(TransportTest, NeverReusesAConnection) {
  for (int i = 0; i < 3; ++i) {
    RecordingDelegate delegate;
    HttpService::grabURL(server_.base() + "/x", "{}", &delegate, i);
    ASSERT_TRUE(wait([&] { return delegate.done(); }));
  }
  std::set<int> ports;
  for (const auto& s : server_.seen()) ports.insert(s.remotePort);
  EXPECT_EQ(ports.size(), 3u);
}

// A reply still on its way when the main loop changes (a test's home or the command line
// ending) goes to no loop; the next request starts the transport again on the new one.
TEST_F(TransportTest, ALoopChangeStopsTheWorkerFirst) {
  // The delay holds the first reply on the server so the loop can be swapped while it is still in
  // flight.
  server_.delayMs = 300;
  RecordingDelegate before;
  HttpService::grabURL(server_.base() + "/x", "{}", &before, 1);
  // Polls in real time for up to about two seconds until the server has logged the request; no
  // loop runs here.
  for (int i = 0; i < 2000 && server_.seen().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(server_.seen().size(), 1u);
  {
    VirtualLoop next;
    MainLoop::setMain(&next);
    // The one-second wait on the new loop must time out, because the reply that was in flight is
    // never delivered.
    EXPECT_FALSE(next.runUntil([&] { return before.done(); }, 1.0));
    server_.delayMs = 0;
    RecordingDelegate after;
    // This request starts the transport again, bound to the new loop, and its reply arrives there.
    HttpService::grabURL(server_.base() + "/x", "{}", &after, 2);
    EXPECT_TRUE(next.runUntil([&] { return after.done(); }));
    EXPECT_EQ(after.finished, 1);
    // The home loop is restored before next is destroyed at the end of the block.
    MainLoop::setMain(&home_.loop());
  }
  // Running whatever is pending on the original loop shows the old reply was not queued there
  // either.
  home_.loop().runPending();
  EXPECT_FALSE(before.done());
}

TEST_F(TransportTest, TimeoutAndRefusedConnectionFail) {
  server_.delayMs = 1500;
  auto request = std::make_shared<HttpServiceRequest>(HttpService::makeRequest(server_.base() + "/x", "{}", 0.3), 1004,
                                                      &delegate_);
  auto started = std::chrono::steady_clock::now();
  // The request is started on the client directly, so its own 0.3-second timeout applies against a
  // 1.5-second server delay; the failure must come well before the server answers.
  curl_->start(request);
  ASSERT_TRUE(wait([&] { return delegate_.done(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1400));
  EXPECT_EQ(delegate_.failed, 1);
  EXPECT_EQ(delegate_.lastTag, 1004);
  EXPECT_EQ(request->failureReason(), "timed out");

  // A port nobody listens on (bound, then released).
  int closedPort = unusedPort();
  RecordingDelegate refused;
  // grabURL5S is the five-second variant; a refused connection must end in requestFailed.
  HttpService::grabURL5S("http://127.0.0.1:" + std::to_string(closedPort) + "/x", "", &refused, 1004);
  ASSERT_TRUE(wait([&] { return refused.done(); }));
  EXPECT_EQ(refused.failed, 1);
}

TEST_F(TransportTest, CancelAndDetachedDelegate) {
  server_.delayMs = 300;
  // Cancelled with the delegate set: one requestFailed, soon after, never from cancel().
  auto a = HttpService::grabURL(server_.base() + "/x", "{}", &delegate_, 1);
  a->cancel();
  EXPECT_EQ(delegate_.failed, 0);
  // The cancellation failure is posted to the loop, so it shows up only after runPending.
  home_.loop().runPending();
  EXPECT_EQ(delegate_.failed, 1);
  EXPECT_EQ(a->failureReason(), "cancelled");

  // Delegate cleared, then cancelled (the live screen leaving): nothing at all.
  RecordingDelegate leaving;
  auto b = HttpService::grabURL(server_.base() + "/x", "{}", &leaving, 2);
  // With the delegate cleared before cancel, neither callback fires for this request.
  b->setDelegate(nullptr);
  b->cancel();
  // Delegate cleared, the reply still arrives: dropped silently.
  RecordingDelegate dropped;
  auto c = HttpService::grabURL(server_.base() + "/x", "{}", &dropped, 3);
  c->setDelegate(nullptr);
  // isDone turns true once the exchange completes even without a delegate, and the reply text can
  // still be read from the request.
  ASSERT_TRUE(wait([&] { return c->isDone(); }));
  home_.loop().runPending();
  EXPECT_EQ(leaving.finished + leaving.failed, 0);
  EXPECT_EQ(dropped.finished + dropped.failed, 0);
  EXPECT_EQ(c->responseString(), R"({"result":"000"})");
  // Only request a reached the fixture's delegate, and only once.
  EXPECT_EQ(delegate_.finished + delegate_.failed, 1);
}

// FakeHttpClient catches grabURL calls and keeps each exchange pending until the test answers it.
// Answers given with respond and failLast reach the delegate before those calls return.
TEST(FakeHttpClientTest, RecordsRequestsAndAnswersThem) {
  test::TempHome home;
  test::FakeHttpClient http;
  RecordingDelegate delegate;
  HttpService::grabURL("http://gw/a", "one", &delegate);
  HttpService::grabURL("http://gw/b", "two", &delegate, 1001);
  auto probe = HttpService::grabURL5S("http://probe/", "", &delegate, 1004);
  ASSERT_EQ(http.count(), 3u);
  EXPECT_THAT(http.bodies(), ElementsAre("one", "two", ""));
  EXPECT_EQ(http.at(0).tag(), 0);
  // Plain grabURL uses 20 seconds; grabURL5S sets 5 seconds and turns off the persistent
  // connection.
  EXPECT_EQ(http.at(0).request().timeoutSeconds, 20.0);
  EXPECT_EQ(http.at(1).tag(), 1001);
  EXPECT_EQ(http.at(1).request().url, "http://gw/b");
  EXPECT_EQ(http.last().request().timeoutSeconds, 5.0);
  EXPECT_FALSE(http.last().request().persistentConnection);
  // The lowercase lookup finds the header, so header() matches names without regard to case.
  EXPECT_EQ(test::FakeHttpClient::header(http.at(0), "content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(test::FakeHttpClient::header(http.at(0), "Connection"), "Keep-Alive");
  EXPECT_EQ(http.pendingCount(), 3u);

  // This answers exchange 1, the one tagged 1001, and decodes the gbk bytes as a real reply would
  // be decoded.
  http.respond(1, "\xd6\xd0", 200, "gbk");
  EXPECT_EQ(delegate.finished, 1);
  EXPECT_EQ(delegate.lastTag, 1001);
  EXPECT_EQ(delegate.lastText, "\xe4\xb8\xad");
  // failLast fails the most recent exchange, the grabURL5S probe tagged 1004.
  http.failLast();
  EXPECT_EQ(delegate.failed, 1);
  EXPECT_EQ(delegate.lastTag, 1004);
  http.respond(1, "again");  // an answered exchange stays answered
  EXPECT_EQ(delegate.finished, 1);
  // Two of the three exchanges are answered, leaving only the first pending.
  EXPECT_EQ(http.pendingCount(), 1u);

  // A responder answers new exchanges automatically, but its answer goes through the loop, so the
  // delegate sees it only after runPending.
  http.setResponder([](const HttpExchange& e) -> std::optional<HttpResponse> {
    return HttpResponse{200, "echo:" + e.request().body, ""};
  });
  HttpService::grabURL("http://gw/c", "three", &delegate, 5);
  EXPECT_EQ(delegate.finished, 1);
  home.loop().runPending();
  EXPECT_EQ(delegate.finished, 2);
  EXPECT_EQ(delegate.lastText, "echo:three");
}

}  // namespace
}  // namespace dialbridge
