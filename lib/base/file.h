#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Reads a whole file; the error is a short text naming the failure.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Writes a whole file through "<path>.new" and a rename, so readers see the old
// content or the new one, never a part. The data is flushed to disk before the
// rename. `mode` applies to the new file (0600 for secrets).
std::expected<void, std::string> write_file_atomic(const std::filesystem::path& path, std::string_view data,
                                                   unsigned mode = 0644);
// The same through a temporary file the caller names (it must lie in the same folder); the
// temporary is removed when the write or the rename fails.
std::expected<void, std::string> write_file_atomic_via(const std::filesystem::path& path,
                                                       const std::filesystem::path& temp, std::string_view data,
                                                       unsigned mode = 0644);

// An exclusive advisory lock on a file (flock), held while the object lives.
class FileLock {
 public:
  // Blocks until the lock is taken.
  static std::expected<FileLock, std::string> acquire(const std::filesystem::path& path);
  // Returns an error "locked" at once when another holder has it.
  static std::expected<FileLock, std::string> try_acquire(const std::filesystem::path& path);

  // Takes ownership of a descriptor that already holds the lock.
  explicit FileLock(int fd) : fd_(fd) {}
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  int fd_ = -1;
};

}  // namespace base
