/*
 * Shows the app's introduction as guide steps, each with a picture, a title and a text, plus a
 * version line. The constructor publishes and tags each step's views, and initViews fills text and
 * images for the current language on load and again on every appearance, so a language change
 * shows on return.
 */
#include "booking/IntroduceViewController.h"

#include "app/AppDelegate.h"
#include "app/LocalizationManager.h"
#include "platform/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextFormat.h"

namespace dialbridge {

namespace {
constexpr char kPage[] = "帮助页面";
}  // namespace

IntroduceViewController::IntroduceViewController() {
  publish("lbTitle", lbTitle);
  for (int i = 0; i < kSteps; ++i) {
    const std::string n = std::to_string(i);
    publish("ivGuide" + n, ivGuide[i]);
    publish("lbGuideTitle" + n, lbGuideTitle[i]);
    publish("lbGuideText" + n, lbGuideText[i]);
    // Step i takes tags 10i+1 to 10i+3, so step 0 uses 1, 2 and 3 and step 2 uses 21, 22 and 23.
    ivGuide[i].tag = 10 * i + 1;
    lbGuideTitle[i].tag = 10 * i + 2;
    lbGuideText[i].tag = 10 * i + 3;
  }
  publish("lbVersion", lbVersion);
  lbVersion.tag = 51;
  publishAction("back:", [this] {
    if (navigationController() != nullptr) navigationController()->pop();
  });
}

Record IntroduceViewController::properties() const {
  Record record = ViewController::properties();
  record["contentWidth"] = kContentWidth;
  record["contentHeight"] = kContentHeight;
  return record;
}

void IntroduceViewController::viewDidLoad() { initViews(); }

void IntroduceViewController::viewWillAppear() {
  initViews();
  Analytics::shared().beginLogPageView(kPage);
}

void IntroduceViewController::viewWillDisappear() { Analytics::shared().endLogPageView(kPage); }

void IntroduceViewController::initViews() {
  // language-keys: introduce_note1 introduce_note2 introduce_note3 introduce_note4 introduce_note5
  // language-keys: introduce_note6 introduce_note7 introduce_note8 introduce_note9 introduce_note10
  lbTitle.text = localized("setting_cell5");
  // English picks images with the "_en" suffix; every other language uses the plain ones.
  const std::string suffix = LocalizationManager::shareManager().language() == "en" ? "_en" : "";
  for (int i = 0; i < kSteps; ++i) {
    ivGuide[i].imageName = "introdu" + std::to_string(i) + suffix + ".png";
    const std::string prefix = "introduce_note";
    // Step i reads keys 2i+1 and 2i+2, so step 0 shows introduce_note1 and introduce_note2.
    lbGuideTitle[i].text = localized(prefix + std::to_string(2 * i + 1));
    lbGuideText[i].text = localized(prefix + std::to_string(2 * i + 2));
  }
  lbVersion.text = formatText(localized("introduce_note0"), {AppDelegate::bundleVersion()});
}

}  // namespace dialbridge
