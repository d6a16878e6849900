/*
 * Sends gateway commands over HTTP and turns each reply into delegate callbacks. send builds a
 * POST with makeRequest, wraps it in an HttpServiceRequest and starts it on client(), the
 * installed HttpClient or a process-wide libcurl one. On a reply, prepare, on the client's thread,
 * decodes the body to UTF-8 and runs the optional parser. didFinish or didFail then forward to the
 * delegate only if one is still set. decodeBody converts through UTF-16 with ICU and returns the
 * bytes unchanged on any converter error.
 */
#include "gateway/HttpService.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "gateway/CurlHttpClient.h"

namespace dialbridge {

HttpServiceRequest::HttpServiceRequest(HttpRequest request, long tag, HttpServiceDelegate* delegate, ReplyParser parser)
    : HttpExchange(std::move(request), tag), delegate_(delegate), parser_(std::move(parser)) {}

void HttpServiceRequest::prepare(HttpResponse& response) {
  // Decoded before the parser runs, so the parser and responseString() see the same UTF-8 text.
  responseString_ = HttpService::decodeBody(response.body, response.charset);
  if (!parser_) return;
  try {
    // Any exception from the parser leaves prepared() empty instead of escaping into the client's
    // thread; responseString() is still set.
    prepared_ = parser_(responseString_);
  } catch (...) {
    prepared_.reset();  // the delegate reads the text itself
  }
}

void HttpServiceRequest::didFinish() {
  if (delegate_) delegate_->requestFinished(*this);
}

void HttpServiceRequest::didFail() {
  if (delegate_) delegate_->requestFailed(*this);
}

HttpRequest HttpService::makeRequest(const std::string& url, const std::string& body, double timeoutSeconds) {
  HttpRequest request;
  request.url = url;
  request.method = "POST";
  request.headers = {{"Connection", "Keep-Alive"}, {"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = body;
  request.timeoutSeconds = timeoutSeconds;
  // No connection reuse, whatever the Connection header says.
  request.persistentConnection = false;
  return request;
}

std::shared_ptr<HttpServiceRequest> HttpService::send(const std::string& url, const std::string& body,
                                                      HttpServiceDelegate* delegate, long tag, double timeout,
                                                      HttpServiceRequest::ReplyParser parser) {
  auto request =
      std::make_shared<HttpServiceRequest>(makeRequest(url, body, timeout), tag, delegate, std::move(parser));
  // The client holds the exchange until its callback; the returned pointer is only for cancelling
  // or clearing the delegate.
  client().start(request);
  return request;
}

void HttpService::grabURL(const std::string& url, const std::string& body, HttpServiceDelegate* delegate) {
  // Tag 0, and the handle is dropped: this request cannot be cancelled by the caller.
  send(url, body, delegate, 0, kTimeout);
}

std::shared_ptr<HttpServiceRequest> HttpService::grabURL(const std::string& url, const std::string& body,
                                                         HttpServiceDelegate* delegate, long tag) {
  return send(url, body, delegate, tag, kTimeout);
}

std::shared_ptr<HttpServiceRequest> HttpService::grabURL(const std::string& url, const std::string& body,
                                                         HttpServiceDelegate* delegate, long tag,
                                                         HttpServiceRequest::ReplyParser parser) {
  return send(url, body, delegate, tag, kTimeout, std::move(parser));
}

std::shared_ptr<HttpServiceRequest> HttpService::grabURL5S(const std::string& url, const std::string& body,
                                                           HttpServiceDelegate* delegate, long tag) {
  return send(url, body, delegate, tag, kShortTimeout);
}

HttpClient& HttpService::client() {
  // Checked on every call, so a client installed later takes every request sent after it.
  if (HttpClient* installed = HttpClient::shared()) return *installed;
  // Built on first use when no client is installed; it lives until process exit.
  static CurlHttpClient fallback;
  return fallback;
}

std::string HttpService::decodeBody(const std::string& bytes, const std::string& charset) {
  std::string name = charset;
  // Lowercased so "UTF-8" or "UTF8" also take the early return.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.empty() || name == "utf-8" || name == "utf8" || bytes.empty()) return bytes;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* from = ucnv_open(name.c_str(), &status);
  // An unknown charset name returns the bytes undecoded.
  if (U_FAILURE(status)) return bytes;
  // Up to two UTF-16 units per byte, up to three UTF-8 bytes per unit.
  std::vector<UChar> units(bytes.size() * 2 + 1);
  // units holds bytes×2+1 entries, e.g. 10 bytes give room for 21 UTF-16 units.
  int32_t unitCount = ucnv_toUChars(from, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
  ucnv_close(from);
  if (U_FAILURE(status)) return bytes;
  // Three UTF-8 bytes per unit plus one: a surrogate pair needs four bytes from two units, within
  // the six allowed.
  std::string out(static_cast<std::size_t>(unitCount) * 3 + 1, '\0');
  UConverter* to = ucnv_open("UTF-8", &status);
  int32_t length = ucnv_fromUChars(to, out.data(), static_cast<int32_t>(out.size()), units.data(), unitCount, &status);
  ucnv_close(to);
  if (U_FAILURE(status)) return bytes;
  // Drops the spare zero fill beyond the bytes actually written.
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace dialbridge
