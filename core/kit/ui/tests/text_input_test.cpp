#include "lib/widgets/text_input.h"

#include <gtest/gtest.h>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/system.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/paragraphs.h"
#include "lib/widgets/theme.h"

namespace {

using widgets::InputState;

ui::Keystroke key(std::string name, std::optional<std::string> ch = std::nullopt, ui::Modifiers m = {}) {
  return ui::Keystroke{m, std::move(name), std::move(ch), std::nullopt};
}
ui::Modifiers ctrl() {
  return {.control = true};
}
ui::Modifiers shift() {
  return {.shift = true};
}

// A window holding one input at (10, 10), 300 wide.
struct InputFixture : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  std::optional<ui::Entity<InputState>> state;
  ui::Window* window = nullptr;
  std::vector<std::string> changes;
  ui::Subscription changed;

  void open(InputState initial) {
    ui_test::gui_app();
    widgets::init(app);
    core_ui::looks::apply_looks(app);
    state = app.new_entity<InputState>([&](ui::Context<InputState>&) { return std::move(initial); });
    changed = app.subscribe<widgets::InputChanged>(
        *state, [this](auto, const widgets::InputChanged& e, ui::App&) { changes.push_back(e.value); });
    ui::WindowOptions o;
    o.headless = true;
    o.size = {340, 200};
    auto s = *state;
    window = app.window(ui::open_window(app, o, [s](ui::Window&, ui::App&) {
      return ui::div().p(10).flex_col().items_start().child(
          widgets::text_input(s).refine(ui::Refinement().w(300)));
    }));
    window->draw(true);
  }
  const InputState& st() { return state->read(app); }
  void press(ui::Keystroke k) {
    window->dispatch_key_down({std::move(k)});
    window->draw();
  }
  void type(std::string_view text) {
    for (char c : text)
      press(key(std::string(1, c), std::string(1, c)));
  }
  void mouse(ui::Point p, int clicks = 1, bool release = true) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, clicks});
    if (release)
      window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, clicks});
    window->draw();
  }
};

TEST_F(InputFixture, TypingThroughTheWindowEditsAndTellsEachChange) {
  open(InputState::single_line());
  mouse({100, 26});
  ASSERT_TRUE(st().focus_handle().is_focused(*window));
  type("hi there");
  EXPECT_EQ(st().value(), "hi there");
  EXPECT_EQ(changes.back(), "hi there");
  EXPECT_EQ(changes.size(), 8u);
  press(key("left", std::nullopt, ctrl()));
  press(key("backspace"));
  EXPECT_EQ(st().value(), "hithere");
  press(key("z", "z", ctrl()));
  EXPECT_EQ(st().value(), "hi there");
  press(key("home"));
  press(key("right", std::nullopt, shift()));
  press(key("right", std::nullopt, shift()));
  press(key("x", "x", ctrl()));
  EXPECT_EQ(st().value(), " there");
  press(key("end"));
  press(key("v", "v", ctrl()));
  EXPECT_EQ(st().value(), " therehi");
  // Enter types nothing into a single-line input.
  press(key("enter", "\r"));
  EXPECT_EQ(st().value(), " therehi");
}

TEST_F(InputFixture, CopyPutsExactlyThePlainTextOnTheClipboard) {
  open(InputState::single_line());
  mouse({100, 26});
  type("copy me");
  press(key("a", "a", ctrl()));
  press(key("c", "c", ctrl()));
  const auto entries = ui::read_clipboard();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(std::get<std::string>(entries[0].value), "copy me");
}

TEST_F(InputFixture, PointerSelectsByDragDoubleAndTripleClick) {
  open(InputState::single_line());
  widgets::edit_input(*state, app, [](InputState& s) { s.set_value("alpha beta gamma"); });
  window->draw(true);
  // The text starts at 21 (margin, border, padding); a press on the padding puts the caret at the end.
  mouse({13, 26});
  EXPECT_EQ(st().head(), 16u);
  mouse({21.5f, 26});
  EXPECT_EQ(st().head(), 0u);
  // Drag from the start to beyond the input's right edge.
  window->dispatch_mouse_down({ui::MouseButton::Left, {21.5f, 26}, {}, 1});
  window->dispatch_mouse_move({{330, 100}, ui::MouseButton::Left, {}});
  window->dispatch_mouse_up({ui::MouseButton::Left, {330, 100}, {}, 1});
  EXPECT_EQ(st().selected_range(), (widgets::TextRange{0, 16}));
  // A double click on "beta" selects the word.
  const float beta_x = 10 + 11 + st().layout->position_for_index(8).x;
  mouse({beta_x, 26}, 2);
  EXPECT_EQ(st().copy_text(), "beta");
  mouse({beta_x, 26}, 3);
  EXPECT_EQ(st().copy_text(), "alpha beta gamma");
}

