#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dialbridge {

// The lock on an app home that the desktop app holds while it runs ("dialbridge.lock", in
// the format of Qt's QLockFile: the holder's pid, program name and host name, one a line),
// for programs without Qt that write to the same home. A lock whose holder on this host is
// gone is taken over. Released by unlock() or the destructor.
class HomeLock {
 public:
  static constexpr const char* kFileName = "dialbridge.lock";

  explicit HomeLock(std::filesystem::path home);
  ~HomeLock();
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  // Takes the lock, trying again for up to patienceMs while a live holder keeps it.
  bool tryLock(int patienceMs = 0);
  void unlock();
  bool locked() const { return fd_ >= 0; }

  // The pid of the live holder when tryLock failed because of one.
  std::optional<long> holder() const { return holder_; }

 private:
  bool tryOnce();

  std::filesystem::path file_;
  int fd_ = -1;
  std::optional<long> holder_;
};

}  // namespace dialbridge
