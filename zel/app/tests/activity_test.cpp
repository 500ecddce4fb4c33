#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/activity_page.h"

namespace zel_app_test {
namespace {

using zel_app::ui::state::Place;
using zel_app::ui::state::PlaceKind;

zel_model::Happened entry(std::int64_t thread, std::optional<std::int64_t> message) {
  zel_model::Happened h;
  h.kind = "message";
  h.id = 1;
  h.thread = thread;
  h.message = message;
  return h;
}

TEST_F(RootState, APeekAsksForTheEntrysConversationAndGoingThereOpensItAtTheMessage) {
  signed_in_with_room_open();
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.place = Place{PlaceKind::Activity};
    zel_app::ui::peek_activity(zel, entry(3000, std::nullopt), cx);
  });
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadThread"}));
  root->update(app,
               [](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::peek_activity(zel, entry(3000, 7), cx); });
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadThreadAround"}));
  // The peeked thread arrives beside the open conversation, not in its place.
  const auto open_before = state().open_thread->id;
  apply(ev::ThreadLoaded{
      std::make_shared<const zel_model::Conversation>(reply<zel_model::Conversation>("thread_3000.json"))});
  ASSERT_TRUE(state().side_thread);
  EXPECT_EQ(state().open_thread->id, open_before);
  EXPECT_EQ(state().place, (Place{PlaceKind::Activity}));

  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::open_peeked(zel, cx); });
  auto commands = queued_commands();
  ASSERT_FALSE(commands.empty());  // the open conversation's draft is kept first
  const auto* around = std::get_if<cmd::LoadThreadAround>(&commands.back());
  ASSERT_TRUE(around);
  EXPECT_EQ(around->thread, 3000);
  EXPECT_EQ(around->around, 7);
  EXPECT_EQ(state().place, Place{});
  EXPECT_EQ(state().pending_scroll, 7);
  EXPECT_FALSE(state().side_thread);
}

}  // namespace
}  // namespace zel_app_test
