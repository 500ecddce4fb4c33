#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/pane.h"

namespace zel_app_test {
namespace {

using zel_app::ui::compose::MessageBox;

// The main pane in a headless window with the room's thread open and the composer focused.
struct Composer : RootState {
  ui::Window* window = nullptr;

  void SetUp() override {
    signed_in_with_room_open();
    ui::WindowOptions options;
    options.headless = true;
    options.size = {1000, 700};
    window = app.window(ui::open_window(
        app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
    window->draw(true);
    box().focus.focus(*window);
    window->draw();
  }

  const MessageBox& box() { return state().composer->read(app); }
  bool key(const std::string& name, std::optional<std::string> typed, ui::Modifiers modifiers = {}) {
    const bool taken =
        window->dispatch_key_down(ui::KeyDownEvent{ui::Keystroke{modifiers, name, std::move(typed), {}}});
    window->draw();
    return taken;
  }
  void type(const std::string& text) {
    for (char c : text)
      key(std::string(1, c), std::string(1, c));
  }
  std::vector<std::string> frames_sent() {
    std::vector<std::string> out;
    while (auto frame = live_frames.try_recv())
      out.push_back(std::move(*frame));
    return out;
  }
};

TEST_F(Composer, EnterSendsTheTypedTextToTheOpenThreadAndEmptiesTheField) {
  type("On my");
  key("space", " ");
  type("way");
  EXPECT_EQ(box().text, "On my way");
  // Typing tells the thread at most once in two seconds.
  EXPECT_EQ(frames_sent(), std::vector<std::string>{R"({"t":"typing","thread":3000})"});
  now += 2;
  type("!");
  EXPECT_EQ(frames_sent(), std::vector<std::string>{R"({"t":"typing","thread":3000})"});

  EXPECT_TRUE(key("enter", "\r"));
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& message = std::get<cmd::SendThreadMessage>(commands[0]);
  EXPECT_EQ(message.thread, 3000);
  EXPECT_EQ(message.body, "On my way!");
  EXPECT_EQ(box().text, "");
  ASSERT_EQ(state().outbox.size(), 1u);
  EXPECT_EQ(state().outbox[0].body, "On my way!");

  // A blank field sends nothing; Shift+Enter starts a new line.
  type("  ");
  key("enter", "\r");
  EXPECT_TRUE(queued_commands().empty());
  key("enter", "\r", {.shift = true});
  EXPECT_EQ(box().text, "  \n");
}

TEST_F(Composer, InputMethodCompositionAndBackspaceWorkOnWholeCharacters) {
  type("Ahoj ");
  ui::InputHandler* input = window->focused_input_handler();
  ASSERT_NE(input, nullptr);
  // A pre-edit text is replaced by the next one and by the committed text.
  input->replace_and_mark_text_in_range(std::nullopt, "z", std::nullopt);
  input->replace_and_mark_text_in_range(std::nullopt, "ž", std::nullopt);
  EXPECT_EQ(box().marked, (ui::Utf16Range{5, 6}));
  input->replace_text_in_range(std::nullopt, "žluťoučký");
  EXPECT_EQ(box().text, "Ahoj žluťoučký");
  EXPECT_EQ(box().marked, std::nullopt);
  EXPECT_EQ(input->selected_text_range(), (ui::Utf16Range{14, 14}));
  EXPECT_EQ(input->text_for_range({5, 9}), "žluť");
  // A range past the end is held to the text.
  input->replace_text_in_range(ui::Utf16Range{13, 40}, "y");
  EXPECT_EQ(box().text, "Ahoj žluťoučky");
  for (int i = 0; i < 6; ++i)
    key("backspace", std::nullopt);
  EXPECT_EQ(box().text, "Ahoj žlu");
}

}  // namespace
}  // namespace zel_app_test
