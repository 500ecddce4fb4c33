#include "lib/base/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path fresh_dir() {
  auto dir = fs::temp_directory_path() / ("base-file-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}
}  // namespace

TEST(WriteFileAtomic, ReplacesWholeAndKeepsMode) {
  auto dir = fresh_dir();
  auto path = dir / "secret.json";
  ASSERT_TRUE(base::write_file_atomic(path, "old", 0600));
  ASSERT_TRUE(base::write_file_atomic(path, "new content", 0600));
  EXPECT_EQ(base::read_file(path).value(), "new content");
  EXPECT_FALSE(fs::exists(dir / "secret.json.new"));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, FailureLeavesTheOldFile) {
  auto dir = fresh_dir();
  auto path = dir / "a.txt";
  ASSERT_TRUE(base::write_file_atomic(path, "kept"));
  // A directory where the temporary must go makes the write fail.
  fs::create_directories(dir / "a.txt.new");
  EXPECT_FALSE(base::write_file_atomic(path, "lost"));
  EXPECT_EQ(base::read_file(path).value(), "kept");
  fs::remove_all(dir);
}

TEST(FileLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  auto dir = fresh_dir();
  auto path = dir / "refresh.lock";
  {
    auto first = base::FileLock::acquire(path);
    ASSERT_TRUE(first);
    auto second = base::FileLock::try_acquire(path);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "locked");
  }
  EXPECT_TRUE(base::FileLock::try_acquire(path));
  fs::remove_all(dir);
}
