#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/popout.h"

namespace zel_app_test {
namespace {

TEST(PopOutBounds, AreCentredAndHeldToTheDisplay) {
  struct Case {
    ui::Bounds area;
    ui::Bounds bounds;
  };
  const Case cases[] = {
      {{{0, 0}, {1920, 1080}}, {{740, 220}, {440, 640}}},
      {{{100, 50}, {1000, 700}}, {{380, 80}, {440, 640}}},
      {{{0, 0}, {400, 600}}, {{0, 0}, {400, 600}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.size.width);
    const auto bounds = zel_app::ui::centred_bounds({440, 640}, c.area);
    EXPECT_EQ(bounds.origin.x, c.bounds.origin.x);
    EXPECT_EQ(bounds.origin.y, c.bounds.origin.y);
    EXPECT_EQ(bounds.size.width, c.bounds.size.width);
    EXPECT_EQ(bounds.size.height, c.bounds.size.height);
  }
}

struct PopOut : RootState {
  void SetUp() override { signed_in_with_room_open(); }
  void pop(std::int64_t space) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::pop_out_chat(zel, space, cx); });
  }
};

TEST_F(PopOut, AChatOpensInItsOwnWindowOnceAndItsComposerSendsIntoIt) {
  pop(300);
  ASSERT_TRUE(state().popped_windows.contains(300));
  const auto handle = state().popped_windows.at(300);
  ui::Window* window = app.window(handle);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(queued(), std::vector<std::string>{"LoadSpaceChat"});
  EXPECT_TRUE(state().popped_out.contains(300));

  // Asked again, the same window comes forward.
  pop(300);
  EXPECT_EQ(state().popped_windows.at(300), handle);
  EXPECT_TRUE(queued().empty());

  apply(ev::ChatLoaded{reply<zel_model::Chat>("chat_300.json"), false});
  window->draw(true);
  for (char c : std::string("Hi"))
    window->dispatch_key_down(ui::KeyDownEvent{ui::Keystroke{{}, std::string(1, c), std::string(1, c), {}}});
  window->dispatch_key_down(ui::KeyDownEvent{ui::Keystroke{{}, "enter", std::string("\r"), {}}});
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& message = std::get<cmd::SendChatMessage>(commands[0]);
  EXPECT_EQ(message.space, 300);
  EXPECT_EQ(message.body, "Hi");
  // The typing notice named the popped chat's thread.
  auto frame = live_frames.try_recv();
  ASSERT_TRUE(frame);
  EXPECT_EQ(*frame, R"({"t":"typing","thread":)" +
                        std::to_string(state().popped_out.at(300).thread.value_or(0)) + "}");

  // Closing the window stops keeping the chat.
  app.remove_window(handle);
  EXPECT_FALSE(state().popped_windows.contains(300));
  EXPECT_FALSE(state().popped_out.contains(300));
}

}  // namespace
}  // namespace zel_app_test
