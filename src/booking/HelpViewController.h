#pragma once

#include <cstdint>
#include <string>

#include "gateway/HttpService.h"
#include "platform/ui/ViewController.h"
#include "screens/ScreenSupport.h"

namespace dialbridge {

// The help page (controllerType 0) or the privacy policy (1), fetched from the service
// ignoring any cached copy and shown as rich text, with a way to open it in the browser.
// A failed fetch shows a message and a retry instead of an empty page. Set controllerType
// before pushing; own it with std::make_shared.
class HelpViewController : public ViewController, public HttpServiceDelegate {
 public:
  static constexpr double kTimeout = 20;
  // Larger pages are refused rather than laid out.
  static constexpr std::size_t kMaxPageBytes = 1 << 20;
  static constexpr char kHelpPath[] = "/confmobilegw/ios/help.htm";
  static constexpr char kPrivacyPath[] = "/confmobilegw/ios/private.html";

  HelpViewController();
  ~HelpViewController() override;

  std::string className() const override { return "HelpViewController"; }
  Record properties() const override;

  // Base address of the help page's host; "" (the default) means the gateway's host. The
  // privacy page always comes from the gateway's host.
  static void setHelpHost(const std::string& baseUrl);
  static std::string helpHost();

  // Set by the opener: 0 help page, 1 privacy policy.
  std::int32_t controllerType = 0;

  // The address fetched.
  std::string pageUrl() const;
  bool isLoading() const { return request_.busy(); }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  TextView tvContent;
  Progress pgLoading;
  Label lbFailure;
  Button btRetry;
  Button btOpenInBrowser;

  // HttpServiceDelegate
  void requestFinished(HttpServiceRequest& request) override;
  void requestFailed(HttpServiceRequest& request) override;

  // The page as shown: scripts, styles, frames, embedded objects and images removed.
  static std::string sanitize(const std::string& html);

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void load();
  void failed();
  void openLink(const Record& argument);
  const char* page() const;

  PendingRequest request_;
};

}  // namespace dialbridge
