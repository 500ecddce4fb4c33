#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace core_client::device {

// How long the refresh lock is waited for and when a left-over one counts as abandoned.
struct RefreshLockTimings {
  int attempts = 200;
  std::chrono::milliseconds poll{50};
  // A lock file counts as abandoned only after the longest rotation can have ended: three
  // refresh requests of at most 30 seconds each with their pauses, and a margin.
  std::int64_t stale_seconds = 120;
};

// The refresh lock file shared with the other applications' processes: whoever creates it
// (create-new) holds it. The holder writes its process id and a random mark into it, so that
// a lock whose holder still runs is never taken over and only the holder removes it.
class RefreshLock {
 public:
  // Waits for the lock; nothing when another holder still has it after the last attempt (the
  // caller then leaves the rotation to that holder). The folder is made private to the user
  // (others may read it) and a folder another user owns or can write is refused (nothing).
  static std::unique_ptr<RefreshLock> take(const std::filesystem::path& path,
                                           const RefreshLockTimings& timings);

  RefreshLock(const RefreshLock&) = delete;
  RefreshLock& operator=(const RefreshLock&) = delete;
  // Removes the file if it is still the one this holder made.
  ~RefreshLock();

 private:
  RefreshLock(std::filesystem::path path, std::string mark)
      : path_(std::move(path)), mark_(std::move(mark)) {}
  std::filesystem::path path_;
  std::string mark_;
};

}  // namespace core_client::device
