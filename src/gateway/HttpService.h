#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/HttpClient.h"

namespace dialbridge {

class HttpServiceRequest;

// Implemented by the screens that send gateway commands. Both callbacks arrive on the main
// loop; exactly one per request, unless the request's delegate was cleared first.
class HttpServiceDelegate {
 public:
  virtual ~HttpServiceDelegate() = default;
  // A complete HTTP reply arrived, whatever its status code.
  virtual void requestFinished(HttpServiceRequest& request) = 0;
  // No reply: connection failure, timeout, or cancellation while the delegate was set.
  virtual void requestFailed(HttpServiceRequest& request) = 0;
};

// The handle of one gateway exchange. The HTTP client keeps it alive until its callback;
// a screen may keep it to clear the delegate and cancel when it goes away.
class HttpServiceRequest : public HttpExchange {
 public:
  // Reads a reply's text into what the screen will use, off the main loop (see prepared()). It
  // runs on the HTTP client's thread: it may use only the text it is given.
  using ReplyParser = std::function<std::any(std::string_view text)>;

  HttpServiceRequest(HttpRequest request, long tag, HttpServiceDelegate* delegate, ReplyParser parser = nullptr);

  // tag(), cancel() and isDone() come from HttpExchange.

  // The reply body as UTF-8 text (converted from the reply's charset when it names one).
  const std::string& responseString() const { return responseString_; }
  // What the request's reply parser made of the reply text; empty without a parser.
  const std::any& prepared() const { return prepared_; }
  // The reply's HTTP status, 0 before a reply.
  int responseStatusCode() const { return response() ? response()->status : 0; }

  HttpServiceDelegate* delegate() const { return delegate_; }
  // nullptr detaches the delegate: neither callback is delivered then.
  void setDelegate(HttpServiceDelegate* delegate) { delegate_ = delegate; }

 protected:
  void prepare(HttpResponse& response) override;
  void didFinish() override;
  void didFail() override;

 private:
  HttpServiceDelegate* delegate_;
  ReplyParser parser_;
  std::string responseString_;
  std::any prepared_;
};

// The doorway through which every gateway command leaves the client: POST of the command
// text with the headers "Connection: Keep-Alive" and "Content-Type:
// application/x-www-form-urlencoded", the raw text as the body, no connection reuse.
class HttpService {
 public:
  static constexpr double kTimeout = 20.0;
  static constexpr double kShortTimeout = 5.0;

  // 20-second request without a tag (tag 0).
  static void grabURL(const std::string& url, const std::string& body, HttpServiceDelegate* delegate);
  // 20-second request with a tag.
  static std::shared_ptr<HttpServiceRequest> grabURL(const std::string& url, const std::string& body,
                                                     HttpServiceDelegate* delegate, long tag);
  // 20-second request with a tag whose reply text `parser` reads off the main loop.
  static std::shared_ptr<HttpServiceRequest> grabURL(const std::string& url, const std::string& body,
                                                     HttpServiceDelegate* delegate, long tag,
                                                     HttpServiceRequest::ReplyParser parser);
  // 5-second request with a tag (the connectivity probe).
  static std::shared_ptr<HttpServiceRequest> grabURL5S(const std::string& url, const std::string& body,
                                                       HttpServiceDelegate* delegate, long tag);

  // The request every operation sends, before it starts.
  static HttpRequest makeRequest(const std::string& url, const std::string& body, double timeoutSeconds);

  // Reply bytes as UTF-8: as they are for an empty, "utf-8" or unknown charset, else
  // converted from the named charset (GBK, ISO-8859-1, ...).
  static std::string decodeBody(const std::string& bytes, const std::string& charset);

  // The installed HttpClient, or a process-wide libcurl client when none was installed.
  static HttpClient& client();

 private:
  static std::shared_ptr<HttpServiceRequest> send(const std::string& url, const std::string& body,
                                                  HttpServiceDelegate* delegate, long tag, double timeout,
                                                  HttpServiceRequest::ReplyParser parser = nullptr);
};

}  // namespace dialbridge
