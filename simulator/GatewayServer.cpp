#include "GatewayServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>

#include "GatewayCrypto.h"
#include "GatewayDispatcher.h"

namespace dialbridge::sim {

namespace {

constexpr char kEndpoint[] = "/confmobilegw/mobile.do";
constexpr size_t kMaxBody = 1 << 20;
constexpr int kListenBacklog = 512;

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
  if (server_) return 0;
  auto server = std::make_unique<httplib::Server>();
  const size_t threads = static_cast<size_t>(std::max(1, options_.threads));
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_payload_max_length(kMaxBody);
  server->set_keep_alive_timeout(2);

  GatewayDispatcher* dispatcher = dispatcher_.get();
  server->Post(kEndpoint, [dispatcher](const httplib::Request& req, httplib::Response& res) {
    res.set_content(dispatcher->handle(req.body), "application/json;charset=UTF-8");
  });
  server->Get(kEndpoint, [](const httplib::Request&, httplib::Response& res) {
    res.status = 405;
    res.set_header("Allow", "POST");
    res.set_content("POST a command to this address.\n", "text/plain;charset=UTF-8");
  });
  server->Get("/confmobilegw/ios/help.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kHelpPage, "text/html;charset=UTF-8");
  });
  server->Get("/confmobilegw/ios/private.html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kPrivacyPage, "text/html;charset=UTF-8");
  });
  auto probe = [](const httplib::Request&, httplib::Response& res) { res.status = 204; };
  server->Get("/probe", probe);
  server->Post("/probe", probe);
  server->Put("/probe", probe);
  server->Patch("/probe", probe);
  server->Delete("/probe", probe);
  server->Options("/probe", probe);

  // The library listens with a backlog of 5, too short for many clients connecting at once;
  // the socket is caught here so that its backlog can be raised once it listens.
  auto listening = std::make_shared<int>(-1);
  server->set_socket_options([listening](socket_t sock) {
    httplib::default_socket_options(sock);
    *listening = static_cast<int>(sock);
  });

  int bound = 0;
  if (port == 0) {
    bound = server->bind_to_any_port(host);
  } else if (server->bind_to_port(host, port)) {
    bound = port;
  }
  if (bound <= 0) return 0;
  if (*listening >= 0) ::listen(*listening, kListenBacklog);

  httplib::Server* raw = server.get();
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_ = std::move(server);
  host_ = host;
  port_ = bound;
  return bound;
}

void GatewayServer::stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

}  // namespace dialbridge::sim
