#include "lib/platform/last_input.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

TEST(LastInput, ADisplayThatIsNotThereAnswersUnknown) {
  auto reader = platform::x_last_input(":247");
  EXPECT_EQ(reader->idle_milliseconds(), std::nullopt);
  EXPECT_EQ(reader->idle_milliseconds(), std::nullopt);
}

TEST(LastInput, TheStandInAnswersForTheProcessUntilItIsTakenOut) {
  auto previous = platform::set_last_input(std::make_unique<platform::FixedLastInput>(301000));
  EXPECT_EQ(platform::last_input().idle_milliseconds(), 301000u);
  auto stand_in = platform::set_last_input(std::move(previous));
  EXPECT_EQ(stand_in->idle_milliseconds(), 301000u);
}

// A real X server answers through its screensaver extension (skipped without Xvfb).
TEST(LastInput, AnXServerTellsTheIdleTime) {
  const std::filesystem::path xvfb = "/usr/bin/Xvfb";
  if (!std::filesystem::exists(xvfb))
    GTEST_SKIP() << "no Xvfb";
  const int number = 180 + static_cast<int>(getpid() % 60);
  const std::string display = ":" + std::to_string(number);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    execl(xvfb.c_str(), "Xvfb", display.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int i = 0; i < 400 && !std::filesystem::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const bool up = std::filesystem::exists(socket);
  auto reader = platform::x_last_input(display);
  const auto idle = up ? reader->idle_milliseconds() : std::nullopt;
  reader.reset();
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  if (!up)
    GTEST_SKIP() << "Xvfb did not start on " << display;
  EXPECT_TRUE(idle.has_value());
}

}  // namespace
