/*
 * Tests the wait overlay and the two-button alert through the shared presenter. FixedMetrics
 * replaces text measuring so that layout numbers are exact. SetUp installs it and TearDown removes
 * it, and both also empty the presenter's overlays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/TextMetrics.h"
#include "platform/ui/Presenter.h"
#include "support/TempHome.h"
#include "widgets/CustomAlertView.h"
#include "widgets/UIWaitView.h"

namespace dialbridge {
namespace {

// One text line per 20 characters, 20 points each.
class FixedMetrics : public TextMetrics {
 public:
  using TextMetrics::heightForText;
  double heightForText(const std::string& text, double, double, Wrap) const override {
    // Rounds up to whole lines: 10 characters give 20 points, 50 give 60 and 130 give 140.
    return 20.0 * static_cast<double>((text.size() + 19) / 20);
  }
};

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Presenter::shared().reset();
    TextMetrics::setShared(std::make_shared<FixedMetrics>());
  }
  void TearDown() override {
    Presenter::shared().reset();
    TextMetrics::setShared(nullptr);
  }
  test::TempHome home;
};

TEST_F(WidgetsTest, WaitViewShowsTheSpinnerUntilAResultImageIsSet) {
  auto wait = UIWaitView::make("other_vender");
  wait->hideWaitView();  // never shown: stays hidden, no error
  EXPECT_FALSE(wait->isShown());

  wait->showWaitView();
  EXPECT_TRUE(wait->isShown());
  EXPECT_TRUE(wait->isSpinning());
  // While the spinner runs, the result image is hidden.
  EXPECT_TRUE(wait->waitImg.hidden);
  EXPECT_EQ(Presenter::shared().topOverlayOf<UIWaitView>(), wait.get());

  wait->setTitleText("createM_note4");
  wait->setWaitImageWithImageName("wait_succeed.png");
  EXPECT_FALSE(wait->isSpinning());
  EXPECT_FALSE(wait->waitImg.hidden);
  EXPECT_EQ(wait->snapshot()["waitTitle"]["text"], "createM_note4");

  wait->hideWaitView();
  EXPECT_FALSE(wait->isShown());
  EXPECT_TRUE(Presenter::shared().overlays().empty());
  wait->showWaitView();  // the result image stays: no spinner
  EXPECT_FALSE(wait->isSpinning());
  EXPECT_FALSE(wait->waitImg.hidden);
}

class RecordingDelegate : public CustomAlertViewDelegate {
 public:
  void customAlertViewClickbtOnIndex(CustomAlertView& alert, int index) override {
    // Folds the tag and the button into one number, so tag 7 with button 1 records 71.
    answers.push_back(alert.tag() * 10 + index);
  }
  std::vector<int> answers;
};

TEST_F(WidgetsTest, DialogTellsItsDelegateTheButtonAndClosesOnEither) {
  RecordingDelegate delegate;
  for (int button : {0, 1}) {
    auto dialog = CustomAlertView::make("other_notice", "meeting_note0", &delegate, "other_cancel", "other_confirm");
    dialog->setTag(7);
    dialog->show();
    ASSERT_EQ(Presenter::shared().topOverlayOf<CustomAlertView>(), dialog.get());
    EXPECT_FALSE(dialog->clickButton(2)) << "no third button";
    EXPECT_TRUE(dialog->isShown());
    // Reaches the same handler through its selector name, with the button index as the argument.
    EXPECT_TRUE(dialog->invoke("clickButton:", button));
    EXPECT_FALSE(dialog->isShown());
    EXPECT_FALSE(dialog->clickButton(button)) << "a closed dialog answers nothing";
  }
  EXPECT_EQ(delegate.answers, (std::vector<int>{70, 71}));

  auto silent = CustomAlertView::make("t", "m", nullptr, "a", "b");
  silent->show();
  // With a null delegate, a click still closes the dialog and leaves no overlay behind.
  EXPECT_TRUE(silent->clickButton(1));
  EXPECT_TRUE(Presenter::shared().overlays().empty());
}

TEST_F(WidgetsTest, DialogIs114PointsTallerThanItsWrappedMessage) {
  for (std::size_t length : {10u, 50u, 130u}) {
    auto dialog = CustomAlertView::make("t", std::string(length, 'x'), nullptr, "a", "b");
    CustomAlertView::Layout l = dialog->layout();
    double h = 20.0 * static_cast<double>((length + 19) / 20);
    EXPECT_DOUBLE_EQ(l.messageHeight, h);
    // For 50 characters, h = 60, so the dialog is 174 tall and the cancel button sits at y 119.
    EXPECT_DOUBLE_EQ(l.dialog.height, h + 114);
    EXPECT_DOUBLE_EQ(l.cancelButton.y, h + 59);
    EXPECT_DOUBLE_EQ(l.otherButton.x, 152);
    EXPECT_DOUBLE_EQ(l.dialog.width, 291);

    CustomAlertView::Rect frame = dialog->frameOnScreen(320, 568);
    // (320 - 291) / 2 = 14.5 centres the dialog across the screen; y is 200 for every message
    // length tested.
    EXPECT_DOUBLE_EQ(frame.x, 14.5);
    EXPECT_DOUBLE_EQ(frame.y, 200);
    // The drop-in starts one full dialog height above the top, then moves through 210 and 195
    // before it ends at 200.
    EXPECT_EQ(dialog->dropInPositions(320, 568), (std::vector<double>{-(h + 114), 210, 195, 200}));
  }
}

}  // namespace
}  // namespace dialbridge
