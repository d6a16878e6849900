/*
 * Implements HomeLock by creating the lock file with O_EXCL, so only one creator succeeds, and
 * writing pid, program name and host on separate lines. When the file already exists, tryOnce
 * reads its holder; a holder on this host that is no longer running has its file removed and
 * holder_ set to 0, which tryLock takes as a cue to retry at once. unlock removes the file only
 * when this object created it.
 */
#include "platform/HomeLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "platform/Files.h"
#include "platform/Log.h"

namespace dialbridge {

namespace {

std::string hostName() {
  char name[256] = {};
  // One byte is held back so the name stays zero-terminated even if gethostname truncates it.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The name a QLockFile holder is checked against: this program's file name.
std::string programName() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("dialbridge-cli") : exe.filename().string();
}

// EPERM means the process exists but cannot be signalled, so it counts as alive; pid 0 or below is
// never probed, since kill would then address process groups.
bool processAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

HomeLock::HomeLock(std::filesystem::path home) : file_(std::move(home) / kFileName) {}

HomeLock::~HomeLock() { unlock(); }

bool HomeLock::tryLock(int patienceMs) {
  if (locked()) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  for (int takeovers = 0;;) {
    if (tryOnce()) return true;
    // holder_ of 0 means a takeover: up to three immediate retries without sleeping, after which
    // the usual deadline applies.
    if (holder_ == 0 && takeovers++ < 3) continue;  // a stale lock was removed
    // No holder at all means an error other than a held lock, so waiting would not help; with
    // patienceMs 0 the deadline has already passed and only one round is made.
    if (!holder_ || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool HomeLock::tryOnce() {
  // Cleared so holder() describes only the latest attempt.
  holder_.reset();
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    const std::string info = std::to_string(::getpid()) + "\n" + programName() + "\n" + hostName() + "\n";
    // A short write leaves a file others could not parse, so it is removed and the attempt fails.
    if (::write(fd, info.data(), info.size()) != static_cast<ssize_t>(info.size())) {
      ::close(fd);
      Files::remove(file_);
      return false;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    return true;
  }
  if (errno != EEXIST) {
    Log::debug("cannot make the lock " + file_.string() + ": " +
               std::error_code(errno, std::generic_category()).message());
    return false;
  }
  // Someone holds it, or held it and died: read who.
  const auto text = Files::read(file_, 4096);
  long pid = 0;
  std::string host;
  if (text) {
    const std::size_t first = text->find('\n');
    try {
      // Example: "1234\nprog\nhost\n" gives first 4 and pid 1234, second 9, third 14, so host is
      // the 4 bytes from index 10, "host"; a non-numeric first line leaves pid 0, which counts as
      // not alive.
      pid = std::stol(text->substr(0, first));
    } catch (...) {
      pid = 0;
    }
    const std::size_t second = first == std::string::npos ? first : text->find('\n', first + 1);
    if (second != std::string::npos) {
      const std::size_t third = text->find('\n', second + 1);
      host = text->substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    }
  }
  // A missing host line is taken as this host.
  const bool sameHost = host.empty() || host == hostName();
  // If the file could not be read (say it vanished meanwhile), pid stays 0 and holder_ becomes 0
  // below, so tryLock also retries at once; a holder on another host is never taken over.
  if (text && sameHost && !processAlive(pid)) {
    Log::debug("taking over " + file_.string() + ", left by pid " + std::to_string(pid));
    Files::remove(file_);
    holder_ = 0;  // try again at once
    return false;
  }
  holder_ = pid;
  return false;
}

void HomeLock::unlock() {
  // Returns early when this object holds no lock, so the destructor after a failed tryLock never
  // deletes another process's file.
  if (fd_ < 0) return;
  Files::remove(file_);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace dialbridge
