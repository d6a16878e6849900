#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Json.h"
#include "simulator/GatewayCrypto.h"
#include "simulator/GatewayServer.h"
#include "simulator/ShanghaiTime.h"

namespace dialbridge::sim {
namespace {

GatewayServer::Options quiet() {
  GatewayServer::Options o;
  o.service.log = [](const std::string&) {};
  return o;
}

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
  auto big = client.Post("/confmobilegw/mobile.do", std::string(2 << 20, ' '), "application/json");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);

  server.stop();
  EXPECT_FALSE(client.Get("/probe"));
  EXPECT_GT(server.start(port), 0);  // restarts on the same port
}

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
        auto json = reply ? parseJson(reply->body) : std::nullopt;
        if (!json || json->value("result", "") != "000" || (*json)["onlineUserInfo"].empty()) ++failures;
      }
    });
  }
  for (auto& t : clients) t.join();
  stop = true;
  changer.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace dialbridge::sim
