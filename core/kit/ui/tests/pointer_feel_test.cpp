#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/kit/ui/field.h"
#include "core/kit/ui/kit_button.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/row.h"
#include "core/kit/ui/tests/view_window.h"
#include "core/kit/ui/touch.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using namespace std::chrono_literals;

void expect_hsla(ui::Hsla got, ui::Hsla want) {
  EXPECT_NEAR(got.h, want.h, 1e-3);
  EXPECT_NEAR(got.s, want.s, 1e-3);
  EXPECT_NEAR(got.l, want.l, 1e-3);
  EXPECT_NEAR(got.a, want.a, 1e-4);
}

TEST(TouchWash, MixesHoverAndPressByTheirAmounts) {
  const ui::Hsla red{0, 1, 0.5f, 0.10f}, blue{2.f / 3, 1, 0.5f, 0.20f};
  struct Case {
    const char* name;
    float h, p;
    ui::Hsla want;
  };
  const Case cases[] = {
      {"at rest: the hover colour, clear", 0, 0, {0, 1, 0.5f, 0}},
      {"hovered: the hover colour", 1, 0, red},
      {"held: the press colour", 1, 1, blue},
      {"amounts past the ends are clamped", 3, -2, red},
      // Weights 0.05 of red and 0.10 of blue: (1/3, 0, 2/3).
      {"halfway", 1, 0.5f, {0.75f, 1, 1.f / 3, 0.15f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_hsla(row::mix_touch(red, blue, c.h, c.p), c.want);
  }
  // Nothing shows on hover of a clear hover colour; the press shows at its own alpha.
  expect_hsla(row::mix_touch({0, 0, 1, 0}, {0, 0, 1, 0.2f}, 1, 0), {0, 0, 1, 0});
  expect_hsla(row::mix_touch({0, 0, 1, 0}, {0, 0, 1, 0.2f}, 1, 1), {0, 0, 1, 0.2f});
}

TEST(Rows, BuildersChooseTheirWashesFromTheMainText) {
  struct Case {
    const char* name;
    bool dark, high_contrast;
    std::optional<bool> mode;  // none: `with_main_text`
    float hover, press;
  };
  const Case cases[] = {
      {"light look, dark text", false, false, std::nullopt, 0.06f, 0.11f},
      {"dark look, light text", true, false, std::nullopt, 0.10f, 0.16f},
      {"current row, dark text", false, false, true, 0.12f, 0.12f},
      {"current row, light text", true, false, true, 0.18f, 0.18f},
      {"other row, dark text", false, false, false, 0.06f, 0.11f},
      {"other row, light text", true, false, false, 0.10f, 0.16f},
      {"high contrast", true, true, std::nullopt, 0.10f, 0.16f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core_ui_test::LookScope look(c.dark, c.high_contrast);
    auto r = c.mode ? row::Row::make("r").with_main_text_mode(*c.mode) : row::Row::make("r").with_main_text();
    const auto colours = r.touch_colours();
    ASSERT_TRUE(colours);
    EXPECT_NEAR(colours->first.a, c.hover, 1e-4);
    EXPECT_NEAR(colours->second.a, c.press, 1e-4);
    EXPECT_EQ(r.selection.has_value(), c.mode.has_value());
    if (c.mode) {
      EXPECT_EQ(r.selection->selected, *c.mode);
      EXPECT_NEAR(r.selection->selected_wash.a, c.dark ? 0.14f : 0.09f, 1e-4);
    }
    EXPECT_EQ(r.text_colour.a, 1);
  }
  core_ui_test::LookScope look(true, true);
  EXPECT_NEAR(row::Row::make("r").text_colour.l, 1, 1e-4);  // white in high contrast
  EXPECT_FALSE(row::Row::make("plain").touch_colours());
  // A hover wash alone presses with the hover colour's shade at the press opacity.
  auto r = row::Row::make("r");
  r.hover = ui::Hsla{0.5f, 0.4f, 0.3f, 0.05f};
  const auto colours = r.touch_colours();
  ASSERT_TRUE(colours);
  expect_hsla(colours->second, {0.5f, 0.4f, 0.3f, 0.11f});
}

TEST(Buttons, FeelFollowsKindTintAndSwitches) {
  core_ui_test::LookScope look(true, true);
  struct Case {
    const char* name;
    std::function<void(button::Button&)> tune;
    std::optional<std::uint32_t> foreground;  // none: no feel
    float hover_alpha;
  };
  const Case cases[] = {
      {"plain", [](button::Button&) {}, 0xFFFFFF, 0.10f},
      {"toolbar", [](button::Button& b) { b.variant = 4; }, 0xFFFFFF, 0.10f},
      {"quiet: grey text, white wash", [](button::Button& b) { b.variant = 1; }, 0xD8D8D8, 0.10f},
      {"primary", [](button::Button& b) { b.variant = 2; }, std::nullopt, 0},
      {"secondary", [](button::Button& b) { b.variant = 3; }, std::nullopt, 0},
      {"disabled toolbar",
       [](button::Button& b) {
         b.variant = 4;
         b.disabled = true;
       },
       std::nullopt, 0},
      {"danger", [](button::Button& b) { b.danger = true; }, std::nullopt, 0},
      {"first look switch", [](button::Button& b) { b.raised_off_a = true; }, std::nullopt, 0},
      {"selected off", [](button::Button& b) { b.three = button::TriState::Off; }, std::nullopt, 0},
      {"no wash", [](button::Button& b) { b.tint = button::ButtonTint::no_wash(); }, std::nullopt, 0},
      {"tinted primary",
       [](button::Button& b) {
         b.variant = 2;
         b.tint = button::ButtonTint::of(0x102030);
       },
       0x102030, 0.06f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    button::Button b("b", "Uložit", {});
    c.tune(b);
    const auto feel = b.feel_colours();
    ASSERT_EQ(feel.has_value(), c.foreground.has_value());
    if (!feel)
      continue;
    const ui::Rgba want = ui::rgb(*c.foreground);
    const ui::Rgba got = feel->foreground;
    EXPECT_NEAR(got.r, want.r, 2e-3);
    EXPECT_NEAR(got.g, want.g, 2e-3);
    EXPECT_NEAR(got.b, want.b, 2e-3);
    EXPECT_NEAR(feel->hover.a, c.hover_alpha, 1e-4);
  }
}

TEST(Buttons, LabelsAndBadgeTexts) {
  EXPECT_EQ(button::badge_text(0), "0");
  EXPECT_EQ(button::badge_text(99), "99");
  EXPECT_EQ(button::badge_text(100), "99+");
  auto b = button::text_button("dialog-cancel", button::ButtonKind::Secondary, {}, "Zrušit");
  EXPECT_EQ(b.label, "Zrušit");  // no catalogue: the message id itself
  EXPECT_EQ(b.variant, 3);
  EXPECT_EQ(b.id, ui::ElementId("dialog-cancel"));
  EXPECT_FALSE(b.badge);
  EXPECT_FALSE(b.on_click);
  EXPECT_EQ(b.three, button::TriState::Unset);
  auto keyed = button::text_button_keyed("drive-row", 7, button::ButtonKind::Toolbar, {}, "Otevřít");
  EXPECT_EQ(keyed.id, ui::ElementId("drive-row", 7));
  auto plain = button::text_button_plain_label("name", button::ButtonKind::Plain, {}, "Zrušit");
  EXPECT_EQ(plain.label, "Zrušit");
}

struct Feel : core_ui_test::ViewWindow {
  void open(ui::Size size = {300, 200}) { open_window(size); }
  // The strongest translucent wash painted inside `area`.
  float wash_in(ui::Bounds area) const {
    float best = 0;
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c);
          q && q->background.a < 0.5f && area.contains(q->bounds.center()))
        best = std::max(best, q->background.a);
    return best;
  }
  std::vector<ui::QuadCmd> washes() const {
    std::vector<ui::QuadCmd> out;
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->background.a > 0 && q->background.a < 0.5f)
        out.push_back(*q);
    return out;
  }
};

TEST_F(Feel, ARowFadesItsHoverAndPressWashes) {
  int clicks = 0;
  build = [&](ui::Window& w, ui::App& a) {
    return ui::div().w(200).child(
        row::Row::make("row")
            .with_main_text()
            .child(ui::text("Obecné"))
            .on_click([&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; })
            .render(w, a));
  };
  open();
  const ui::Bounds area{{0, 0}, {200, 20}};
  EXPECT_EQ(wash_in(area), 0);
  window->dispatch_mouse_move({{50, 10}, std::nullopt, {}});
  window->draw(true);
  dispatcher->advance_clock(40ms);
  window->draw(true);
  const float midway = wash_in(area);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 0.06f);
  settle();
  EXPECT_NEAR(wash_in(area), 0.06f, 1e-3);
  window->dispatch_mouse_down({ui::MouseButton::Left, {50, 10}, {}, 1});
  settle();
  EXPECT_NEAR(wash_in(area), 0.11f, 1e-3);
  // Wandering off while held fades everything; releasing outside clears the press.
  window->dispatch_mouse_move({{250, 150}, ui::MouseButton::Left, {}});
  settle();
  EXPECT_EQ(wash_in(area), 0);
  window->dispatch_mouse_up({ui::MouseButton::Left, {250, 150}, {}, 1});
  window->dispatch_mouse_move({{50, 10}, std::nullopt, {}});
  settle();
  EXPECT_NEAR(wash_in(area), 0.06f, 1e-3);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Feel, ReducedMotionShowsTheWholeHoverAtOnce) {
  motion::motion_state().reduced = true;
  build = [&](ui::Window& w, ui::App& a) {
    return ui::div().w(200).child(
        row::Row::make("row").with_main_text().child(ui::text("Obecné")).render(w, a));
  };
  open();
  window->dispatch_mouse_move({{50, 10}, std::nullopt, {}});
  window->draw(true);
  motion::motion_state().reduced = false;
  EXPECT_NEAR(wash_in({{0, 0}, {200, 20}}), 0.06f, 1e-3);
}

