/*
 * Sends HTTP requests through libcurl, loaded at run time, on one worker thread that drives a curl
 * multi handle. start copies each exchange's request into a Transfer and queues it in State under
 * its mutex. Each pass, the worker drains that queue and the cancel list, runs the transfers, and
 * posts each outcome to the main loop, where the exchange gets a response or a failure. State is
 * shared by the client and the worker, and cancel handlers reach it only through a weak pointer.
 * The worker starts with the first request and stops through a loop-stop handler or on
 * destruction.
 */
#include "gateway/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/DynamicLibrary.h"
#include "platform/Log.h"

namespace dialbridge {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

// The entry points of libcurl that the client calls. libcurl is loaded (dlopen) and set up by
// the first request, with what it brings (its TLS, SSH, LDAP and IDN libraries): a start that
// makes no request loads none of them.
struct Libcurl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;
  std::string failure;  // why it could not be loaded; empty when loaded
};

// The function-local static is initialised once, on first use, even if threads race to it.
// curl_global_init is called only when every symbol resolved. Any failure is kept in failure, and
// callers check it before using the pointers.
const Libcurl& libcurl() {
  static const Libcurl loaded = [] {
    Libcurl lib;
    DynamicLibrary library(kLibrary);
    library.resolve("curl_global_init", lib.globalInit);
    library.resolve("curl_easy_init", lib.easyInit);
    library.resolve("curl_easy_cleanup", lib.easyCleanup);
    library.resolve("curl_easy_setopt", lib.easySetopt);
    library.resolve("curl_easy_getinfo", lib.easyGetinfo);
    library.resolve("curl_easy_strerror", lib.easyStrerror);
    library.resolve("curl_slist_append", lib.slistAppend);
    library.resolve("curl_slist_free_all", lib.slistFreeAll);
    library.resolve("curl_multi_init", lib.multiInit);
    library.resolve("curl_multi_cleanup", lib.multiCleanup);
    library.resolve("curl_multi_add_handle", lib.multiAddHandle);
    library.resolve("curl_multi_remove_handle", lib.multiRemoveHandle);
    library.resolve("curl_multi_perform", lib.multiPerform);
    library.resolve("curl_multi_info_read", lib.multiInfoRead);
    library.resolve("curl_multi_poll", lib.multiPoll);
    library.resolve("curl_multi_wakeup", lib.multiWakeup);
    if (library.failure().empty() && lib.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      library.fail(std::string(kLibrary) + " could not be set up");
    lib.failure = library.failure();
    return lib;
  }();
  return loaded;
}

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
  // 8 is the length of "charset=". For "text/html; Charset=\"UTF-8\"", lowering gives
  // "charset=\"utf-8\"", the cut leaves "\"utf-8\"", and removing the quotes leaves "utf-8".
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
  // The easy handle points into this copy (URL, method, POST body are passed without copying), so
  // the Transfer must outlive its easy handle.
  HttpRequest request;  // a copy the worker owns
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool tooLarge = false;
  // libcurl writes a readable failure message here; run prefers it over curl_easy_strerror.
  char error[CURL_ERROR_SIZE] = {};

  // Frees the header list and the easy handle. This happens once no map or queue holds the
  // Transfer, after the handle has left the multi handle.
  ~Transfer() {
    if (headers) libcurl().slistFreeAll(headers);
    if (easy) libcurl().easyCleanup(easy);
  }

  // Returning fewer bytes than were given makes libcurl end the transfer with an error. tooLarge
  // then lets run report "reply too large" instead of a write error.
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
    const Libcurl& lib = libcurl();
    easy = lib.easyInit();
    if (!easy) return false;
    for (const auto& [name, value] : request.headers) {
      // libcurl sends a header with an empty value only when it is written as "Name;"; "Name:"
      // would remove the header instead.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      headers = lib.slistAppend(headers, line.c_str());
    }
    // Only the caller's headers: no "Accept" or "Expect" of curl's own.
    headers = lib.slistAppend(headers, "Accept:");
    headers = lib.slistAppend(headers, "Expect:");
    // libcurl treats a zero timeout as none, so anything under a millisecond becomes 1. For
    // example, 0.0004 s gives 0 ms, which becomes 1 ms.
    auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    if (timeoutMs <= 0) timeoutMs = 1;
    lib.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (request.method == "POST") {
      lib.easySetopt(easy, CURLOPT_POST, 1L);
      lib.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      lib.easySetopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    } else if (request.method != "GET") {
      lib.easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    lib.easySetopt(easy, CURLOPT_HTTPHEADER, headers);
    lib.easySetopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    if (!request.persistentConnection) {
      lib.easySetopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      lib.easySetopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    // Without NOSIGNAL, libcurl may use signals for name-lookup timeouts, which a worker thread
    // must not receive.
    lib.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    lib.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    lib.easySetopt(easy, CURLOPT_WRITEDATA, this);
    lib.easySetopt(easy, CURLOPT_ERRORBUFFER, error);
    // Lets run get back from a finished easy handle to its Transfer.
    lib.easySetopt(easy, CURLOPT_PRIVATE, this);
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

  // The lock keeps stopWorker from cleaning up the multi handle while a wakeup is in progress.
  void wake() {
    std::lock_guard lock(mutex);
    if (multi) libcurl().multiWakeup(multi);
  }
};

CurlHttpClient::CurlHttpClient() : state_(std::make_shared<State>()) {
  // The worker posts outcomes to the main loop: it must be gone before that loop is.
  stopHandler_ = LoopStopHandlers::add([this] { stopWorker(); });
}

// Does nothing if a worker is already running. If libcurl failed to load, no worker starts and
// start reports the failure.
void CurlHttpClient::startWorker() {
  if (worker_.joinable()) return;
  const Libcurl& lib = libcurl();
  if (!lib.failure.empty()) {
    Log::debug("no HTTP transport: " + lib.failure);
    return;
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->multi = lib.multiInit();
    state_->stopping = false;
  }
  // The worker holds its own reference to State, so State outlives the client until the worker
  // ends.
  worker_ = std::thread([state = state_] { run(*state); });
}

void CurlHttpClient::stopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Wakes the worker from its poll so it sees stopping at the top of its next pass.
    libcurl().multiWakeup(state_->multi);
  }
  worker_.join();
  std::lock_guard lock(state_->mutex);
  // Cleaned up only after join, once run has removed every handle it still held.
  libcurl().multiCleanup(state_->multi);
  state_->multi = nullptr;
  // Clears both queues so a later startWorker begins empty.
  state_->incoming.clear();
  state_->cancelled.clear();
}

