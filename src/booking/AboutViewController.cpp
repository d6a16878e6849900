/*
 * Shows the client's build version, the service web site as a button that opens it, and a link to
 * the privacy policy in a pushed HelpViewController. Texts that depend on the language are set on
 * every appearance, so a language switch shows on return, while the version and the site are set
 * once on load. Page-view timing starts on appear and ends on disappear under the same page name.
 */
#include "booking/AboutViewController.h"

#include "app/AppDelegate.h"
#include "app/LocalizationManager.h"
#include "app/ServiceConstants.h"
#include "booking/HelpViewController.h"
#include "platform/Analytics.h"
#include "platform/UrlOpener.h"
#include "platform/ui/NavigationController.h"

namespace dialbridge {

namespace {
constexpr char kPage[] = "关于页面";
}  // namespace

AboutViewController::AboutViewController() {
  publish("lbTitle", lbTitle);
  publish("lbContent", lbContent);
  publish("label0", label0);
  publish("btnPrivacy", btnPrivacy);
  publish("btnWebSite", btnWebSite);

  publishAction("showPrivacy:", [this] {
    if (navigationController() == nullptr) return;
    auto privacy = std::make_shared<HelpViewController>();
    privacy->controllerType = 1;
    navigationController()->push(privacy);
  });
  publishAction("openUrl:", [] { UrlOpener::shared().open(service::kWebSite); });
  publishAction("back:", [this] {
    if (navigationController() != nullptr) navigationController()->pop();
  });
}

void AboutViewController::viewDidLoad() {
  lbContent.text = std::string("V") + AppDelegate::bundleVersion();
  btnWebSite.title = service::kWebSite;
}

void AboutViewController::viewWillAppear() {
  lbTitle.text = localized("setting_cell7");
  label0.text = localized("about_label");
  btnPrivacy.title = localized("setting_cell8");
  Analytics::shared().beginLogPageView(kPage);
}

void AboutViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

}  // namespace dialbridge
