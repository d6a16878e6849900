/*
 * Tests QtMainLoop against a real Qt event loop: one-shot and repeating timers, cancelling them,
 * posting work from another thread, and the hook set with setAfterEach. Each test gets a fresh
 * loop_ and a QGuiApplication. It then pumps Qt's event loop through waitFor and spin until the
 * expected callbacks have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "QtMainLoop.h"
#include "QtTestSupport.h"

namespace dialbridge {
namespace {

class QtMainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ensureGuiApplication(); }
  QtMainLoop loop_;
};

TEST_F(QtMainLoopTest, TimersRunInOrderAndCancelledOnesNever) {
  std::vector<std::string> ran;
  loop_.after(0.06, [&] { ran.push_back("late"); });
  loop_.after(0.01, [&] { ran.push_back("early"); });
  TimerId dropped = loop_.after(0.02, [&] { ran.push_back("cancelled"); });
  loop_.cancel(dropped);
  loop_.cancel(dropped);  // twice is harmless
  loop_.post([&] { ran.push_back("posted"); });
  // Waits up to 2000 ms for three callbacks. The extra 50 ms of spinning gives any cancelled or
  // duplicate callback time to show up before the check.
  ASSERT_TRUE(test::waitFor([&] { return ran.size() == 3; }, 2000));
  test::spin(50);
  // Posted work runs ahead of even the 0.01 s timer. Timers run by due time, not by the order they
  // were created.
  EXPECT_EQ(ran, (std::vector<std::string>{"posted", "early", "late"}));
  EXPECT_EQ(loop_.timerCount(), 0u) << "finished one-shots are dropped";
}

TEST_F(QtMainLoopTest, RepeatingTimerCanStopItselfAndFireAtOnce) {
  int runs = 0;
  TimerId id = 0;
  id = loop_.every(
      0.01,
      [&] {
        // Cancels from inside its own callback on the third run. The 60 ms spin below covers about
        // six more 10 ms periods, so a fourth run would be caught.
        if (++runs == 3) loop_.cancel(id);
      },
      true);
  ASSERT_TRUE(test::waitFor([&] { return runs == 3; }, 2000));
  test::spin(60);
  EXPECT_EQ(runs, 3);
}

TEST_F(QtMainLoopTest, WorkPostedFromAnotherThreadRunsOnTheLoopThenTheHook) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  int hooks = 0;
  loop_.setAfterEach([&] { ++hooks; });
  // The worker is joined before waiting, so post() has already returned. The callback still has to
  // run on the main thread, which is the one spinning the event loop.
  std::thread worker([&] { loop_.post([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  ASSERT_TRUE(test::waitFor([&] { return hooks == 1; }, 2000));
  EXPECT_EQ(ranOn, mainThread);
  // A value above 1.7e9 shows now() counts seconds since the Unix epoch, not since the program
  // started.
  EXPECT_GT(loop_.now(), 1.7e9);
}

}  // namespace
}  // namespace dialbridge