TEST_F(InputFixture, InputMethodCompositionThroughTheWindowsBridge) {
  open(InputState::single_line());
  mouse({100, 26});
  type("ab");
  // The window asks for the focused input's handler afresh each time (each frame registers it).
  auto bridge = [&] {
    auto* h = window->focused_input_handler();
    EXPECT_NE(h, nullptr);
    return h;
  };
  bridge()->replace_and_mark_text_in_range(std::nullopt, "ni", ui::Utf16Range{2, 2});
  window->draw();
  EXPECT_EQ(st().value(), "abni");
  EXPECT_EQ(bridge()->marked_text_range(), (ui::Utf16Range{2, 4}));
  const auto caret = bridge()->bounds_for_range({4, 4});
  ASSERT_TRUE(caret);
  EXPECT_GT(caret->left(), 21.f);
  // The pre-edit is drawn underlined: a thin quad under it.
  const auto thin = std::count_if(window->display_list().cmds.begin(), window->display_list().cmds.end(),
                                  [](const auto& c) {
                                    const auto* q = std::get_if<ui::QuadCmd>(&c);
                                    return q && q->bounds.size.height == 1.f;
                                  });
  EXPECT_EQ(thin, 1);
  // The committed text replaces the pre-edit.
  bridge()->replace_text_in_range(bridge()->marked_text_range(), "你");
  window->draw();
  EXPECT_EQ(st().value(), "ab你");
  EXPECT_EQ(bridge()->selected_text_range(), (ui::Utf16Range{3, 3}));
  EXPECT_EQ(bridge()->text_for_range({0, 3}), "ab你");
  EXPECT_EQ(bridge()->character_index_for_point({12, 26}), 0u);
  EXPECT_EQ(bridge()->character_index_for_point({330, 26}), 3u);
}

TEST_F(InputFixture, TextAreaMovesByLineAndIndents) {
  open(InputState::multi_line());
  mouse({100, 26});
  type("one");
  press(key("enter", "\r"));
  type("two");
  EXPECT_EQ(st().value(), "one\ntwo");
  press(key("up"));
  EXPECT_EQ(st().head(), 3u);
  press(key("tab", "\t"));
  EXPECT_EQ(st().value(), "one    \ntwo");
  press(key("down", std::nullopt, shift()));
  EXPECT_EQ(st().copy_text(), "\ntwo");
}

}  // namespace

namespace {

// A layout made from the one before an edit measures exactly as one made afresh.
TEST(Paragraphs, ReusedLayoutsMatchAFreshLayoutAfterEveryKindOfEdit) {
  ui_test::gui_app();
  ui::TextSystem system;
  const ui::TextRun style{
      0, ui::Font{"DejaVu Sans", 14, 400, false}, ui::black(), std::nullopt, std::nullopt, std::nullopt, 1};
  const std::string base =
      "first line\nsecond line that is long enough to wrap at a narrow width\n\nfourth\nfifth";
  struct Case {
    const char* name;
    std::string after;
  };
  const Case cases[] = {
      {"type in the middle",
       "first line\nsecond line that is long enough to wrap at a narrow widthX\n\nfourth\nfifth"},
      {"join two lines",
       "first line\nsecond line that is long enough to wrap at a narrow width\nfourth\nfifth"},
      {"split a line",
       "first\n line\nsecond line that is long enough to wrap at a narrow width\n\nfourth\nfifth"},
      {"type at the start",
       "Zfirst line\nsecond line that is long enough to wrap at a narrow width\n\nfourth\nfifth"},
      {"type at the end", base + "!"},
      {"delete the first line", "second line that is long enough to wrap at a narrow width\n\nfourth\nfifth"},
      {"empty", ""},
  };
  const auto before = widgets::Paragraphs::layout(system, base, style, 160, 18, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reused = widgets::Paragraphs::layout(system, c.after, style, 160, 18, before);
    const auto fresh = widgets::Paragraphs::layout(system, c.after, style, 160, 18, nullptr);
    ASSERT_EQ(reused->paras().size(), fresh->paras().size());
    EXPECT_EQ(reused->size(), fresh->size());
    for (std::size_t i = 0; i <= c.after.size(); ++i)
      EXPECT_EQ(reused->position_for_index(i), fresh->position_for_index(i)) << i;
    for (float y = 0; y < fresh->size().height; y += 9)
      for (float x : {0.f, 40.f, 200.f})
        EXPECT_EQ(reused->index_for_point({x, y}), fresh->index_for_point({x, y}));
  }
}

}  // namespace

namespace {

TEST_F(InputFixture, TheCaretBlinksAndShowsSteadilyWhileTyping) {
  open(InputState::single_line());
  auto& clock = static_cast<ui::ManualDispatcher&>(app.dispatcher());
  auto caret_drawn = [&] {
    window->draw(true);
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds.size.width == 1.5f)
        return true;
    return false;
  };
  EXPECT_FALSE(caret_drawn());  // not focused
  mouse({100, 26});
  EXPECT_TRUE(caret_drawn());
  clock.advance_clock(widgets::kCaretBlinkHalf + std::chrono::milliseconds(10));
  EXPECT_TRUE(window->dirty());  // the blink asks for a frame by itself
  EXPECT_FALSE(caret_drawn());
  clock.advance_clock(widgets::kCaretBlinkHalf);
  EXPECT_TRUE(caret_drawn());
  clock.advance_clock(widgets::kCaretBlinkHalf);
  EXPECT_FALSE(caret_drawn());
  type("a");  // typing shows it again at once
  EXPECT_TRUE(caret_drawn());
  clock.advance_clock(widgets::kCaretBlinkHalf - std::chrono::milliseconds(10));
  EXPECT_TRUE(caret_drawn());
}

}  // namespace
