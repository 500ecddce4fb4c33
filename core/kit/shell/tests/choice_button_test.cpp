#include "core/kit/shell/choice_button.h"

#include <gtest/gtest.h>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

void expect_colour(ui::Rgba got, std::uint32_t hex) {
  const ui::Rgba want = ui::rgb(hex);
  EXPECT_NEAR(got.r, want.r, 0.004f);
  EXPECT_NEAR(got.g, want.g, 0.004f);
  EXPECT_NEAR(got.b, want.b, 0.004f);
  EXPECT_NEAR(got.a, 1, 1e-4f);
}

TEST(ChoiceButton, HighContrastColoursOfBothStates) {
  core_ui_test::LookScope look{false, true};
  const auto plain = core_shell::choice_colours(false);
  expect_colour(plain.border, 0xB4B4B4);
  expect_colour(plain.label, 0xFFFFFF);
  EXPECT_EQ(plain.background.a, 0);
  EXPECT_EQ(plain.base.a, 0);
  const auto picked = core_shell::choice_colours(true);
  expect_colour(picked.background, 0x3D3A00);
  expect_colour(picked.border, 0xFFFF00);
  expect_colour(picked.label, 0xFFFF00);
}

TEST(ChoiceButton, TintsFollowTheMainTextsBrightness) {
  struct Case {
    bool dark;
    float hover_plain, hover_picked, base_picked;
  };
  // Dark text on a light look takes the lighter tints; light text on a dark look the stronger.
  for (const Case& c : {Case{false, 0.06f, 0.12f, 0.09f}, Case{true, 0.10f, 0.18f, 0.14f}}) {
    core_ui_test::LookScope look{c.dark, false};
    EXPECT_NEAR(core_shell::choice_colours(false).hover.a, c.hover_plain, 1e-4f) << c.dark;
    EXPECT_NEAR(core_shell::choice_colours(true).hover.a, c.hover_picked, 1e-4f) << c.dark;
    EXPECT_NEAR(core_shell::choice_colours(true).base.a, c.base_picked, 1e-4f) << c.dark;
  }
}

// The two states differ only in colour, weight and state: their boxes are the same, and follow the zoom.
TEST(ChoiceButton, SizeFollowsTheZoom) {
  ui_test::gui_app();
  for (const auto& [zoom, height] : {std::pair{100u, 28.f}, std::pair{125u, 35.f}}) {
    core_ui_test::LookScope look{false, false};
    core_ui::looks::look_state().zoom = zoom;
    auto dispatcher = std::make_shared<ui::ManualDispatcher>();
    ui::App app{dispatcher};
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {400, 200};
    auto* window = app.window(ui::open_window(app, o, [](ui::Window&, ui::App&) {
      return ui::div()
          .flex_row()
          .items_start()
          .child(core_shell::choice_button("plain", "Standard", false))
          .child(core_shell::choice_button("picked", "Private", true));
    }));
    window->draw(true);
    std::vector<ui::Bounds> boxes;
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->border_widths.top > 0)
        boxes.push_back(q->bounds);
    ASSERT_EQ(boxes.size(), 2u) << zoom;
    for (const auto& b : boxes)
      EXPECT_NEAR(b.size.height, height, 0.01f) << zoom;
    core_ui::looks::look_state().zoom = 100;
  }
}

}  // namespace
