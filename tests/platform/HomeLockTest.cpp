/*
 * Tests HomeLock, the lock file that lets one holder at a time use a home directory. deadPid forks
 * a child that exits and reaps it, so its pid stands for a holder that is gone. The takeover test
 * writes leftover lock files by hand to check when an old lock may be taken.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"
#include "platform/HomeLock.h"
#include "support/TempHome.h"

using namespace dialbridge;

namespace {

// The pid of a process that has exited.
long deadPid() {
  // Reaping the child in waitpid means the pid returned no longer belongs to a running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(HomeLock, OneHolderAtATimeAndNothingLeftBehind) {
  test::TempHome home;
  const auto file = home.path() / HomeLock::kFileName;
  {
    HomeLock first(home.path());
    ASSERT_TRUE(first.tryLock());
    const auto text = Files::read(file);
    ASSERT_TRUE(text);
    // The first line of the lock file is the holder's pid.
    EXPECT_EQ(text->substr(0, text->find('\n')), std::to_string(::getpid()));

    HomeLock second(home.path());
    // With the lock held, a second tryLock fails even after waiting, and holder() then reports the
    // pid it found in the file.
    EXPECT_FALSE(second.tryLock(100));
    EXPECT_EQ(second.holder(), ::getpid());
    first.unlock();
    // unlock removes the lock file rather than leaving it empty.
    EXPECT_FALSE(Files::exists(file));
    EXPECT_TRUE(second.tryLock());
  }
  // Leaving the block releases the second lock and removes the file again.
  EXPECT_FALSE(Files::exists(file));
}

TEST(HomeLock, ALockWhoseHolderIsGoneIsTakenOver) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  // A lock file holds the pid, a program name and the host, one per line; garbage and an empty
  // file have no readable live holder.
  const std::string leftovers[] = {
      std::to_string(deadPid()) + "\ndialbridge\n" + host + "\n",  // a copy that was killed
      "garbage",                                                   // unreadable: no live holder
      "",
  };
  for (const std::string& leftover : leftovers) {
    test::TempHome home;
    ASSERT_TRUE(Files::writeAtomically(home.path() / HomeLock::kFileName, leftover, 0644));
    HomeLock lock(home.path());
    EXPECT_TRUE(lock.tryLock()) << leftover;
  }
  // A live holder on another host may not be checked: it keeps its lock.
  test::TempHome home;
  // Pid 1 is alive on this host, but the file names another host, so its holder cannot be checked
  // and the lock is refused.
  ASSERT_TRUE(Files::writeAtomically(home.path() / HomeLock::kFileName, "1\ndialbridge\nother-host.example\n", 0644));
  HomeLock lock(home.path());
  EXPECT_FALSE(lock.tryLock());
}
