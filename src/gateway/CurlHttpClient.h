#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/LoopStopHandlers.h"

namespace dialbridge {

// HttpClient on libcurl's multi interface: every transfer runs on one worker thread owned
// by the client, started with the first transfer; outcomes are posted to the main loop.
// libcurl itself is loaded by the first transfer; where it cannot be, every exchange fails
// with the reason.
// Destroying the client, or a change of the main loop, stops and joins the worker and drops
// the transfers still running (their outcome is never delivered); the next transfer starts
// a new worker. Main-loop thread only.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void start(const std::shared_ptr<HttpExchange>& exchange) override;

  // Replies larger than this fail the exchange instead of filling memory.
  static constexpr std::size_t kMaxResponseBytes = 64u << 20;

 private:
  struct Transfer;
  struct State;  // shared with the worker and with the exchanges' cancel handlers
  static void run(State& state);
  void startWorker();
  void stopWorker();

  std::shared_ptr<State> state_;
  std::thread worker_;
  LoopStopHandlers::Id stopHandler_ = 0;
};

}  // namespace dialbridge
