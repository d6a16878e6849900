#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace dialbridge::test {

// A scripted HttpClient for screen tests. It installs itself as HttpClient::shared() for its
// lifetime, records every exchange started through it (url, headers, body, timeout, tag via
// the exchange) and sends nothing: the test answers an exchange with respond() or fail(),
// which deliver at once, as the main loop would.
//
//   test::FakeHttpClient http;
//   controller.press("enter");
//   EXPECT_EQ(http.last().tag(), 1000);
//   EXPECT_THAT(http.last().request().body, HasSubstr("Command_TORVAN_OneKeyEnterConf"));
//   http.respondToLast(R"({"result":"000"})");
class FakeHttpClient : public HttpClient {
 public:
  FakeHttpClient();
  ~FakeHttpClient() override;
  FakeHttpClient(const FakeHttpClient&) = delete;
  FakeHttpClient& operator=(const FakeHttpClient&) = delete;

  void start(const std::shared_ptr<HttpExchange>& exchange) override;

  // Every exchange started, oldest first (answered and cancelled ones included).
  std::size_t count() const { return exchanges_.size(); }
  HttpExchange& at(std::size_t index) const { return *exchanges_.at(index); }
  HttpExchange& last() const { return *exchanges_.back(); }
  const std::vector<std::shared_ptr<HttpExchange>>& exchanges() const { return exchanges_; }
  // The request bodies, oldest first.
  std::vector<std::string> bodies() const;
  // Exchanges not yet answered, failed or cancelled.
  std::size_t pendingCount() const;
  // A header of a recorded request, or nothing.
  static std::optional<std::string> header(const HttpExchange& exchange, const std::string& name);

  // Answers with a complete reply (ignored when the exchange is already done).
  void respond(std::size_t index, const std::string& body, int status = 200, const std::string& charset = "");
  void respondToLast(const std::string& body, int status = 200, const std::string& charset = "");
  // Fails the exchange as a timeout or refused connection would.
  void fail(std::size_t index, const std::string& reason = "timed out");
  void failLast(const std::string& reason = "timed out");

  // Optional automatic answers: for each started exchange the responder returns a reply
  // (posted to the main loop) or nothing (the exchange waits for the test).
  using Responder = std::function<std::optional<HttpResponse>(const HttpExchange&)>;
  void setResponder(Responder responder) { responder_ = std::move(responder); }

  // Forgets the recorded exchanges.
  void clear() { exchanges_.clear(); }

 private:
  std::vector<std::shared_ptr<HttpExchange>> exchanges_;
  Responder responder_;
};

}  // namespace dialbridge::test
