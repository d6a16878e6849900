// A reminder asked in the window: its text counts down by the minute while it stands, then says
// the conference has started, and it goes by itself once the reminder's time is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LocalizationManager.h"
#include "conference/ReminderPrompt.h"
#include "conference/ReminderSchedule.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Presenter.h"
#include "support/TempHome.h"

namespace dialbridge {
namespace {

class ReminderPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::standard().set("LocalLanguage", "en");
    LocalizationManager::shareManager().reloadLanguage();
    Presenter::shared().reset();
    observer_ = Presenter::shared().observe([this] { ++redraws; });
  }
  void TearDown() override {
    Presenter::shared().removeObserver(observer_);
    Presenter::shared().reset();
  }
  // Moves the virtual clock to `at` seconds after it started.
  void passTo(double at) { home.loop().advance(t0 + at - home.loop().now()); }
  std::string shownText() const {
    const AlertView* alert = Presenter::shared().topAlert();
    return alert ? alert->message() : "(none)";
  }
  // A reminder of a conference `startIn` seconds from now.
  std::unique_ptr<ReminderPrompt> ask(double startIn) {
    return std::make_unique<ReminderPrompt>("Conference 80010 at 17:39", home.loop().now() + startIn,
                                            std::vector<Notifier::Action>{{"call-me", "Call me"}, {"open", "Open"}},
                                            [this](const std::string& key) { pressed.push_back(key); });
  }

  test::TempHome home;
  const double t0 = home.loop().now();
  int redraws = 0;
  std::vector<std::string> pressed;
  PresenterObserverId observer_ = 0;
};

TEST_F(ReminderPromptTest, CountsDownByTheMinuteSaysItStartedAndGoesWhenItsTimeIsOver) {
  auto prompt = ask(610);
  ASSERT_NE(Presenter::shared().topAlert(), nullptr);
  EXPECT_EQ(Presenter::shared().topAlert()->buttonTitles(), (std::vector<std::string>{"Not now", "Call me", "Open"}));
  struct Step {
    double at;
    std::string text;
  };
  for (const Step& step : std::vector<Step>{{0, "Starts in 11 min."},
                                            {10, "Starts in 10 min."},
                                            {69, "Starts in 10 min."},
                                            {70, "Starts in 9 min."},
                                            {549, "Starts in 2 min."},
                                            {609, "Starts in 1 min."},
                                            {610, "Has started."},
                                            {610 + ReminderSchedule::kGrace - 1, "Has started."},
                                            {610 + ReminderSchedule::kGrace, "(none)"}}) {
    SCOPED_TRACE(step.at);
    passTo(step.at);
    EXPECT_EQ(shownText(), step.text);
    EXPECT_EQ(home.loop().timerCount(), prompt->isShowing() ? 1u : 0u) << "one timer while it stands, none after";
  }
  // Shown once, then one change per minute (11 down to 1, the start) and the close: no more.
  EXPECT_EQ(redraws, 1 + 10 + 1 + 1);
  EXPECT_TRUE(pressed.empty());
}

TEST_F(ReminderPromptTest, AnAnswerClosesItStopsItsTimerAndNamesTheButton) {
  struct Case {
    int index;
    std::vector<std::string> pressed;
  };
  for (const Case& c : std::vector<Case>{{0, {}}, {1, {"call-me"}}, {2, {"open"}}}) {
    SCOPED_TRACE(c.index);
    pressed.clear();
    auto prompt = ask(300);
    home.loop().advance(120);
    ASSERT_TRUE(Presenter::shared().answerAlert(c.index));
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_FALSE(prompt->isShowing());
    EXPECT_EQ(home.loop().timerCount(), 0u);
  }
  // Gone with its owner, unanswered.
  auto prompt = ask(300);
  prompt.reset();
  EXPECT_EQ(Presenter::shared().topAlert(), nullptr);
  EXPECT_EQ(home.loop().timerCount(), 0u);
}

}  // namespace
}  // namespace dialbridge
