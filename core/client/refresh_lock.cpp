#include "core/client/refresh_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <thread>

#include "core/client/failure.h"
#include "lib/base/file.h"

namespace core_client::device {
namespace {

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// The process id a holder wrote at the start of the file, or 0 when it wrote none (another
// application's lock, or a holder killed before it wrote).
pid_t recorded_holder(std::string_view content) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(content.data(), content.data() + content.size(), pid);
  if (error != std::errc() || end == content.data() || pid <= 0)
    return 0;
  return pid;
}

bool running(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Abandoned: older than the longest rotation (a time in the future never counts as old) and
// not held by a process that still runs.
bool abandoned(const std::filesystem::path& path, const RefreshLockTimings& timings, struct stat& seen) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[64];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  const bool examined = ::fstat(fd, &seen) == 0;
  ::close(fd);
  if (!examined || unix_now() - seen.st_mtim.tv_sec <= timings.stale_seconds)
    return false;
  const pid_t holder = got > 0 ? recorded_holder({buffer, static_cast<size_t>(got)}) : 0;
  return holder == 0 || !running(holder);
}

// Removes the file only if it is still the one that was examined, so a lock that another
// process took meanwhile is left alone.
void remove_if_same(const std::filesystem::path& path, const struct stat& seen) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) == 0 && now.st_ino == seen.st_ino && now.st_dev == seen.st_dev &&
      now.st_mtim.tv_sec == seen.st_mtim.tv_sec && now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec)
    ::unlink(path.c_str());
}

}  // namespace

std::unique_ptr<RefreshLock> RefreshLock::take(const std::filesystem::path& path,
                                               const RefreshLockTimings& timings) {
  if (!base::make_owned_folder(path.parent_path(), 055))
    return nullptr;
  const std::string mark = std::to_string(::getpid()) + " " + hex(base::random_bytes(16)) + "\n";
  for (int attempt = 0; attempt < timings.attempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const bool written = ::write(fd, mark.data(), mark.size()) == static_cast<ssize_t>(mark.size());
      ::close(fd);
      if (written)
        return std::unique_ptr<RefreshLock>(new RefreshLock(path, mark));
      ::unlink(path.c_str());
      return nullptr;
    }
    struct stat seen {};
    if (abandoned(path, timings, seen)) {
      remove_if_same(path, seen);
      continue;
    }
    std::this_thread::sleep_for(timings.poll);
  }
  return nullptr;
}

RefreshLock::~RefreshLock() {
  auto content = base::read_file(path_);
  if (content && *content == mark_)
    ::unlink(path_.c_str());
}

}  // namespace core_client::device
