/*
 * Shows the help page or the privacy policy fetched over HTTP, cleaned of active and embedded
 * content before it goes into a read-only text view. load starts one request at a time through
 * request_; requestFinished accepts only a 2xx reply of bounded size, and any other outcome goes
 * to failed, which keeps a page shown earlier. The help page's host is process-wide state behind a
 * mutex, set by setHelpHost and read whenever the address is built. Links tapped in the page
 * arrive in openLink and only web addresses are opened.
 */
#include "booking/HelpViewController.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "app/LocalizationManager.h"
#include "gateway/GatewayEndpoint.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/ui/NavigationController.h"

namespace dialbridge {

namespace {

constexpr char kHelpPage[] = "帮助页面";
constexpr char kPrivacyPage[] = "隐私政策页面";

// Shared by every instance; each read and write takes the lock.
std::mutex hostMutex;
std::string helpHostUrl;

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Whether a tag named `name` starts at `at` ("<name" followed by a blank, "/" or ">").
bool tagAt(const std::string& lowered, std::size_t at, const std::string& name) {
  // Compares right after the '<'; the name must then end at a blank, '/', '>' or the text's end,
  // so "<scriptx" does not match "script".
  if (lowered.compare(at + 1, name.size(), name) != 0) return false;
  const std::size_t next = at + 1 + name.size();
  if (next >= lowered.size()) return true;
  const char c = lowered[next];
  return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

HelpViewController::HelpViewController() {
  publish("lbTitle", lbTitle);
  publish("tvContent", tvContent);
  publish("pgLoading", pgLoading);
  publish("lbFailure", lbFailure);
  publish("btRetry", btRetry);
  publish("btOpenInBrowser", btOpenInBrowser);

  publishAction("back:", [this] {
    if (navigationController() != nullptr) navigationController()->pop();
  });
  publishAction("retry:", [this] { load(); });
  publishAction("openInBrowser:", [this] { UrlOpener::shared().open(pageUrl()); });
  publishAction("openLink:", [this](int, const Record& argument) { openLink(argument); });

  tvContent.editable = false;
  tvContent.hidden = true;
  pgLoading.hidden = true;
  lbFailure.hidden = true;
  btRetry.hidden = true;
}

HelpViewController::~HelpViewController() = default;

Record HelpViewController::properties() const {
  Record record = ViewController::properties();
  record["pageUrl"] = pageUrl();
  record["loading"] = isLoading();
  return record;
}

void HelpViewController::setHelpHost(const std::string& baseUrl) {
  std::lock_guard<std::mutex> lock(hostMutex);
  helpHostUrl = baseUrl;
  while (!helpHostUrl.empty() && helpHostUrl.back() == '/') helpHostUrl.pop_back();
}

std::string HelpViewController::helpHost() {
  std::lock_guard<std::mutex> lock(hostMutex);
  // An empty setting falls back to the gateway's base address.
  return helpHostUrl.empty() ? GatewayEndpoint::baseUrl() : helpHostUrl;
}

std::string HelpViewController::pageUrl() const {
  return controllerType == 1 ? GatewayEndpoint::baseUrl() + kPrivacyPath : helpHost() + kHelpPath;
}

const char* HelpViewController::page() const { return controllerType == 1 ? kPrivacyPage : kHelpPage; }

void HelpViewController::viewDidLoad() { load(); }

void HelpViewController::viewWillAppear() {
  lbTitle.text = controllerType == 1 ? localized("setting_cell8") : localized("setting_cell5");
  lbFailure.text = localized("home_note7");
  btRetry.title = localized("help_retry");
  btOpenInBrowser.title = localized("help_browser");
  Analytics::shared().beginLogPageView(page());
}

void HelpViewController::viewWillDisappear() { Analytics::shared().endLogPageView(page()); }

void HelpViewController::load() {
  // A retry while a fetch is pending is ignored.
  if (request_.busy()) return;
  HttpRequest get;
  get.url = pageUrl();
  get.method = "GET";
  // Both headers ask for a fresh copy rather than a cached one.
  get.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  get.timeoutSeconds = kTimeout;
  auto request = std::make_shared<HttpServiceRequest>(std::move(get), 0, this);
  request_.set(request);
  HttpService::client().start(request);
  pgLoading.hidden = false;
  lbFailure.hidden = true;
  btRetry.hidden = true;
}

void HelpViewController::requestFinished(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([&] {
    const int status = request.responseStatusCode();
    const std::string& body = request.responseString();
    // Anything outside 2xx, an empty body or one over kMaxPageBytes (1 MiB) counts as a failure.
    if (status < 200 || status >= 300 || body.empty() || body.size() > kMaxPageBytes) {
      Log::debug("help page " + pageUrl() + ": status " + std::to_string(status) + ", " + std::to_string(body.size()) +
                 " bytes");
      failed();
      return;
    }
    pgLoading.hidden = true;
    tvContent.text = sanitize(body);
    tvContent.hidden = false;
  });
}

void HelpViewController::requestFailed(HttpServiceRequest& request) {
  if (!request_.is(request)) return;
  dispatch([this] { failed(); });
}

void HelpViewController::failed() {
  pgLoading.hidden = true;
  // A page shown before stays; without one the message and the retry take its place.
  if (!tvContent.hidden) return;
  lbFailure.hidden = false;
  btRetry.hidden = false;
}

void HelpViewController::openLink(const Record& argument) {
  if (!argument.contains("url") || !argument["url"].is_string()) return;
  const std::string url = argument["url"].get<std::string>();
  const std::string scheme = lower(url.substr(0, url.find(':')));
  // Only web addresses leave the app; anything else in a page is ignored.
  if (scheme == "http" || scheme == "https") UrlOpener::shared().open(url);
}

std::string HelpViewController::sanitize(const std::string& html) {
  static const std::string kDropped[] = {"script", "style", "iframe", "object", "embed"};
  // The lowered copy has the same length as the page, so an index found in it points at the same
  // place in html; matching ignores case while the output keeps the original text.
  const std::string lowered = lower(html);
  std::string out;
  out.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      out += html[i++];
      continue;
    }
    bool skipped = false;
    for (const std::string& name : kDropped) {
      if (!tagAt(lowered, i, name)) continue;
      // A dropped element goes with everything up to the '>' of its closing tag, and with no
      // closing tag the rest of the page goes: "a<Script>x</SCRIPT>b" gives "ab".
      const std::size_t close = lowered.find("</" + name, i);
      const std::size_t end = close == std::string::npos ? std::string::npos : lowered.find('>', close);
      i = end == std::string::npos ? html.size() : end + 1;
      skipped = true;
      break;
    }
    // These have no closing tag, so only the tag itself, up to its '>', is removed.
    if (!skipped && (tagAt(lowered, i, "img") || tagAt(lowered, i, "link") || tagAt(lowered, i, "meta"))) {
      const std::size_t end = lowered.find('>', i);
      i = end == std::string::npos ? html.size() : end + 1;
      skipped = true;
    }
    // Any other '<' is copied and the scan moves on by one character.
    if (!skipped) out += html[i++];
  }
  return out;
}

}  // namespace dialbridge
