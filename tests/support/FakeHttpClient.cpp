/*
 * Fakes the shared HttpClient: constructing it installs it as the shared client, and every
 * exchange started through it is recorded without being sent. An optional responder answers an
 * exchange by posting the reply to the main loop. Otherwise the test answers later with respond or
 * fail, which deliver at once.
 */
#include "support/FakeHttpClient.h"

#include <algorithm>
#include <cctype>

#include "platform/MainLoop.h"

namespace dialbridge::test {

FakeHttpClient::FakeHttpClient() { HttpClient::setShared(this); }

FakeHttpClient::~FakeHttpClient() {
  // Clears the shared client only if it is still this fake, so a client installed later is left
  // alone.
  if (HttpClient::shared() == this) HttpClient::setShared(nullptr);
}

void FakeHttpClient::start(const std::shared_ptr<HttpExchange>& exchange) {
  // The exchange is recorded before the responder runs, so automatically answered exchanges still
  // count.
  exchanges_.push_back(exchange);
  if (!responder_) return;
  if (auto reply = responder_(*exchange)) {
    // Capturing the shared_ptr keeps the exchange alive until the posted task delivers the moved
    // reply.
    MainLoop::main().post([exchange, reply = std::move(*reply)]() mutable { exchange->deliverResponse(reply); });
  }
}

std::vector<std::string> FakeHttpClient::bodies() const {
  std::vector<std::string> out;
  for (const auto& e : exchanges_) out.push_back(e->request().body);
  return out;
}

std::size_t FakeHttpClient::pendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(exchanges_.begin(), exchanges_.end(), [](const auto& e) { return !e->isDone(); }));
}

// Matches header names without regard to case and returns the first match. The four-iterator
// std::equal is false whenever the lengths differ.
std::optional<std::string> FakeHttpClient::header(const HttpExchange& exchange, const std::string& name) {
  auto same = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  };
  for (const auto& [key, value] : exchange.request().headers) {
    if (same(key, name)) return value;
  }
  return std::nullopt;
}

void FakeHttpClient::respond(std::size_t index, const std::string& body, int status, const std::string& charset) {
  HttpResponse response;
  response.status = status;
  response.body = body;
  response.charset = charset;
  // at() throws std::out_of_range for a bad index.
  auto keep = exchanges_.at(index);  // the delegate may clear() the list
  keep->deliverResponse(std::move(response));
}

void FakeHttpClient::respondToLast(const std::string& body, int status, const std::string& charset) {
  // With no exchanges, size() − 1 wraps around to the largest size_t, so at() throws.
  respond(exchanges_.size() - 1, body, status, charset);
}

void FakeHttpClient::fail(std::size_t index, const std::string& reason) {
  auto keep = exchanges_.at(index);
  keep->deliverFailure(reason);
}

void FakeHttpClient::failLast(const std::string& reason) { fail(exchanges_.size() - 1, reason); }

}  // namespace dialbridge::test
