/*
 * Implements the Files helpers over POSIX calls and std::filesystem, reporting failure through
 * return values rather than exceptions. read opens without blocking and accepts only a regular
 * file within the size limit. writeAtomically writes a temporary named path.tmp.<pid>.<counter>
 * and renames it into place; removeStaleTemporaries deletes such temporaries whose pid no longer
 * exists. moveAside takes the first free ".corrupt" name before renaming.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <regex>

namespace dialbridge {

namespace fs = std::filesystem;

std::optional<std::string> Files::read(const fs::path& path, std::uintmax_t maxBytes) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the fstat check
  // below then rejects it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The size is checked before reading, but the file may still grow, so the loop checks the
  // running total again.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Example: maxBytes 100, file 100 bytes at fstat but 120 by the time it is read; the total
    // reaches 120, so nothing is returned rather than a truncated copy.
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > maxBytes) {  // unreadable, or grew past the limit
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

std::optional<fs::path> Files::moveAside(const fs::path& path) {
  fs::path aside = path.string() + ".corrupt";
  std::error_code ec;
  // Tries ".corrupt", then ".corrupt.2", ".corrupt.3"; symlink_status makes a dangling symlink
  // count as taken too.
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
    aside = path.string() + ".corrupt." + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return std::nullopt;
  return aside;
}

int Files::removeStaleTemporaries(const fs::path& dir) {
  // Group 1 is the writer's pid, at most 9 digits, so stol below cannot overflow.
  static const std::regex temporary(R"(.+\.tmp\.([0-9]{1,9})\.[0-9]+)");
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::smatch match;
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !std::regex_match(name, match, temporary)) continue;
    const pid_t writer = static_cast<pid_t>(std::stol(match[1].str()));
    // Skips this process, live processes, and any pid for which kill fails with something other
    // than ESRCH (such as EPERM, a process owned by another user).
    if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

bool Files::writeAtomically(const fs::path& path, std::string_view data, unsigned mode) {
  // The pid makes temporary names unique across processes, the atomic counter across threads of
  // this process.
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ::fchmod(fd, mode);  // the umask may have narrowed or widened it
  const char* p = data.data();
  std::size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data is synced before the rename, so the new name never points at content still unwritten.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  // On any failure the temporary is unlinked and path keeps its old content.
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // A bare file name has an empty parent, so "." is synced; a failing directory open or fsync
  // still returns true.
  fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  int dirfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    ::fsync(dirfd);
    ::close(dirfd);
  }
  return true;
}

bool Files::ensureDirectory(const fs::path& dir, unsigned mode) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  // The parent's result is ignored; a missing parent shows up as mkdir failing below.
  if (!dir.parent_path().empty() && dir.parent_path() != dir) ensureDirectory(dir.parent_path(), mode);
  // EEXIST is tolerated for a concurrent creator; the final check still rejects an existing
  // non-directory.
  if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return false;
  return fs::is_directory(dir, ec);
}

bool Files::remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // True also when the file never existed.
  return !fs::exists(path, ec);
}

bool Files::exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace dialbridge
