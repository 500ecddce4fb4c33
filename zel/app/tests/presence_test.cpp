#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/presence.h"

namespace zel_app_test {
namespace {

using zel_app::ui::IdleSample;

TEST_F(RootState, PresenceIsReportedOnlyWhenItChanges) {
  make();
  struct Step {
    IdleSample sample;
    std::optional<std::string> frame;
  };
  const Step steps[] = {
      {{true, 10}, std::nullopt},         // never idle: nothing to say
      {{true, 299}, std::nullopt},        // just under five minutes
      {{true, 300}, R"({"t":"idle"})"},   // five minutes
      {{true, 4000}, std::nullopt},       // still idle
      {{false, 0}, R"({"t":"active"})"},  // the system does not answer: active
      {{false, 0}, std::nullopt},        {{true, 301}, R"({"t":"idle"})"}, {{true, 0}, R"({"t":"active"})"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    root->update(app,
                 [&](Zel& zel, ui::Context<Zel>&) { zel_app::ui::presence_update(zel, steps[i].sample); });
    auto frame = live_frames.try_recv();
    EXPECT_EQ(frame, steps[i].frame);
    EXPECT_FALSE(live_frames.try_recv());
  }
}

TEST(Presence, IdleTimeSurvivesTheTickCounterWrapping) {
  EXPECT_EQ(zel_app::ui::idle_seconds_between(1000, 301000), 300u);
  EXPECT_EQ(zel_app::ui::idle_seconds_between(0xFFFFFC18u, 298999), 299u);  // 1000 ms before the wrap
  EXPECT_EQ(zel_app::ui::idle_seconds_between(5, 5), 0u);
}

}  // namespace
}  // namespace zel_app_test