TEST_F(Feel, FramesWashUnlessPlainWithCornersFollowingTheZoom) {
  struct Case {
    const char* name;
    bool plain;
    std::uint32_t zoom;
    float radius;
  };
  const Case cases[] = {
      {"field", false, 100, 8}, {"plain field", true, 100, 0}, {"zoomed field", false, 150, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    looks::look_state().zoom = c.zoom;
    auto state = app.new_entity<widgets::InputState>(
        [](ui::Context<widgets::InputState>&) { return widgets::InputState::single_line(); });
    build = [&](ui::Window& w, ui::App& a) {
      auto frame =
          c.plain ? field::Frame::plain("line", state) : field::Frame::make("line", state, false, false);
      return ui::div().w(260).p(10).child(frame.render(w, a));
    };
    open();
    window->dispatch_mouse_move({{100, 25}, std::nullopt, {}});
    settle();
    const auto shown = washes();
    if (c.plain) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NEAR(shown[0].background.a, 0.06f, 1e-3);
      EXPECT_FLOAT_EQ(shown[0].radii.top_left, c.radius);
      EXPECT_FLOAT_EQ(shown[0].bounds.size.width, 240);  // the parent's whole width
    }
  }
  looks::look_state().zoom = 100;
}

TEST_F(Feel, CompactFieldsDrawWithoutTheInputsBorderAndBackground) {
  struct Case {
    const char* name;
    bool area, compact;
  };
  const Case cases[] = {{"line", false, false},
                        {"compact line", false, true},
                        {"area", true, false},
                        {"compact area", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
      return c.area ? widgets::InputState::multi_line() : widgets::InputState::single_line();
    });
    build = [&](ui::Window& w, ui::App& a) {
      auto frame = c.area ? field::Frame::area("area", state, c.compact)
                          : field::Frame::make("line", state, false, c.compact);
      return ui::div().w(260).p(10).child(frame.render(w, a));
    };
    open();
    std::size_t bordered = 0;
    for (const auto& cmd : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&cmd); q && q->border_widths.top > 0)
        ++bordered;
    EXPECT_EQ(bordered, c.compact ? 0u : 1u);
  }
}

