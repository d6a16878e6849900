/*
 * Tests VirtualLoop, whose clock moves only when advance is called, and MainLoop's process-wide
 * main loop. Timers fire in time order as simulated time passes, posted work from another thread
 * is run by runUntil, and a racing thread calls postToMain while setMain switches loops.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/VirtualLoop.h"

using dialbridge::VirtualLoop;

TEST(VirtualLoop, DueTimersRunInTimeOrderAndRepeat) {
  // The clock starts at 100.0.
  VirtualLoop loop(100.0);
  std::vector<std::string> seen;
  loop.after(3, [&] { seen.push_back("once@" + std::to_string(int(loop.now()))); });
  auto id = loop.every(2, [&] { seen.push_back("tick@" + std::to_string(int(loop.now()))); });
  loop.advance(5);
  // The every-2 timer fires at 102 and 104 and the after-3 timer at 103; advance(5) stops at 105,
  // before the next tick at 106.
  EXPECT_EQ(seen, (std::vector<std::string>{"tick@102", "once@103", "tick@104"}));
  EXPECT_DOUBLE_EQ(loop.now(), 105.0);
  loop.cancel(id);
  loop.advance(10);
  EXPECT_EQ(seen.size(), 3u);
  // Once the repeating timer is cancelled and the one-shot has fired, no timers remain.
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(VirtualLoop, RepeatingTimerCanFireAtOnceAndCancelItself) {
  VirtualLoop loop;
  int runs = 0;
  dialbridge::TimerId id = 0;
  id = loop.every(
      5,
      [&] {
        if (++runs == 2) loop.cancel(id);
      },
      /*fireNow=*/true);
  // advance(0) runs the call made due by fireNow without moving time.
  loop.advance(0);
  EXPECT_EQ(runs, 1);
  loop.advance(100);
  // Within 100 seconds the timer fires once more at 5 and cancels itself, so runs stops at 2.
  EXPECT_EQ(runs, 2);
}

TEST(VirtualLoop, PostFromAnotherThreadRunsOnTheLoop) {
  VirtualLoop loop;
  bool done = false;
  std::thread worker([&] { loop.post([&] { done = true; }); });
  EXPECT_TRUE(loop.runUntil([&] { return done; }, 5));
  worker.join();
}

// A thread that nothing waits for posts while the process-wide loop comes and goes: each post
// reaches a loop that is set, or is refused; none lands on a loop on its way out.
TEST(VirtualLoop, PostToMainRacesTheLoopBeingReplacedSafely) {
  using dialbridge::MainLoop;
  // With no main loop set, postToMain refuses the work.
  EXPECT_FALSE(MainLoop::postToMain([] {})) << "no loop set";
  std::atomic<bool> stop{false};
  std::atomic<int> tries{0}, accepted{0};
  std::thread poster([&] {
    for (; !stop; ++tries) accepted += MainLoop::postToMain([] {}) ? 1 : 0;
  });
  for (int round = 0; round < 200; ++round) {
    auto loop = std::make_unique<VirtualLoop>();
    MainLoop::setMain(loop.get());
    // Waits until the poster has tried at least twice more while this loop is set, so posts race
    // both setMain calls.
    for (const int seen = tries; tries < seen + 2;) std::this_thread::yield();
    // Pending work is run before the loop is unset and destroyed.
    loop->runPending();
    MainLoop::setMain(nullptr);
  }
  stop = true;
  poster.join();
  EXPECT_GT(accepted.load(), 0);
}
