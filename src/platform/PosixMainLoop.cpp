/*
 * Runs posted functions and timers on the thread that calls run(), sleeping in poll() on the read
 * end of a nonblocking pipe. post() and quit() write a zero byte to wake it, and wakePending_
 * keeps at most one such byte outstanding until the loop drains the pipe. Signal handlers write
 * the signal number instead, which draining turns into signalHandler_ calls. The queue and the
 * timers share one mutex, and each callback runs with the mutex released, so it may post, schedule
 * or cancel.
 */
#include "platform/PosixMainLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace dialbridge {

namespace {

// The write end of the pipe of the loop that takes signals; -1 when none does.
std::atomic<int> g_signalPipe{-1};

// Retries on EINTR and gives up on any other failure. The signal handler calls it too, so it uses
// only write and errno.
bool writeByte(int fd, unsigned char byte) {
  for (;;) {
    ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;  // EAGAIN: the pipe is full, so the loop will wake anyway
  }
}

}  // namespace

PosixMainLoop::PosixMainLoop() {
  int fds[2];
  // The pipe is nonblocking so that a full pipe never stalls a poster or a signal handler; without
  // a pipe the loop cannot wake, so the constructor aborts.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("dialbridge: pipe2");
    std::abort();
  }
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
}

PosixMainLoop::~PosixMainLoop() {
  if (!savedSignals_.empty()) {
    // Restores in reverse order so that a signal listed twice ends with the action it had before
    // the first install.
    for (auto it = savedSignals_.rbegin(); it != savedSignals_.rend(); ++it)
      ::sigaction(it->first, &it->second, nullptr);
    g_signalPipe.store(-1);
  }
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

void PosixMainLoop::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  // Only the caller that flips the flag writes a byte; drainWakePipe clears the flag before
  // reading, so work posted during a drain still wakes the next poll.
  if (!wakePending_.exchange(true)) writeByte(wakeWrite_, 0);
}

TimerId PosixMainLoop::after(double delaySeconds, std::function<void()> fn) {
  // Negative delays count as zero. Timers run on steady_clock, so changes to the wall clock that
  // now() reads do not move them.
  auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  timers_[id] = Timer{Clock::now() + delay, Clock::duration::zero(), std::move(fn)};
  return id;
}

TimerId PosixMainLoop::every(double intervalSeconds, std::function<void()> fn, bool fireNow) {
  // The interval is floored at 1 ms, so a zero interval cannot spin the loop or be taken for a
  // one-shot timer.
  auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.001, intervalSeconds)));
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  Clock::time_point start = Clock::now();
  timers_[id] = Timer{fireNow ? start : start + interval, interval, std::move(fn)};
  return id;
}

void PosixMainLoop::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

double PosixMainLoop::now() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::size_t PosixMainLoop::timerCount() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

// Posted work always goes before timers. Each call runs at most one item, so runUntil can check
// done between items.
bool PosixMainLoop::runOneStep() {
  std::function<void()> fn;
  {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
      fn = std::move(queue_.front());
      queue_.pop_front();
    } else {
      Clock::time_point current = Clock::now();
      // A linear scan finds the earliest due timer, because the map is ordered by id, not by due
      // time.
      auto due = std::min_element(timers_.begin(), timers_.end(),
                                  [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
      if (due == timers_.end() || due->second.due > current) return false;
      Timer& timer = due->second;
      if (timer.interval != Clock::duration::zero()) {
        fn = timer.fn;
        // Example with a 1 s interval due at 10 s: a run at 10.2 s sets the next due time to 11 s;
        // a run at 13.5 s first gets 11 s, which has passed, so it sets 14.5 s.
        timer.due += timer.interval;
        // After a long stall, tick once and go on from now rather than firing a burst.
        if (timer.due <= current) timer.due = current + timer.interval;
      } else {
        // A one-shot timer is erased before it runs, so cancelling its own id inside fn does
        // nothing.
        fn = std::move(timer.fn);
        timers_.erase(due);
      }
    }
  }
  // Runs outside the lock; a repeating timer's fn was copied, so the timer may cancel itself from
  // inside.
  fn();
  return true;
}

void PosixMainLoop::waitForWork() {
  int timeoutMs = -1;
  {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) return;
    if (!timers_.empty()) {
      Clock::time_point first = Clock::time_point::max();
      for (const auto& entry : timers_) first = std::min(first, entry.second.due);
      // Rounds up so poll does not wake just before the due time and spin; the clamp keeps the
      // wait between 0 and one hour, so it fits an int.
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
      timeoutMs = static_cast<int>(std::clamp<long long>(wait, 0, 60 * 60 * 1000));
    }
  }
  if (timeoutMs == 0) return;
  pollfd watched{wakeRead_, POLLIN, 0};
  int ready = ::poll(&watched, 1, timeoutMs);
  // On a timeout or a poll error nothing is read, and the caller checks for work again either way.
  if (ready > 0) drainWakePipe();
}

void PosixMainLoop::drainWakePipe() {
  // Cleared before reading, so a post that races the drain writes a fresh byte instead of being
  // lost.
  wakePending_ = false;
  unsigned char bytes[64];
  for (;;) {
    ssize_t n = ::read(wakeRead_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    // Stops when the pipe is empty (EAGAIN) or closed; zero bytes are plain wakes and nonzero
    // bytes are signal numbers.
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] != 0 && signalHandler_) signalHandler_(bytes[i]);
    }
  }
}

bool PosixMainLoop::runUntil(const std::function<bool()>& done) {
  for (;;) {
    if (done && done()) return true;
    if (quit_) return false;
    if (!runOneStep()) waitForWork();
  }
}

int PosixMainLoop::run() {
  runUntil(nullptr);
  // Cleared so the same loop can run again.
  quit_ = false;
  return quitCode_;
}

void PosixMainLoop::quit(int code) {
  quitCode_ = code;
  quit_ = true;
  if (!wakePending_.exchange(true)) writeByte(wakeWrite_, 0);
}

void PosixMainLoop::onSignal(int signal) {
  // Runs in signal context: it only loads an atomic and writes one byte, and it restores errno for
  // the code it interrupted.
  int saved = errno;
  int fd = g_signalPipe.load();
  if (fd >= 0) writeByte(fd, static_cast<unsigned char>(signal));
  errno = saved;
}

void PosixMainLoop::deliverSignals(const std::vector<int>& signals, std::function<void(int)> handler) {
  signalHandler_ = std::move(handler);
  // The signal pipe is one global, so a later deliverSignals call on another loop redirects every
  // caught signal to that loop.
  g_signalPipe.store(wakeWrite_);
  for (int signal : signals) {
    struct sigaction action {};
    action.sa_handler = &PosixMainLoop::onSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted in other code resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    struct sigaction previous {};
    // Only signals whose new action was installed are recorded, so only those are restored.
    if (::sigaction(signal, &action, &previous) == 0) savedSignals_.emplace_back(signal, previous);
  }
}

}  // namespace dialbridge