CurlHttpClient::~CurlHttpClient() {
  // The handler is removed first, so the main loop cannot call stopWorker on a destroyed client.
  LoopStopHandlers::remove(stopHandler_);
  stopWorker();
}

void CurlHttpClient::start(const std::shared_ptr<HttpExchange>& exchange) {
  startWorker();
  if (!worker_.joinable()) {
    // The failure is posted rather than delivered at once, so the caller receives outcomes from
    // the main loop in both cases.
    MainLoop::main().post([exchange] { exchange->deliverFailure("no HTTP transport: " + libcurl().failure); });
    return;
  }
  auto transfer = std::make_shared<Transfer>();
  transfer->exchange = exchange;
  transfer->request = exchange->request();
  {
    std::lock_guard lock(state_->mutex);
    // Ids start at 1 and are handed out under the mutex, so no two transfers share one.
    transfer->id = state_->nextId++;
    state_->incoming.push_back(transfer);
  }
  // A cancel that arrives after the client and its worker are gone finds no State and does
  // nothing.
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
  const Libcurl& lib = libcurl();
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
    // New transfers are configured here, on the worker. A failure is posted as "could not start
    // the request" and the transfer is dropped.
    for (auto& transfer : incoming) {
      if (!transfer->configure() || lib.multiAddHandle(multi, transfer->easy) != CURLM_OK) {
        post(transfer->exchange, [](HttpExchange& e) { e.deliverFailure("could not start the request"); });
        continue;
      }
      running.emplace(transfer->id, transfer);
    }
    // Incoming transfers are added before cancels are applied, so a transfer cancelled in the same
    // pass is still found. Unknown ids, such as finished transfers, are ignored. A cancelled
    // transfer gets no outcome from here.
    for (auto id : cancelled) {
      auto it = running.find(id);
      if (it == running.end()) continue;
      lib.multiRemoveHandle(multi, it->second->easy);
      running.erase(it);
    }

    int stillRunning = 0;
    lib.multiPerform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = lib.multiInfoRead(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      // CURLINFO_PRIVATE returns the Transfer pointer that configure stored.
      lib.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      CURLcode code = msg->data.result;
      lib.multiRemoveHandle(multi, msg->easy_handle);
      auto it = running.find(raw->id);
      if (it == running.end()) continue;
      auto transfer = it->second;
      running.erase(it);
      if (code == CURLE_OK) {
        HttpResponse response;
        long status = 0;
        lib.easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        char* contentType = nullptr;
        lib.easyGetinfo(transfer->easy, CURLINFO_CONTENT_TYPE, &contentType);
        response.status = static_cast<int>(status);
        response.charset = charsetOf(contentType);
        response.body = std::move(transfer->body);
        // Runs on the worker, before the response is posted to the main loop.
        transfer->exchange->prepareResponse(response);
        post(transfer->exchange,
             [response = std::move(response)](HttpExchange& e) mutable { e.deliverResponse(std::move(response)); });
      } else {
        // The first matching reason wins: timeout, then the size cap, then libcurl's message
        // buffer, then curl_easy_strerror's text.
        std::string reason = code == CURLE_OPERATION_TIMEDOUT ? "timed out"
                             : transfer->tooLarge             ? "reply too large"
                             : transfer->error[0]             ? transfer->error
                                                              : lib.easyStrerror(code);
        Log::debug("request failed: " + reason);
        post(transfer->exchange, [reason](HttpExchange& e) { e.deliverFailure(reason); });
      }
    }
    // Waits up to 1000 ms, or until a wakeup or socket activity ends the wait early.
    lib.multiPoll(multi, nullptr, 0, 1000, nullptr);
  }

  // Removes the remaining handles from the multi handle. The Transfers are freed when running goes
  // out of scope, so their easy handles are cleaned up before stopWorker cleans up the multi
  // handle.
  for (auto& [id, transfer] : running) lib.multiRemoveHandle(multi, transfer->easy);
}

}  // namespace dialbridge
