#include "lib/platform/desktop.h"

#include <gtest/gtest.h>

namespace {

TEST(IdleSeconds, CountsWholeSecondsAcrossTheWrapOfTheTickCounter) {
  struct Case {
    std::uint32_t now, last, seconds;
  };
  const Case cases[] = {
      {10'000, 10'000, 0},
      {10'999, 10'000, 0},
      {11'000, 10'000, 1},
      {310'000, 10'000, 300},
      // The counter wrapped 2 s after the last input and has run 3.5 s since.
      {3'500, 0xFFFFFFFFu - 1'999u, 5},
      {0, 0xFFFFFFFFu, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " " << c.last);
    EXPECT_EQ(platform::idle_seconds_between(c.now, c.last), c.seconds);
  }
}

struct Fake final : platform::Desktop {
  std::optional<std::uint32_t> idle_seconds() override { return 42; }
  bool high_contrast() override { return true; }
  void reveal_file(const std::filesystem::path&) override {}
  void open_file(const std::filesystem::path&) override {}
};

TEST(Desktop, AReplacedDesktopAnswersUntilTheOldOneIsPutBack) {
  EXPECT_FALSE(platform::desktop().high_contrast());
  auto old = platform::set_desktop(std::make_unique<Fake>());
  EXPECT_EQ(platform::desktop().idle_seconds(), 42u);
  EXPECT_TRUE(platform::desktop().high_contrast());
  (void)platform::set_desktop(std::move(old));
  EXPECT_EQ(platform::desktop().idle_seconds(), std::nullopt);
}

}  // namespace