TEST_F(Feel, ButtonsWashWithTheirFeelAndCarryABadge) {
  std::optional<std::uint64_t> badge;
  int clicks = 0;
  build = [&](ui::Window& w, ui::App& a) {
    auto b = button::text_button("drive-upload", button::ButtonKind::Toolbar, {}, "Nahrát");
    b.badge = badge;
    b.on_click = [&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; };
    return ui::div().p(20).child(b.render(w, a));
  };
  open();
  const ui::AccessibleNode* node = nullptr;
  for (const auto& n : window->accessible_tree().nodes())
    if (n.info.role == ui::Role::Button)
      node = &n;
  ASSERT_TRUE(node);
  const ui::Bounds area = node->bounds;
  window->dispatch_mouse_move({area.center(), std::nullopt, {}});
  settle();
  EXPECT_NEAR(wash_in(area), 0.06f, 1e-3);  // the chrome text colour's hover wash
  window->dispatch_mouse_down({ui::MouseButton::Left, area.center(), {}, 1});
  window->dispatch_mouse_up({ui::MouseButton::Left, area.center(), {}, 1});
  settle();
  EXPECT_EQ(clicks, 1);

  badge = 0;
  settle();
  EXPECT_FALSE(text_at("0"));
  badge = 100;
  settle();
  const auto pill = text_at("99+");
  ASSERT_TRUE(pill);
  EXPECT_GT(pill->center().x, area.center().x);  // at the top right
  EXPECT_LT(pill->center().y, area.center().y);
}

}  // namespace
