#include "core/client/refresh_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "lib/base/file.h"
#include "lib/base/testing/other_user.h"

namespace fs = std::filesystem;
using core_client::device::RefreshLock;

namespace {

class RefreshLockFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("refresh-lock-" + std::to_string(::getpid())) / "suite";
    fs::remove_all(folder_.parent_path());
    path_ = folder_ / "refresh.lock";
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }
  void plant(std::string_view content, std::chrono::seconds age) {
    ASSERT_TRUE(base::make_owned_folder(folder_, 055));
    { std::ofstream(path_) << content; }
    fs::last_write_time(path_, fs::file_time_type::clock::now() - age);
  }
  static pid_t ended_process() {
    const pid_t pid = ::fork();
    if (pid == 0)
      ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  }
  core_client::device::RefreshLockTimings quick_{3, std::chrono::milliseconds(1), 120};
  fs::path folder_;
  fs::path path_;
};

TEST_F(RefreshLockFile, TheHolderRemovesOnlyItsOwnFile) {
  {
    auto lock = RefreshLock::take(path_, quick_);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(RefreshLock::take(path_, quick_), nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(folder_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  EXPECT_FALSE(fs::exists(path_));

  // Another process took the lock over while this one held it: its file stays.
  auto lock = RefreshLock::take(path_, quick_);
  ASSERT_NE(lock, nullptr);
  fs::remove(path_);
  plant("1 other\n", std::chrono::seconds(0));
  lock.reset();
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(RefreshLockFile, ALockIsStaleOnlyWhenOldAndItsHolderHasEnded) {
  struct Case {
    std::string name;
    std::string content;
    std::chrono::seconds age;
    bool taken;
  };
  const std::string ended = std::to_string(ended_process()) + " mark\n";
  const std::string alive = std::to_string(::getppid()) + " mark\n";
  const Case cases[] = {
      {"a minute old, as the old limit had it", "", std::chrono::seconds(61), false},
      {"past the longest rotation, no holder named", "", std::chrono::seconds(121), true},
      {"past the longest rotation, holder ended", ended, std::chrono::seconds(121), true},
      {"past the longest rotation, holder alive", alive, std::chrono::seconds(3600), false},
      {"fresh, holder ended", ended, std::chrono::seconds(0), false},
      {"in the future", "", std::chrono::seconds(-3600), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plant(c.content, c.age);
    auto lock = RefreshLock::take(path_, quick_);
    EXPECT_EQ(lock != nullptr, c.taken);
    lock.reset();
    EXPECT_EQ(fs::exists(path_), !c.taken);
    fs::remove(path_);
  }
}

// Another local account that pre-creates the folder (open to all) cannot make this user wait on
// or remove its lock files: the folder is refused.
TEST_F(RefreshLockFile, AFolderAnotherUserMadeIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << base::testing::kNotRoot;
  ASSERT_TRUE(base::make_owned_folder(folder_.parent_path(), 055));
  ::chmod(folder_.parent_path().c_str(), 01777);
  auto planted = base::testing::as_other_user([&] { return ::mkdir(folder_.c_str(), 0777) == 0 ? 0 : 1; });
  ASSERT_TRUE(planted);
  ASSERT_EQ(*planted, 0);
  EXPECT_EQ(RefreshLock::take(path_, quick_), nullptr);
  EXPECT_FALSE(fs::exists(path_));
}

}  // namespace
