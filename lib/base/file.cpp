#include "lib/base/file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "lib/base/check.h"

namespace base {
namespace {

std::string describe_errno(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::expected<FileLock, std::string> lock_with(const std::filesystem::path& path, int operation) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return std::unexpected(describe_errno("cannot open lock", path));
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR)
      continue;
    bool busy = errno == EWOULDBLOCK;
    std::string error = busy ? std::string("locked") : describe_errno("cannot lock", path);
    ::close(fd);
    return std::unexpected(error);
  }
  return FileLock(fd);
}

}  // namespace

std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::unexpected(describe_errno("cannot open", path));
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      std::string error = describe_errno("cannot read", path);
      ::close(fd);
      return std::unexpected(error);
    }
    if (n == 0)
      break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

namespace {

constexpr std::string_view kTempMark = ".tmp-";

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

// The writer's process id in a temporary's name, or 0 when the name is not one of ours.
pid_t temporary_writer(std::string_view name) {
  if (!name.starts_with('.'))
    return 0;
  const auto mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos)
    return 0;
  std::string_view rest = name.substr(mark + kTempMark.size());
  const auto dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 16)
    return 0;
  pid_t pid = 0;
  for (char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9' || pid > 100000000)
      return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool running(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void overwrite_and_remove(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      const std::string zeros(static_cast<size_t>(std::min<off_t>(info.st_size, off_t{1} << 20)), '\0');
      for (off_t done = 0; done < info.st_size; done += static_cast<off_t>(zeros.size()))
        if (zeros.empty() || !write_all(fd, zeros))
          break;
      ::fsync(fd);
    }
    ::close(fd);
  }
  ::unlink(path.c_str());
}

}  // namespace

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t n = ::getrandom(bytes.data() + filled, count - filled, 0);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // The kernel has always answered since 3.17; this is not a condition to handle.
      BASE_FATAL("the kernel's random source answers");
    }
    filled += static_cast<std::size_t>(n);
  }
  return bytes;
}

std::filesystem::path temporary_for(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.filename().string() + std::string(kTempMark) +
                               std::to_string(::getpid()) + "-" + hex(random_bytes(8)));
}

namespace {

// Writes, flushes and renames an open temporary into place; removes it on failure.
std::expected<void, std::string> commit(int fd,
                                        const std::filesystem::path& temp,
                                        const std::filesystem::path& path,
                                        std::string_view data,
                                        unsigned mode) {
  // The umask may have taken bits away at creation; the mode is set exactly.
  if (::fchmod(fd, mode & 07777) != 0 || !write_all(fd, data)) {
    std::string error = describe_errno("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(error);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string error = describe_errno("cannot flush", temp);
    ::unlink(temp.c_str());
    return std::unexpected(error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string error = describe_errno("cannot replace", path);
    ::unlink(temp.c_str());
    return std::unexpected(error);
  }
  return {};
}

}  // namespace

std::expected<void, std::string> write_file_atomic(const std::filesystem::path& path,
                                                   std::string_view data,
                                                   unsigned mode) {
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = temporary_for(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0)
    return std::unexpected(describe_errno("cannot create", temp));
  return commit(fd, temp, path, data, mode);
}

std::expected<void, std::string> write_file_atomic_via(const std::filesystem::path& path,
                                                       const std::filesystem::path& temp,
                                                       std::string_view data,
                                                       unsigned mode) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
  if (fd < 0)
    return std::unexpected(describe_errno("cannot create", temp));
  return commit(fd, temp, path, data, mode);
}

void remove_stale_temporaries(const std::filesystem::path& folder, bool secret) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t writer = temporary_writer(entry.path().filename().native());
    if (writer <= 0 || writer == ::getpid() || running(writer))
      continue;
    if (secret)
      overwrite_and_remove(entry.path());
    else
      ::unlink(entry.path().c_str());
  }
}

std::expected<void, std::string> make_owned_folder(const std::filesystem::path& folder, unsigned others_may) {
  std::filesystem::path built;
  for (const auto& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
      return std::unexpected(describe_errno("cannot create", built));
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0)
    return std::unexpected(describe_errno("cannot examine", folder));
  if (!S_ISDIR(info.st_mode))
    return std::unexpected(folder.string() + " is not a folder of its own");
  if (info.st_uid != ::geteuid())
    return std::unexpected(folder.string() + " belongs to another user");
  if ((info.st_mode & 077 & ~others_may) != 0)
    return std::unexpected(folder.string() + " is open to other users");
  return {};
}

std::expected<int, int> open_secret(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return std::unexpected(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return std::unexpected(error);
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    ::close(fd);
    return std::unexpected(EPERM);
  }
  return fd;
}

std::expected<FileLock, std::string> FileLock::acquire(const std::filesystem::path& path) {
  return lock_with(path, LOCK_EX);
}

std::expected<FileLock, std::string> FileLock::try_acquire(const std::filesystem::path& path) {
  return lock_with(path, LOCK_EX | LOCK_NB);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

}  // namespace base
