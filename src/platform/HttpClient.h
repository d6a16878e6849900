#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/MainLoop.h"

namespace dialbridge {

// What to send: one request, configured completely before it starts.
struct HttpRequest {
  std::string url;
  std::string method = "POST";
  // Sent exactly as given, in this order; the client adds only Host and Content-Length.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;                   // raw bytes, sent as they are (an empty body is sent empty)
  double timeoutSeconds = 20.0;       // the whole exchange, connecting included
  bool persistentConnection = false;  // false: a fresh connection, closed afterwards
};

// A complete HTTP reply, whatever its status.
struct HttpResponse {
  int status = 0;
  std::string body;     // raw bytes
  std::string charset;  // the Content-Type's charset parameter, lower case; empty when not named
};

class HttpExchange;

// Receives the outcome of an exchange on the main loop.
class HttpExchangeDelegate {
 public:
  virtual ~HttpExchangeDelegate() = default;
  virtual void exchangeFinished(HttpExchange& exchange) = 0;
  virtual void exchangeFailed(HttpExchange& exchange) = 0;
};

// The handle of one exchange. The client keeps it alive until the outcome is delivered, so
// callers need not hold it. Every member is for the main-loop thread only.
//
// Exactly one outcome is delivered: finished (a complete reply arrived, any status) or
// failed (no reply: connection failure, timeout, cancellation). Clearing the delegate
// before then suppresses the callback.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
 public:
  explicit HttpExchange(HttpRequest request, long tag = 0) : request_(std::move(request)), tag_(tag) {}
  virtual ~HttpExchange() = default;
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  const HttpRequest& request() const { return request_; }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }

  HttpExchangeDelegate* exchangeDelegate() const { return exchangeDelegate_; }
  void setExchangeDelegate(HttpExchangeDelegate* delegate) { exchangeDelegate_ = delegate; }

  // True once an outcome was delivered or the exchange was cancelled.
  bool isDone() const { return done_; }
  // The reply, once finished.
  const std::optional<HttpResponse>& response() const { return response_; }
  // Why it failed, once failed ("cancelled", "timed out", the client's message...).
  const std::string& failureReason() const { return failureReason_; }

  // Abandons the exchange. Unless the delegate was cleared first, the failure is
  // delivered soon after on the main loop (never from inside cancel()).
  void cancel() {
    if (done_) return;
    done_ = true;
    failureReason_ = "cancelled";
    if (auto handler = std::exchange(cancelHandler_, nullptr)) handler();
    auto self = shared_from_this();
    MainLoop::main().post([self] { self->didFail(); });
  }

  // For clients, on their own thread, once a complete reply is in and before its delivery is
  // posted: the exchange's work on the reply that need not hold up the main loop (decoding,
  // parsing a large reply). Runs once; deliverResponse runs it when the client did not.
  void prepareResponse(HttpResponse& response) {
    if (prepared_) return;
    prepared_ = true;
    prepare(response);
  }

  // For clients, on the main loop: deliver the outcome. Ignored once the exchange is done.
  void deliverResponse(HttpResponse response) {
    if (done_) return;
    done_ = true;
    cancelHandler_ = nullptr;
    prepareResponse(response);
    response_ = std::move(response);
    didFinish();
  }
  void deliverFailure(std::string reason) {
    if (done_) return;
    done_ = true;
    cancelHandler_ = nullptr;
    failureReason_ = std::move(reason);
    didFail();
  }
  // For clients: what cancel() must do to stop the transfer (called once, main loop).
  void setCancelHandler(std::function<void()> handler) { cancelHandler_ = std::move(handler); }

 protected:
  // The off-main-loop work on a reply (see prepareResponse). It may touch only the response
  // and state that the main loop reads after delivery; the default does nothing.
  virtual void prepare(HttpResponse& /*response*/) {}

  // Called once with the outcome; the default tells the exchange delegate.
  virtual void didFinish() {
    if (exchangeDelegate_) exchangeDelegate_->exchangeFinished(*this);
  }
  virtual void didFail() {
    if (exchangeDelegate_) exchangeDelegate_->exchangeFailed(*this);
  }

 private:
  HttpRequest request_;
  long tag_ = 0;
  HttpExchangeDelegate* exchangeDelegate_ = nullptr;
  bool done_ = false;
  // Written by the client's thread before the delivery is posted, read after on the main loop.
  bool prepared_ = false;
  std::optional<HttpResponse> response_;
  std::string failureReason_;
  std::function<void()> cancelHandler_;
};

// The asynchronous HTTP client: performs exchanges off the main thread and delivers their
// outcome on the main loop.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts the exchange (main-loop thread). The client holds the exchange until it calls
  // deliverResponse or deliverFailure on it from the main loop.
  virtual void start(const std::shared_ptr<HttpExchange>& exchange) = 0;

  // The process-wide client (not owned), or nullptr when none was installed.
  static HttpClient* shared() { return sharedSlot().load(); }
  // Installs the process-wide client (start-up, tests); nullptr removes it.
  static void setShared(HttpClient* client) { sharedSlot().store(client); }

 private:
  static std::atomic<HttpClient*>& sharedSlot() {
    static std::atomic<HttpClient*> slot{nullptr};
    return slot;
  }
};

}  // namespace dialbridge
