// The simulated gateway under clients that misbehave: how long a normal request waits while
// others trickle, idle or post costly 1 MiB bodies, and how long stop() takes meanwhile.
// Targets: a normal request within a second (the client's short timeout is 5 s), a 1 MiB
// request answered or refused within 100 ms, stop within a second; and the state poll of a
// conference of 3,000 or 10,000 members (with a quarter as many who left) within the app's
// 5-second poll, well under a second.
// Usage: build/bench/simulator/gateway_server_bench
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Json.h"
#include "simulator/GatewayCrypto.h"
#include "simulator/GatewayServer.h"
#include "simulator/ShanghaiTime.h"

namespace dialbridge::sim {
namespace {

using Clock = std::chrono::steady_clock;

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  timeval wait{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  return fd;
}

// Posts body the way the client does and waits for the whole reply; seconds taken.
double post(int port, const std::string& body, std::string* reply = nullptr) {
  const auto start = Clock::now();
  const int fd = connectTo(port);
  const std::string request =
      "POST /confmobilegw/mobile.do HTTP/1.1\r\nHost: x\r\nConnection: Keep-Alive\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  char buffer[65536];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
    if (reply) reply->append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

GatewayServer::Options quiet() {
  GatewayServer::Options o;
  o.service.log = [](const std::string&) {};
  return o;
}

// Clients holding connections: half trickle one header byte every 100 ms, half stay idle.
class Holders {
 public:
  Holders(int port, int trickling, int idle) {
    for (int i = 0; i < trickling + idle; ++i) fds_.push_back(connectTo(port));
    thread_ = std::thread([this, trickling] {
      while (!done_) {
        for (int i = 0; i < trickling; ++i) (void)::send(fds_[i], "P", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~Holders() {
    done_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

void BM_RequestWhileOthersHoldConnections(benchmark::State& state) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  Holders holders(port, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto _ : state) state.SetIterationTime(post(port, "{}"));
}
BENCHMARK(BM_RequestWhileOthersHoldConnections)
    ->Args({64, 0})
    ->Args({0, 500})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_StopWhileClientsTrickle(benchmark::State& state) {
  for (auto _ : state) {
    GatewayServer server(quiet());
    const int port = server.start(0);
    Holders holders(port, 64, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    server.stop();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_StopWhileClientsTrickle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

std::string oneMiB(int shape) {
  std::string text;
  switch (shape) {
    case 0:  // many keys
      text = "{";
      for (int i = 0; text.size() < (1 << 20) - 16; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
      return text + "}";
    case 1:  // nested
      return std::string(1 << 19, '[') + std::string(1 << 19, ']');
    default:  // one long string
      return "{\"command\":\"" + std::string((1 << 20) - 32, 'x') + "\"}";
  }
}

void BM_OneMiBRequest(benchmark::State& state) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  const std::string body = oneMiB(static_cast<int>(state.range(0)));
  for (auto _ : state) state.SetIterationTime(post(port, body));
}
BENCHMARK(BM_OneMiBRequest)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RequestWhile64CostlyRequests(benchmark::State& state) {
  GatewayServer server(quiet());
  const int port = server.start(0);
  const std::string body = oneMiB(0);
  for (auto _ : state) {
    std::vector<std::thread> costly;
    for (int i = 0; i < 64; ++i) costly.emplace_back([&] { post(port, body); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.SetIterationTime(post(port, "{}"));
    for (auto& t : costly) t.join();
  }
}
BENCHMARK(BM_RequestWhile64CostlyRequests)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

std::string stateRequest(const std::string& conferenceId) {
  const std::string command = "Command_TORVAN_QueryConfRealtimeInfo";
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string timestamp = ShanghaiTime::compact(now);
  return Json{{"sender", "TORVAN_MOBILEAPP"},
              {"command", command},
              {"conferenceId", conferenceId},
              {"timestamp", timestamp},
              {"serialId", "S1"},
              {"verifyData", GatewayCrypto::signature("TORVAN_MOBILEAPP", command, timestamp, "S1")}}
      .dump();
}

// One poll of a large conference's state, as the app's live control makes it every 5 s.
void BM_LargeConferenceStatePoll(benchmark::State& state) {
  GatewayServer::Options options = quiet();
  options.service.largeConference = {"90001", static_cast<int>(state.range(0)), 50};
  GatewayServer server(options);
  const int port = server.start(0);
  std::string reply;
  for (auto _ : state) {
    reply.clear();
    state.SetIterationTime(post(port, stateRequest("90001"), &reply));
  }
  if (reply.find("\"result\":\"000\"") == std::string::npos) state.SkipWithError("the state was not answered");
  state.counters["bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_LargeConferenceStatePoll)->Arg(3000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dialbridge::sim

BENCHMARK_MAIN();
