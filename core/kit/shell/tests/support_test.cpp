#include "core/kit/shell/app/support.h"

#include <gtest/gtest.h>

namespace {

namespace support = core_shell::app::support;

TEST(ServerBase, DropsEveryTrailingSlashAndIgnoresTheArguments) {
  EXPECT_EQ(support::server_base({"zel", "--server", "http://elsewhere"}, "https://zel.example//"),
            "https://zel.example");
  EXPECT_EQ(support::server_base({}, "///"), "");
  EXPECT_EQ(support::server_base({}, "https://zel.example/api"), "https://zel.example/api");
}

struct Updates final : support::UpdateState {
  bool staged = false;
  std::expected<void, std::string> answer;
  std::vector<bool> launches;
  bool has_staged_release() const override { return staged; }
  std::expected<void, std::string> launch_updater(bool relaunch) override {
    launches.push_back(relaunch);
    return answer;
  }
};

TEST(UpdateAtQuit, StartsTheUpdaterOnlyForAStagedRelease) {
  Updates none;
  support::hand_over_update_at_quit(none, false);
  EXPECT_TRUE(none.launches.empty());

  Updates staged;
  staged.staged = true;
  support::hand_over_update_at_quit(staged, false);
  staged.answer = std::unexpected(std::string("no updater"));
  support::hand_over_update_at_quit(staged, true);
  EXPECT_EQ(staged.launches, (std::vector<bool>{false, true}));
}

}  // namespace
