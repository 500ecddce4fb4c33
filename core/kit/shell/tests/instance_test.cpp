#include "core/kit/shell/app/instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

namespace instance = core_shell::app::instance;
using namespace std::chrono_literals;
using Args = std::vector<std::string>;

TEST(HandOver, MessagesSplitAtZeroBytesAndRefuseWhatIsNotText) {
  using namespace std::string_literals;
  struct Case {
    std::string message;
    std::optional<Args> args;
  };
  const Case cases[] = {
      {"--open\0x"s, Args{"--open", "x"}},
      {"--open\0x\0"s, Args{"--open", "x", ""}},
      {"\0"s, Args{"", ""}},
      {"zel\0--open\0zel://space/4"s, Args{"zel", "--open", "zel://space/4"}},
      {"", std::nullopt},
      {"--open\0\xff"s, std::nullopt},
      {"\xc3\x28"s, std::nullopt},
      {"\xed\xa0\x80"s, std::nullopt},  // a surrogate is not UTF-8
      {std::string(65536, 'a'), Args{std::string(65536, 'a')}},
      {std::string(65537, 'a'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 40));
    EXPECT_EQ(instance::hand_over_args(c.message), c.args);
  }
}

TEST(HandOver, JoiningStopsAtTheLimitAndAtAZeroByte) {
  using namespace std::string_literals;
  EXPECT_EQ(instance::join_command_line({"zel", "--open", "x"}), "zel\0--open\0x"s);
  // 65,536 bytes in all fit; one more drops the last argument and what follows.
  const std::string big(65536 - 4, 'a');
  EXPECT_EQ(instance::join_command_line({"zel", big}).size(), 65536u);
  EXPECT_EQ(instance::join_command_line({"zel", big + "b", "c"}), "zel");
  EXPECT_EQ(instance::join_command_line({"zel", "a\0b"s, "c"}), "zel");
}

class Claims : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("zel-instance-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    if (saved) {
      ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path socket_path() const {
    return folder / ("core-instance-zel-" + instance::user_sid_string());
  }
  std::filesystem::path folder;
  std::optional<std::string> saved;
};

TEST_F(Claims, TheSecondStartHandsItsCommandLineToTheFirst) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Args> received;
  auto first = instance::claim_single_instance("zel", {"zel"}, [&](Args args) {
    std::lock_guard lock(mutex);
    received.push_back(std::move(args));
    arrived.notify_all();
  });
  ASSERT_TRUE(std::holds_alternative<instance::Serving>(first));
  // Closed to everyone but the user.
  const auto perms = std::filesystem::status(socket_path()).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  auto second =
      instance::claim_single_instance("zel", {"/usr/bin/zel", "--open", "zel://space/4"}, [](Args) {});
  EXPECT_TRUE(std::holds_alternative<instance::HandedOver>(second));
  std::unique_lock lock(mutex);
  ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return !received.empty(); }));
  EXPECT_EQ(received[0], (Args{"/usr/bin/zel", "--open", "zel://space/4"}));
}

TEST_F(Claims, ASocketLeftBehindIsTakenOver) {
  {
    // An instance that ended without removing its socket.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (socket_path()).string();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  auto claim = instance::claim_single_instance("zel", {"zel"}, [](Args) {});
  EXPECT_TRUE(std::holds_alternative<instance::Serving>(claim));
}

TEST_F(Claims, OfStartsRacingForAFreeNameOneServesAndTheOthersHandOver) {
  std::atomic<int> received{0};
  std::vector<instance::Claim> claims(6);
  std::vector<std::thread> starts;
  for (std::size_t i = 0; i < claims.size(); ++i) {
    starts.emplace_back([&, i] {
      claims[i] =
          instance::claim_single_instance("zel", {"zel", std::to_string(i)}, [&](Args) { ++received; });
    });
  }
  for (auto& t : starts)
    t.join();
  const auto serving = std::count_if(claims.begin(), claims.end(), [](const auto& c) {
    return std::holds_alternative<instance::Serving>(c);
  });
  const auto handed = std::count_if(claims.begin(), claims.end(), [](const auto& c) {
    return std::holds_alternative<instance::HandedOver>(c);
  });
  EXPECT_EQ(serving, 1);
  EXPECT_EQ(handed, 5);
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (received < 5 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(received, 5);
}

TEST_F(Claims, AListenerOfAnotherUserGetsNothing) {
  if (::getuid() != 0)
    GTEST_SKIP() << "needs root to run the listener as another user";
  const uid_t nobody = 65534;
  // Somewhere the other user can reach.
  const std::filesystem::path theirs =
      std::filesystem::temp_directory_path() / ("zel-instance-theirs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(theirs);
  ASSERT_EQ(::chown(theirs.c_str(), nobody, nobody), 0);
  const std::string path = (theirs / "core-instance-zel").string();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
      ::_exit(1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
      ::_exit(1);
    (void)::write(ready[1], "x", 1);
    const int client = ::accept(fd, nullptr, nullptr);
    char c;
    ::_exit(client >= 0 && ::read(client, &c, 1) > 0 ? 2 : 0);
  }
  ::close(ready[1]);
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(instance::hand_over(path, "zel"), std::unexpected(std::string("the pipe is not this account's")));
  int status = 0;
  ::waitpid(child, &status, 0);
  // Nothing was written to it.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(ready[0]);
  std::filesystem::remove_all(theirs);
}

TEST_F(Claims, NoPrivateRuntimeFolderMeansRunningAlone) {
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_all);
  EXPECT_TRUE(
      std::holds_alternative<instance::Alone>(instance::claim_single_instance("zel", {"zel"}, [](Args) {})));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(
      std::holds_alternative<instance::Alone>(instance::claim_single_instance("zel", {"zel"}, [](Args) {})));
}

}  // namespace
