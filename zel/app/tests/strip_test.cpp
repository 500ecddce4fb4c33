#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/strip.h"

namespace zel_app_test {
namespace {

using zel_app::ui::StripEntry;
using zel_app::ui::StripPlace;
using P = StripPlace;

TEST_F(RootState, StripPlacesComeFromTheStoredOrderWithEveryPlaceOnce) {
  make();
  struct Case {
    const char* name;
    std::vector<zel_model::AppSlot> stored;
    std::vector<StripEntry> places;
  };
  const Case cases[] = {
      {"nothing stored: the default order, all pinned",
       {},
       {{P::Activity, true},
        {P::Conversations, true},
        {P::Calendar, true},
        {P::Calls, true},
        {P::Files, true}}},
      {"the older keys merge into the conversations, pinned when either is",
       {{"teams", false}, {"chat", true}, {"calendar", true}},
       {{P::Conversations, true},
        {P::Calendar, true},
        {P::Activity, true},
        {P::Calls, true},
        {P::Files, true}}},
      {"unknown keys are skipped, duplicates keep the first",
       {{"papers", false}, {"games", true}, {"papers", true}, {"calls", false}},
       {{P::Files, false},
        {P::Calls, false},
        {P::Activity, true},
        {P::Conversations, true},
        {P::Calendar, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.strip_places = c.stored; });
    EXPECT_EQ(zel_app::ui::strip_places(state()), c.places);
  }
}

TEST(StripPlaces, ADraggedPlaceTakesTheTargetsIndexAndItsPin) {
  const std::vector<StripEntry> places = {{P::Activity, true},
                                          {P::Conversations, true},
                                          {P::Calendar, true},
                                          {P::Calls, false},
                                          {P::Files, false}};
  struct Case {
    const char* name;
    P dragged, target;
    std::vector<StripEntry> moved;
  };
  const Case cases[] = {
      {"down: after the target",
       P::Activity,
       P::Calendar,
       {{P::Conversations, true},
        {P::Calendar, true},
        {P::Activity, true},
        {P::Calls, false},
        {P::Files, false}}},
      {"up: before the target",
       P::Calendar,
       P::Activity,
       {{P::Calendar, true},
        {P::Activity, true},
        {P::Conversations, true},
        {P::Calls, false},
        {P::Files, false}}},
      {"an unpinned place dropped on a pinned one is pinned",
       P::Files,
       P::Conversations,
       {{P::Activity, true},
        {P::Files, true},
        {P::Conversations, true},
        {P::Calendar, true},
        {P::Calls, false}}},
      {"a pinned place dropped on an unpinned one keeps its pin",
       P::Activity,
       P::Files,
       {{P::Conversations, true},
        {P::Calendar, true},
        {P::Calls, false},
        {P::Files, false},
        {P::Activity, true}}},
      {"onto itself: nothing", P::Calls, P::Calls, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zel_app::ui::moved_strip_places(places, c.dragged, c.target), c.moved);
  }
}

TEST_F(RootState, StoringTheStripKeepsItAndTellsTheService) {
  make();
  (void)queued();
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel_app::ui::set_strip_places(zel, {{P::Files, false}, {P::Conversations, true}});
  });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto* apps = std::get_if<cmd::SetStripApps>(&commands[0]);
  ASSERT_TRUE(apps);
  EXPECT_EQ(apps->apps, (std::vector<zel_model::AppSlot>{{"papers", false}, {"conversations", true}}));
  EXPECT_EQ(zel_app::ui::strip_places(state()).front(), (StripEntry{P::Files, false}));
}

}  // namespace
}  // namespace zel_app_test
