#pragma once

#include <string>

#include "platform/ui/ViewController.h"

namespace dialbridge {

// About the client: its build version, the privacy policy and the service's web site.
// Own it with std::make_shared.
class AboutViewController : public ViewController {
 public:
  AboutViewController();

  std::string className() const override { return "AboutViewController"; }

  // Outlets (see src/screens/SCREENS.md).
  Label lbTitle;
  Label lbContent;
  Label label0;
  Button btnPrivacy;
  Button btnWebSite;

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;
};

}  // namespace dialbridge
