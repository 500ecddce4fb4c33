#include "lib/base/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {
namespace {

std::string describe_errno(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::expected<FileLock, std::string> lock_with(const std::filesystem::path& path, int operation) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(describe_errno("cannot open lock", path));
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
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
  if (fd < 0) return std::unexpected(describe_errno("cannot open", path));
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string error = describe_errno("cannot read", path);
      ::close(fd);
      return std::unexpected(error);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

std::expected<void, std::string> write_file_atomic(const std::filesystem::path& path, std::string_view data,
                                                   unsigned mode) {
  std::filesystem::path temp = path;
  temp += ".new";
  return write_file_atomic_via(path, temp, data, mode);
}

std::expected<void, std::string> write_file_atomic_via(const std::filesystem::path& path,
                                                       const std::filesystem::path& temp, std::string_view data,
                                                       unsigned mode) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(describe_errno("cannot create", temp));
  ::fchmod(fd, mode);
  const char* at = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string error = describe_errno("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return std::unexpected(error);
    }
    at += n;
    left -= static_cast<size_t>(n);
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

std::expected<FileLock, std::string> FileLock::acquire(const std::filesystem::path& path) {
  return lock_with(path, LOCK_EX);
}

std::expected<FileLock, std::string> FileLock::try_acquire(const std::filesystem::path& path) {
  return lock_with(path, LOCK_EX | LOCK_NB);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace base
