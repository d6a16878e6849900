/*
 * Runs the simulated gateway over HTTP. The constructor builds one ConferenceService, one
 * GatewayCrypto and one GatewayDispatcher from the Options and keeps them for the object's life.
 * start() then builds an HttpServer whose route sends POSTs on the endpoint to the dispatcher,
 * serves the two static pages and answers the probe. A second start() while serving is refused,
 * and stop() frees the HttpServer so start() may be called again. running() and port() read port_,
 * which only a successful start() sets and stop() clears.
 */
#include "GatewayServer.h"

#include <algorithm>
#include <memory>

#include "GatewayCrypto.h"
#include "GatewayDispatcher.h"
#include "HttpServer.h"

namespace dialbridge::sim {

namespace {

constexpr char kEndpoint[] = "/confmobilegw/mobile.do";
// 1 << 20 = 1048576 bytes; HttpServer answers 413 to larger bodies, so the dispatcher never sees
// them.
constexpr size_t kMaxBody = 1 << 20;

constexpr char kHelpPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>使用帮助 / Help</title></head>
<body>
<h1>使用帮助 / Help</h1>
<h2>加入会议 / Joining a conference</h2>
<p>在首页选择会议号码并点击进入：客户端先告知服务您的手机号码，然后拨打接入号码，您将直接进入会议。</p>
<p>Pick a meeting code on the home screen and press enter: the app tells the service your phone number,
then dials the access number and you are put straight into the conference.</p>
<h2>主持会议 / Chairing a conference</h2>
<p>使用主持人密码进入后，可以选择回呼、拨入或会议控制。在会议控制中可以邀请成员、移除成员、
切换发言状态，以及锁定、静音、录音和提示音开关。</p>
<p>With a chairperson code you may have the service call you back, dial in, or open live control:
call members in, remove them, switch who talks, and lock, mute, record or switch the prompt tone.</p>
<h2>预约会议 / Booking</h2>
<p>主持人账号登录后可预约会议；会议须晚于当前时间开始，且持续超过15分钟。</p>
<p>After logging in with a host account you can book a conference; it must start later than now and
last more than 15 minutes.</p>
</body></html>
)";

constexpr char kPrivacyPage[] = R"(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>隐私政策 / Privacy</title></head>
<body>
<h1>隐私政策 / Privacy policy</h1>
<p>本服务仅为接通会议而使用您提供的电话号码、会议号码和联系人信息，不会向第三方提供。</p>
<p>The service uses the telephone numbers, meeting codes and contacts you give it only to connect
your conferences, and passes none of them to third parties.</p>
<p>电话号码验证码仅用于绑定您的手机号码，十分钟后失效。</p>
<p>Verification codes serve only to bind your phone number and expire after ten minutes.</p>
</body></html>
)";

}  // namespace

GatewayServer::GatewayServer() : GatewayServer(Options{}) {}

// Members are set up in declaration order, so service_ and crypto_ exist before dispatcher_ takes
// references to them.
GatewayServer::GatewayServer(Options options)
    : options_(std::move(options)),
      service_(std::make_unique<ConferenceService>(options_.service)),
      crypto_(std::make_unique<GatewayCrypto>(options_.privateKeyFile)),
      dispatcher_(std::make_unique<GatewayDispatcher>(*service_, *crypto_)) {}

GatewayServer::~GatewayServer() { stop(); }

std::string GatewayServer::baseUrl() const {
  const bool v6 = host_.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

int GatewayServer::start(int port, const std::string& host) {
  // Returns 0 rather than the current port, the same as a failed bind.
  if (server_) return 0;
  // The route keeps only this pointer; dispatcher_ outlives server_, because the destructor stops
  // the server first.
  GatewayDispatcher* dispatcher = dispatcher_.get();
  auto route = [dispatcher](const HttpServer::Request& req, HttpServer::Response& res) {
    // HttpServer sends no body for HEAD, so HEAD is served by the GET branches.
    const bool get = req.method == "GET" || req.method == "HEAD";
    // The endpoint is matched for every method, so a GET here gets 405 with an Allow header rather
    // than 404.
    if (req.path == kEndpoint) {
      if (req.method == "POST") {
        res.contentType = "application/json;charset=UTF-8";
        res.body = dispatcher->handle(req.body);
      } else {
        res.status = 405;
        res.headers.emplace_back("Allow", "POST");
        res.contentType = "text/plain;charset=UTF-8";
        res.body = "POST a command to this address.\n";
      }
    } else if (get && req.path == "/confmobilegw/ios/help.htm") {
      res.contentType = "text/html;charset=UTF-8";
      res.body = kHelpPage;
    } else if (get && req.path == "/confmobilegw/ios/private.html") {
      res.contentType = "text/html;charset=UTF-8";
      res.body = kPrivacyPage;
    } else if (req.path == "/probe") {
      res.status = 204;
    } else {
      res.status = 404;
      res.contentType = "text/plain;charset=UTF-8";
      res.body = "Not found.\n";
    }
  };
  HttpServer::Limits limits;
  limits.maxBody = kMaxBody;
  limits.readSeconds = options_.readSeconds;
  limits.writeSeconds = options_.writeSeconds;
  limits.maxConnections = options_.maxConnections;
  // At least one worker; HttpServer also caps the count at twice the processor cores.
  limits.workers = std::max(1, options_.threads);
  auto server = std::make_unique<HttpServer>(route, limits);
  const int bound = server->listen(host, port);
  // On failure server_ stays empty, so running() stays false and a later start() may try again.
  if (bound <= 0) return 0;
  server_ = std::move(server);
  // host_ and port_ change only after a successful bind, so baseUrl() never names an address that
  // failed.
  host_ = host;
  port_ = bound;
  return bound;
}

void GatewayServer::stop() {
  if (!server_) return;
  server_->stop();
  server_.reset();
  // Clearing port_ makes running() false; host_ is kept.
  port_ = 0;
}

}  // namespace dialbridge::sim
