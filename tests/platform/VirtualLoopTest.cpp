#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/VirtualLoop.h"

using dialbridge::VirtualLoop;

TEST(VirtualLoop, DueTimersRunInTimeOrderAndRepeat) {
  VirtualLoop loop(100.0);
  std::vector<std::string> seen;
  loop.after(3, [&] { seen.push_back("once@" + std::to_string(int(loop.now()))); });
  auto id = loop.every(2, [&] { seen.push_back("tick@" + std::to_string(int(loop.now()))); });
  loop.advance(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"tick@102", "once@103", "tick@104"}));
  EXPECT_DOUBLE_EQ(loop.now(), 105.0);
  loop.cancel(id);
  loop.advance(10);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(VirtualLoop, RepeatingTimerCanFireAtOnceAndCancelItself) {
  VirtualLoop loop;
  int runs = 0;
  dialbridge::TimerId id = 0;
  id = loop.every(5, [&] {
    if (++runs == 2) loop.cancel(id);
  }, /*fireNow=*/true);
  loop.advance(0);
  EXPECT_EQ(runs, 1);
  loop.advance(100);
  EXPECT_EQ(runs, 2);
}

TEST(VirtualLoop, PostFromAnotherThreadRunsOnTheLoop) {
  VirtualLoop loop;
  bool done = false;
  std::thread worker([&] { loop.post([&] { done = true; }); });
  EXPECT_TRUE(loop.runUntil([&] { return done; }, 5));
  worker.join();
}
