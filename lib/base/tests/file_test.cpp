#include "lib/base/file.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/base/testing/file_size_limit.h"

namespace fs = std::filesystem;

namespace {
fs::path fresh_dir() {
  auto dir = fs::temp_directory_path() / ("base-file-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(WriteFileAtomic, ReplacesWholeAndKeepsMode) {
  auto dir = fresh_dir();
  auto path = dir / "secret.json";
  ASSERT_TRUE(base::write_file_atomic(path, "old", 0600));
  ASSERT_TRUE(base::write_file_atomic(path, "new content", 0600));
  EXPECT_EQ(base::read_file(path).value(), "new content");
  EXPECT_FALSE(fs::exists(dir / "secret.json.new"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, FailureLeavesTheOldFile) {
  auto dir = fresh_dir();
  auto path = dir / "a.txt";
  ASSERT_TRUE(base::write_file_atomic(path, "kept"));
  // A file size limit below the new content makes the write itself fail.
  {
    base::testing::FileSizeLimit limit(2);
    EXPECT_FALSE(base::write_file_atomic(path, "lost"));
  }
  EXPECT_EQ(base::read_file(path).value(), "kept");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"a.txt"});
  fs::remove_all(dir);
}

TEST(WriteFileAtomic, ModeIsSetAtCreationWhateverTheUmask) {
  auto dir = fresh_dir();
  const mode_t old = ::umask(0077);
  ASSERT_TRUE(base::write_file_atomic(dir / "shared.txt", "x", 0644));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "shared.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  fs::remove_all(dir);
}

// Two processes writing one file at once: every read sees one writer's whole version, and
// neither writer fails for lack of the other's temporary.
TEST(WriteFileAtomic, ConcurrentWritersNeverMixOrEmptyTheFile) {
  auto dir = fresh_dir();
  auto path = dir / "credential";
  const std::string a(4096, 'a');
  const std::string b(8192, 'b');
  ASSERT_TRUE(base::write_file_atomic(path, a, 0600));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failures = 0;
    for (int i = 0; i < 300; ++i)
      failures += base::write_file_atomic(path, b, 0600) ? 0 : 1;
    ::_exit(failures == 0 ? 0 : 1);
  }
  int torn = 0;
  int failed_writes = 0;
  for (int i = 0; i < 300; ++i) {
    failed_writes += base::write_file_atomic(path, a, 0600) ? 0 : 1;
    auto read = base::read_file(path);
    if (!read || (*read != a && *read != b))
      ++torn;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(failed_writes, 0);
  EXPECT_EQ(entries(dir), std::vector<std::string>{"credential"});
  fs::remove_all(dir);
}

TEST(RemoveStaleTemporaries, RemovesOnlyWhatADeadWriterLeft) {
  auto dir = fresh_dir();
  // A process that has ended: a child that exits at once.
  const pid_t dead = ::fork();
  if (dead == 0)
    ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string dead_temp = ".device.pem.tmp-" + std::to_string(dead) + "-0123456789abcdef";
  const std::string live_temp = ".device.pem.tmp-1-0123456789abcdef";  // init runs
  const std::string own_temp = ".device.pem.tmp-" + std::to_string(::getpid()) + "-0123456789abcdef";
  for (const auto& name : {dead_temp, live_temp, own_temp, std::string("device.pem"), std::string(".tmp-x")})
    ASSERT_TRUE(base::write_file_atomic(dir / name, "PRIVATE KEY", 0600));
  base::remove_stale_temporaries(dir, true);
  std::vector<std::string> kept{live_temp, own_temp, "device.pem", ".tmp-x"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(entries(dir), kept);
  fs::remove_all(dir);
}

TEST(MakeOwnedFolder, CreatesPrivateFoldersAndRefusesOpenOrForeignOnes) {
  auto dir = fresh_dir();
  const mode_t old = ::umask(0);
  auto made = base::make_owned_folder(dir / "a" / "b");
  ::umask(old);
  ASSERT_TRUE(made) << made.error();
  for (const auto& folder : {dir / "a", dir / "a" / "b"}) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  ::chmod((dir / "a" / "b").c_str(), 0755);
  EXPECT_FALSE(base::make_owned_folder(dir / "a" / "b"));
  EXPECT_TRUE(base::make_owned_folder(dir / "a" / "b", 055));
  ::chmod((dir / "a" / "b").c_str(), 0777);
  EXPECT_FALSE(base::make_owned_folder(dir / "a" / "b", 055));
  fs::create_directory_symlink(dir / "a", dir / "link");
  EXPECT_FALSE(base::make_owned_folder(dir / "link"));
  fs::remove_all(dir);
}

TEST(OpenSecret, RefusesLinksAndFilesOthersCanReach) {
  auto dir = fresh_dir();
  ASSERT_TRUE(base::write_file_atomic(dir / "secret", "s", 0600));
  auto fd = base::open_secret(dir / "secret");
  ASSERT_TRUE(fd);
  ::close(*fd);
  EXPECT_EQ(base::open_secret(dir / "missing").error(), ENOENT);
  fs::create_symlink(dir / "secret", dir / "link");
  EXPECT_FALSE(base::open_secret(dir / "link"));
  ::chmod((dir / "secret").c_str(), 0644);
  EXPECT_EQ(base::open_secret(dir / "secret").error(), EPERM);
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
