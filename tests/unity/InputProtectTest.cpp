/*
 * Drives InputProtect through failed attempts in virtual time and reads the alert that each
 * failure raises. The fixture pins the language to English so that messages compare as plain text.
 * It also empties the presenter before and after each test. The cases show the constructor taking
 * the number of attempts allowed, then the seconds of the window timer, then the seconds of the
 * wait named in the notice: 300 reads as "5 minutes" and 120 as "2 minutes".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LocalizationManager.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Presenter.h"
#include "support/TempHome.h"
#include "unity/InputProtect.h"

namespace dialbridge {
namespace {

class InputProtectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::standard().set("LocalLanguage", "en");
    LocalizationManager::shareManager().reloadLanguage();
    Presenter::shared().reset();
  }
  void TearDown() override { Presenter::shared().reset(); }

  // Fails once at the given second of virtual time and returns the alert's message.
  std::string failAt(InputProtect& guard, double second) {
    // Advances only by the target second minus the time already elapsed since start, so calls must
    // come in rising order. For example, after second 0 a call for second 10 advances 10.
    home.loop().advance(second - (home.loop().now() - start));
    guard.inputFailed();
    AlertView* alert = Presenter::shared().topAlert();
    if (alert == nullptr) return "(no alert)";
    EXPECT_EQ(alert->title(), localized("other_notice"));
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{localized("other_confirm")});
    std::string message = alert->message();
    // Answering dismisses the alert, so the next failure's alert is the top one.
    alert->answer(0);
    return message;
  }

  test::TempHome home;
  // Declared after home, so the loop already exists when start is read.
  double start = home.loop().now();
};

TEST_F(InputProtectTest, FourWarningsThenTheWaitUntilTheWindowRestartsTheCount) {
  InputProtect guard(5, 180.0, 300.0);
  std::vector<std::string> messages;
  for (double second : {0, 10, 20, 30, 40, 50}) messages.push_back(failAt(guard, second));
  EXPECT_EQ(messages, (std::vector<std::string>{"Wrong password. 4 attempts left.", "Wrong password. 3 attempts left.",
                                                "Wrong password. 2 attempts left.", "Wrong password. 1 attempts left.",
                                                "Too many wrong passwords. Please try again in 5 minutes.",
                                                "Too many wrong passwords. Please try again in 5 minutes."}));
  EXPECT_EQ(guard.currentInput(), 4);
  EXPECT_TRUE(guard.waitTimer());

  home.loop().advance(179.9 - 50);
  EXPECT_EQ(guard.currentInput(), 4);
  home.loop().advance(0.1);  // second 180: the window timer ends the wait early
  EXPECT_EQ(guard.currentInput(), 0);
  EXPECT_FALSE(guard.timer());
  EXPECT_FALSE(guard.waitTimer());
  EXPECT_EQ(failAt(guard, 200), "Wrong password. 4 attempts left.");
}

TEST_F(InputProtectTest, TheWaitingTimerRestartsTheCountWhenItFiresFirst) {
  InputProtect guard(3, 1000.0, 120.0);
  failAt(guard, 0);
  failAt(guard, 1);
  EXPECT_EQ(failAt(guard, 2), "Too many wrong passwords. Please try again in 2 minutes.");
  failAt(guard, 3);  // a second wait notice starts no second timer
  // Stops half a second short of second 122, to show that the count still holds just before the
  // wait timer fires.
  home.loop().advance(122 - 3 - 0.5);
  EXPECT_EQ(guard.currentInput(), 2);
  home.loop().advance(1);  // second 122: 120 s after the first wait notice
  EXPECT_EQ(guard.currentInput(), 0);
  EXPECT_FALSE(guard.waitTimer());
}

TEST_F(InputProtectTest, ReleasingTheGuardStopsItsTimers) {
  {
    InputProtect guard(2, 180.0, 300.0);
    failAt(guard, 0);
    failAt(guard, 1);
    // After two failures with two allowed, two timers are pending: the window timer and the wait
    // timer.
    EXPECT_EQ(home.loop().timerCount(), 2u);
  }
  EXPECT_EQ(home.loop().timerCount(), 0u);
}

}  // namespace
}  // namespace dialbridge
