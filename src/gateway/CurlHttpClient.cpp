#include "gateway/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/Log.h"

namespace dialbridge {

namespace {

std::once_flag g_curlInit;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The charset parameter of a Content-Type value, lower case, without quotes.
std::string charsetOf(const char* contentType) {
  if (!contentType) return {};
  std::string value = lower(contentType);
  auto pos = value.find("charset=");
  if (pos == std::string::npos) return {};
  std::string cs = value.substr(pos + 8);
  auto end = cs.find_first_of(";, \t");
  if (end != std::string::npos) cs.resize(end);
  cs.erase(std::remove(cs.begin(), cs.end(), '"'), cs.end());
  return cs;
}

}  // namespace

struct CurlHttpClient::Transfer {
  std::uint64_t id = 0;
  std::shared_ptr<HttpExchange> exchange;
  HttpRequest request;  // a copy the worker owns
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  static size_t write(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (self->body.size() + n > kMaxResponseBytes) {
      self->tooLarge = true;
      return 0;  // aborts the transfer
    }
    self->body.append(data, n);
    return n;
  }

  bool configure() {
    easy = curl_easy_init();
    if (!easy) return false;
    for (const auto& [name, value] : request.headers) {
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      headers = curl_slist_append(headers, line.c_str());
    }
    // Only the caller's headers: no "Accept" or "Expect" of curl's own.
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    if (timeoutMs <= 0) timeoutMs = 1;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (request.method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    } else if (request.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    if (!request.persistentConnection) {
      curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    return true;
  }
};

struct CurlHttpClient::State {
  std::mutex mutex;
  std::deque<std::shared_ptr<Transfer>> incoming;
  std::deque<std::uint64_t> cancelled;
  bool stopping = false;
  std::uint64_t nextId = 1;
  CURLM* multi = nullptr;  // null once the client is gone

  void wake() {
    std::lock_guard lock(mutex);
    if (multi) curl_multi_wakeup(multi);
  }
};

CurlHttpClient::CurlHttpClient() : state_(std::make_shared<State>()) {}

void CurlHttpClient::startWorker() {
  // libcurl and its TLS library are set up by the first request, not when the app starts.
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  {
    std::lock_guard lock(state_->mutex);
    state_->multi = curl_multi_init();
  }
  worker_ = std::thread([state = state_] { run(*state); });
}

CurlHttpClient::~CurlHttpClient() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    curl_multi_wakeup(state_->multi);
  }
  worker_.join();
  std::lock_guard lock(state_->mutex);
  curl_multi_cleanup(state_->multi);
  state_->multi = nullptr;
}

void CurlHttpClient::start(const std::shared_ptr<HttpExchange>& exchange) {
  std::call_once(workerStarted_, [this] { startWorker(); });
  auto transfer = std::make_shared<Transfer>();
  transfer->exchange = exchange;
  transfer->request = exchange->request();
  {
    std::lock_guard lock(state_->mutex);
    transfer->id = state_->nextId++;
    state_->incoming.push_back(transfer);
  }
  exchange->setCancelHandler([weak = std::weak_ptr<State>(state_), id = transfer->id] {
    auto state = weak.lock();
    if (!state) return;
    {
      std::lock_guard lock(state->mutex);
      state->cancelled.push_back(id);
    }
    state->wake();
  });
  state_->wake();
}

void CurlHttpClient::run(State& state) {
  CURLM* multi = state.multi;
  std::map<std::uint64_t, std::shared_ptr<Transfer>> running;

  auto post = [](std::shared_ptr<HttpExchange> exchange, std::function<void(HttpExchange&)> deliver) {
    MainLoop::main().post([exchange = std::move(exchange), deliver = std::move(deliver)] { deliver(*exchange); });
  };

  for (;;) {
    std::deque<std::shared_ptr<Transfer>> incoming;
    std::deque<std::uint64_t> cancelled;
    {
      std::lock_guard lock(state.mutex);
      if (state.stopping) break;
      incoming.swap(state.incoming);
      cancelled.swap(state.cancelled);
    }
    for (auto& transfer : incoming) {
      if (!transfer->configure() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
        post(transfer->exchange, [](HttpExchange& e) { e.deliverFailure("could not start the request"); });
        continue;
      }
      running.emplace(transfer->id, transfer);
    }
    for (auto id : cancelled) {
      auto it = running.find(id);
      if (it == running.end()) continue;
      curl_multi_remove_handle(multi, it->second->easy);
      running.erase(it);
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      auto it = running.find(raw->id);
      if (it == running.end()) continue;
      auto transfer = it->second;
      running.erase(it);
      if (code == CURLE_OK) {
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        char* contentType = nullptr;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_TYPE, &contentType);
        response.status = static_cast<int>(status);
        response.charset = charsetOf(contentType);
        response.body = std::move(transfer->body);
        post(transfer->exchange,
             [response = std::move(response)](HttpExchange& e) mutable { e.deliverResponse(std::move(response)); });
      } else {
        std::string reason = code == CURLE_OPERATION_TIMEDOUT ? "timed out"
                             : transfer->tooLarge             ? "reply too large"
                             : transfer->error[0]             ? transfer->error
                                                              : curl_easy_strerror(code);
        Log::debug("request failed: " + reason);
        post(transfer->exchange, [reason](HttpExchange& e) { e.deliverFailure(reason); });
      }
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy);
}

}  // namespace dialbridge
