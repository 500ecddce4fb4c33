#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Reads a whole file; the error is a short text naming the failure.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

// Writes a whole file through a temporary of its own and a rename, so readers see the old
// content or the new one, never a part, and two writers of one file never share a temporary:
// the last rename wins whole. The temporary lies beside the file as
// ".<name>.tmp-<pid>-<random>", is created exclusively without following a link, and has
// `mode` (0600 for secrets) from its creation whatever the umask. The data is flushed to disk
// before the rename; on failure the temporary is removed and the old file stays.
std::expected<void, std::string> write_file_atomic(const std::filesystem::path& path,
                                                   std::string_view data,
                                                   unsigned mode = 0644);

// The same through a temporary the caller has named (and may have created; it must lie in the
// same folder); it is not followed when a link, and is removed when the write or rename fails.
std::expected<void, std::string> write_file_atomic_via(const std::filesystem::path& path,
                                                       const std::filesystem::path& temp,
                                                       std::string_view data,
                                                       unsigned mode = 0644);

// A fresh name for a temporary of `path` in the form write_file_atomic uses, for writers that
// commit it themselves (by a link, say); create it with O_CREAT|O_EXCL|O_NOFOLLOW.
std::filesystem::path temporary_for(const std::filesystem::path& path);

// Removes the temporaries of whole-file writes in `folder` whose writing process no longer
// runs (a killed write leaves its temporary behind). With `secret`, their content is
// overwritten before they go. Called when a store opens.
void remove_stale_temporaries(const std::filesystem::path& folder, bool secret = false);

// Makes `folder` and its missing parents, each new one with mode 0700 from its creation, and
// checks it: a real folder (not a link), owned by the user, and giving others no permission
// beyond `others_may` (0: private; 055: others may read and enter but not write).
std::expected<void, std::string> make_owned_folder(const std::filesystem::path& folder,
                                                   unsigned others_may = 0);

// Opens a file of secrets for reading without following a link; a file that another user owns
// or that others may read or write is refused. The error is an errno value: ENOENT when there is
// no such file, EPERM when it is refused.
std::expected<int, int> open_secret(const std::filesystem::path& path);

// Cryptographically random bytes from the kernel.
std::string random_bytes(std::size_t count);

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
