// The plain main loop: posted work, timers in real time, quitting, and signals as calls.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/PosixMainLoop.h"

using dialbridge::PosixMainLoop;
using dialbridge::TimerId;

TEST(PosixMainLoop, RunsPostedWorkAndTimersInTimeOrderUntilQuit) {
  PosixMainLoop loop;
  std::vector<std::string> seen;
  // Timers are added out of order; posted work runs first, then the timers by due time, and the
  // 0.1 timer ends the run with 7, which run returns.
  loop.after(0.06, [&] { seen.push_back("late"); });
  loop.after(0.02, [&] { seen.push_back("early"); });
  loop.post([&] { seen.push_back("posted"); });
  loop.after(0.1, [&] { loop.quit(7); });
  EXPECT_EQ(loop.run(), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"posted", "early", "late"}));
  // One-shot timers that have fired are no longer counted.
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(PosixMainLoop, RepeatingTimerCanFireAtOnce) {
  PosixMainLoop loop;
  // Without fireNow nothing would happen for a minute; the guard would end the run first.
  loop.every(
      60, [&] { loop.quit(1); }, /*fireNow=*/true);
  // The guard would end the run with 2 if the repeating timer did not fire at once.
  loop.after(30, [&] { loop.quit(2); });
  EXPECT_EQ(loop.run(), 1);
}

TEST(PosixMainLoop, RepeatingTimerKeepsItsIntervalAndCanCancelItself) {
  PosixMainLoop loop;
  std::vector<std::chrono::steady_clock::time_point> ticks;
  TimerId id = 0;
  // id is filled in when every returns; the callback reads it only on the third tick, when it
  // already holds the real id.
  id = loop.every(0.02, [&] {
    ticks.push_back(std::chrono::steady_clock::now());
    if (ticks.size() == 3) {
      loop.cancel(id);
      // After cancelling, the run goes on briefly so that a tick that should not happen would show
      // as a fourth entry.
      loop.after(0.05, [&] { loop.quit(); });
    }
  });
  loop.run();
  ASSERT_EQ(ticks.size(), 3u);
  // Three ticks span two 0.02 intervals, nominally 40 ms; 35 ms leaves slack for timing.
  EXPECT_GE(ticks[2] - ticks[0], std::chrono::milliseconds(35));
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(PosixMainLoop, WorkPostedFromAnotherThreadWakesTheLoop) {
  PosixMainLoop loop;
  bool done = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.post([&] { done = true; });
  });
  // runUntil returns true once the predicate holds, which needs the post from another thread to
  // wake a loop that has no timer pending.
  EXPECT_TRUE(loop.runUntil([&] { return done; }));
  worker.join();
}

TEST(PosixMainLoop, QuitFromAnotherThreadEndsRun) {
  PosixMainLoop loop;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.quit(3);
  });
  EXPECT_EQ(loop.run(), 3);
  worker.join();
  // A later run starts afresh.
  loop.post([&] { loop.quit(4); });
  EXPECT_EQ(loop.run(), 4);
}

TEST(PosixMainLoop, SignalsArriveAsCallsOnTheLoopAndAreGivenBack) {
  struct sigaction before {};
  // The SIGUSR1 handler is recorded before the loop exists so it can be compared after the loop is
  // gone.
  sigaction(SIGUSR1, nullptr, &before);
  {
    PosixMainLoop loop;
    int received = 0;
    loop.deliverSignals({SIGUSR1}, [&](int signal) {
      received = signal;
      loop.quit();
    });
    // The signal is raised inside posted work; the callback then runs as an ordinary call on the
    // loop and quits it.
    loop.post([] { std::raise(SIGUSR1); });
    loop.run();
    EXPECT_EQ(received, SIGUSR1);
  }
  struct sigaction after {};
  sigaction(SIGUSR1, nullptr, &after);
  // Destroying the loop puts back the handler that was there before.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(PosixMainLoop, NowIsTheWallClock) {
  PosixMainLoop loop;
  double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // now() is seconds since the epoch and is expected within one second of system_clock.
  EXPECT_NEAR(loop.now(), wall, 1.0);
}
