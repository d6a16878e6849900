#pragma once

#include <array>
#include <string>

#include "platform/ui/ViewController.h"

namespace dialbridge {

// The built-in picture guide: five pictures of the app, each with a heading and a line of
// text, and the client's version at the end. English pictures ("_en") when the interface
// is in English. Own it with std::make_shared.
class IntroduceViewController : public ViewController {
 public:
  static constexpr int kSteps = 5;
  static constexpr double kContentWidth = 320;
  static constexpr double kContentHeight = 1134;

  IntroduceViewController();

  std::string className() const override { return "IntroduceViewController"; }
  Record properties() const override;

  // Outlets (see src/screens/SCREENS.md): per step i the picture ("ivGuide<i>", tag
  // 10·i + 1), its heading ("lbGuideTitle<i>", 10·i + 2) and text ("lbGuideText<i>", 10·i + 3).
  Label lbTitle;
  std::array<ImageView, kSteps> ivGuide;
  std::array<Label, kSteps> lbGuideTitle;
  std::array<Label, kSteps> lbGuideText;
  Label lbVersion;  // tag 51

 protected:
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;

 private:
  void initViews();
};

}  // namespace dialbridge
