#include "core/kit/shell/window_frame.h"

#include <gtest/gtest.h>

#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace looks = core_ui::looks;

struct WindowFrame : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  WindowFrame() { widgets::init(app); }
  ~WindowFrame() override {
    auto& s = looks::look_state();
    s.high_contrast = false;
    s.system_transparency = true;
    s.transparency = 0;
  }

  // The sheet: the one quad with a rounded top-left corner and square other corners.
  std::optional<ui::QuadCmd> sheet_of(bool with_side) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = {800, 500};
    auto* w = app.window(ui::open_window(app, options, [with_side](ui::Window& w, ui::App& a) {
      core_shell::FrameMain main{ui::div().child(ui::text("Obsah")), std::nullopt};
      if (with_side)
        main.side = ui::AnyElement(ui::div().w(ui::px(200)).child(ui::text("Boční")));
      return core_shell::window_frame(core_ui::brand::Band::make("zél", 0x5F7434), std::nullopt,
                                      std::move(main), w, a);
    }));
    w->draw(true);
    for (const auto& c : w->display_list().cmds) {
      if (auto* q = std::get_if<ui::QuadCmd>(&c);
          q && q->radii.top_left > 0 && q->radii.top_right == 0 && q->radii.bottom_left == 0)
        return *q;
    }
    return std::nullopt;
  }

  ui::App app{std::make_shared<ui::ManualDispatcher>()};
};

TEST_F(WindowFrame, TheSheetsCornerAndBorderFollowTheTransparencyEffects) {
  struct Case {
    bool high_contrast, system_transparency;
    std::uint8_t transparency;
    float corner;
    bool border;
  };
  for (const Case& c : {Case{false, true, 0, 14, false}, Case{false, true, 1, 16, true},
                        Case{false, false, 50, 14, false}, Case{true, true, 50, 14, false}}) {
    SCOPED_TRACE(::testing::Message() << c.high_contrast << c.system_transparency << int(c.transparency));
    auto& s = looks::look_state();
    s.high_contrast = c.high_contrast;
    s.system_transparency = c.system_transparency;
    s.transparency = c.transparency;
    EXPECT_EQ(core_shell::transparency_effects_active(), c.border);
    const auto sheet = sheet_of(false);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->radii.top_left, c.corner);
    EXPECT_EQ(sheet->border_widths.left > 0 && sheet->border_widths.top > 0, c.border);
    EXPECT_EQ(sheet->border_widths.right, 0);
    // Without a side element the sheet is as wide as the window.
    EXPECT_EQ(sheet->bounds.size.width, 800);
  }
}

TEST_F(WindowFrame, TheSideElementStandsLeftOfTheSheet) {
  const auto sheet = sheet_of(true);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->bounds.origin.x, 200);
  EXPECT_EQ(sheet->bounds.size.width, 600);
}

}  // namespace
