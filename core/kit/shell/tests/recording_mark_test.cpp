#include "core/kit/shell/recording_mark.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/kit/ui/looks.h"
#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace looks = core_ui::looks;

struct RecordingMark : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  ~RecordingMark() override { looks::look_state().zoom = 100; }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
};

TEST_F(RecordingMark, ARedDotAndTheWordGrowWithTheZoomAndTheTooltipSaysHowToStop) {
  widgets::init(app);
  const ui::Rgba white{1, 1, 1, 1};
  for (const auto& [zoom, side, gap, padding] : {std::tuple{100u, 8.f, 6.f, 8.f}, {150u, 12.f, 9.f, 12.f}}) {
    SCOPED_TRACE(zoom);
    looks::look_state().zoom = zoom;
    ui::WindowOptions options;
    options.headless = true;
    options.size = {300, 60};
    auto* w = app.window(ui::open_window(app, options, [&](ui::Window&, ui::App&) {
      return ui::AnyElement(
          ui::div().flex_row().items_start().child(core_shell::recorder::recording_mark(white)));
    }));
    w->draw(true);
    std::optional<ui::QuadCmd> dot;
    std::optional<ui::TextCmd> word;
    for (const auto& c : w->display_list().cmds) {
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds.size.width == side)
        dot = *q;
      if (auto* t = std::get_if<ui::TextCmd>(&c); t && t->text->text() == "Recording")
        word = *t;
    }
    ASSERT_TRUE(dot);
    ASSERT_TRUE(word);
    EXPECT_EQ(dot->bounds.size.height, side);
    EXPECT_EQ(dot->bounds.origin.x, padding);
    EXPECT_NEAR(word->origin.x, padding + side + gap, 0.5);
    EXPECT_EQ(dot->background, looks::to_rgba(looks::resolve(looks::Token::Alert)));

    w->dispatch_mouse_move({{padding + 2, 4}, std::nullopt, {}});
    w->draw(true);
    dispatcher->advance_clock(ui::Window::kTooltipDelay + std::chrono::milliseconds(100));
    w->draw(true);
    bool tip = false;
    for (const auto& c : w->display_list().cmds)
      if (auto* t = std::get_if<ui::TextCmd>(&c))
        tip = tip || t->text->text() == "Gobrin is recording what you do in this app. Stop it in Gobrin.";
    EXPECT_TRUE(w->tooltip_shown());
    EXPECT_TRUE(tip);
  }
}

}  // namespace
