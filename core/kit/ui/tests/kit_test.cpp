#include <gtest/gtest.h>

#include <thread>

#include "core/kit/ui/face.h"
#include "core/kit/ui/keys.h"
#include "core/kit/ui/kit_button.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/presence.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using core_ui_test::LookScope;

TEST(LookHelpers, TipText) {
  EXPECT_EQ(looks::tip_text("Back", "Alt+Left"), "Back (Alt+Left)");
  EXPECT_EQ(looks::tip_text("Back", "   "), "Back");
  EXPECT_EQ(looks::tip_text("Back", " Alt"), "Back ( Alt)");
}

TEST(LookHelpers, OpenableLinks) {
  struct Case {
    std::string_view text;
    bool openable;
  };
  const Case cases[] = {{"HTTPS://example.com", true},
                        {"  mailto:jana@example.com ", true},
                        {"http://a", true},
                        {"ftp://example.com", false},
                        {"example.com", false},
                        {"http:/example.com", false},
                        {"http:/", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(looks::is_openable_link(c.text), c.openable);
  }
}

TEST(LookHelpers, StateOverlayAndBandColours) {
  EXPECT_FLOAT_EQ(looks::state_overlay_of(looks::to_hsla(0xFFFFFF)).a, 0.16f);
  EXPECT_FLOAT_EQ(looks::state_overlay_of(looks::to_hsla(0x000000)).a, 0.11f);
  {
    LookScope look(true, true);
    const auto set = looks::band_colour_set(0x5F7434);
    EXPECT_EQ(set[2], 0x020202u);
    EXPECT_EQ(set[3], 0x020202u);
    EXPECT_EQ(set[4], 0x030303u);
  }
  LookScope look(true, false);
  const auto [bg, fg] = looks::band_colours(0x5F7434);
  EXPECT_EQ(fg, 0xFFFFFFu);
  EXPECT_EQ(looks::band_colour_set(0x5F7434)[2], looks::mix_colour(bg, 0xFFFFFF, 0.10f));
}

TEST(LookHelpers, Easing) {
  EXPECT_FLOAT_EQ(looks::ease(0, 1), 1);
  EXPECT_FLOAT_EQ(looks::ease(1, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(looks::ease(2, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(looks::ease(2, 0.75f), 0.875f);
  EXPECT_FLOAT_EQ(looks::ease(3, 2), 1);
}

TEST(Face, Initials) {
  struct Case {
    std::string_view name, initials;
  };
  const Case cases[] = {{"jan novák", "JN"}, {"  Ölga   de la Cruz", "ÖD"},
                        {"- Petr", "P"},     {"", "?"},
                        {"   ", "?"},        {"ß", "SS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(face::initials(c.name), c.initials);
  }
}

TEST(Face, AvatarColourIgnoresCaseAndSurroundingSpace) {
  EXPECT_EQ(face::avatar_colour("Jana"), face::avatar_colour("  jana "));
  EXPECT_EQ(face::avatar_colour(""), 0x8A6A4Fu);  // 0x811C9DC5 mod 6 = 1
}

TEST(Presence, FromTheServersWord) {
  using presence::KitPresence;
  EXPECT_EQ(presence::kit_presence_from_text("  busy "), KitPresence::Busy);
  EXPECT_EQ(presence::kit_presence_from_text("Busy"), KitPresence::Available);
  EXPECT_EQ(presence::kit_presence_from_text(""), KitPresence::Available);
  EXPECT_EQ(presence::kit_presence_from_text("be-right-back"), KitPresence::BeRightBack);
  EXPECT_EQ(presence::kit_presence_from_text("offline"), KitPresence::Offline);
}

TEST(TreeRow, IndentAndChevronRadius) {
  LookScope look(false, false);
  looks::look_state().zoom = 125;
  EXPECT_FLOAT_EQ(tree::row_indent(2, 16), 45);
  EXPECT_FLOAT_EQ(tree::chevron_radius(20), 5);
  EXPECT_FLOAT_EQ(tree::chevron_radius(12), 4);
  EXPECT_FLOAT_EQ(tree::chevron_radius(48), 10);
}

TEST(KitButton, NameAndTooltip) {
  auto b = [](std::uint8_t variant) {
    button::Button out("b", "Inbox", ui::AnyElement{});
    out.variant = variant;
    return out;
  };
  auto with_badge = b(0);
  for (auto [count, name] : {std::pair<std::uint64_t, const char*>{5, "Inbox, 5"},
                             {100, "Inbox, 99+"},
                             {12345, "Inbox, 99+"},
                             {0, "Inbox"}}) {
    with_badge.badge = count;
    EXPECT_EQ(button::button_name(with_badge), name);
  }
  auto zero = b(0);
  zero.keys = "Ctrl+K";
  EXPECT_EQ(button::tooltip_text(zero), "Inbox (Ctrl+K)");
  zero.keys = "  ";
  EXPECT_EQ(button::tooltip_text(zero), "Inbox");
  auto two = b(2);
  EXPECT_EQ(button::tooltip_text(two), std::nullopt);
  two.hide_label = true;
  EXPECT_EQ(button::tooltip_text(two), "Inbox");
  two.hide_label = false;
  two.keys = "Ctrl+N";
  EXPECT_EQ(button::tooltip_text(two), "Inbox (Ctrl+N)");
}

struct KitRender : ::testing::Test {
  LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  int clicks = 0;
  void open(std::function<button::Button()> make) {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {200, 60};
    window = app.window(ui::open_window(
        app, o, [make](ui::Window& w, ui::App& a) { return ui::div().p(10).child(make().render(w, a)); }));
    window->draw(true);
  }
  void click(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    window->draw(true);
  }
  // The button's own quad (the first one with a background).
  float fill_alpha() {
    for (const auto& c : window->display_list().cmds)
      if (const auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds.origin.x == 10)
        return q->background.a;
    return -1;
  }
};

TEST_F(KitRender, DisabledButtonNeverReacts) {
  open([this] {
    button::Button b("b", "Send", ui::AnyElement(ui::text("Send")));
    b.variant = 2;
    b.disabled = true;
    b.on_click = [this](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; };
    return b;
  });
  click({20, 20});
  EXPECT_EQ(clicks, 0);
}

TEST_F(KitRender, ColourSetFillAtRestHoverAndPressed) {
  open([this] {
    button::Button b("b", "Go", ui::AnyElement(ui::text("Go")));
    b.variant = 4;
    b.colours = button::ColourSet{1, 0x336699, 0.5f, 0xFFFFFF, true};
    b.on_click = [this](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; };
    return b;
  });
  EXPECT_NEAR(fill_alpha(), 0.5f, 1e-5);
  window->dispatch_mouse_move({{20, 20}, std::nullopt, {}});
  window->draw(true);
  EXPECT_NEAR(fill_alpha(), 0.45f, 1e-5);
  window->dispatch_mouse_down({ui::MouseButton::Left, {20, 20}, {}, 1});
  window->draw(true);
  EXPECT_NEAR(fill_alpha(), 0.4f, 1e-5);
  window->dispatch_mouse_up({ui::MouseButton::Left, {20, 20}, {}, 1});
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(Keys, EqualTextsShareANumberAcrossThreads) {
  const auto a = core_ui::keys::intern_key_id("Key(\"ctrl-k\")");
  const auto b = core_ui::keys::intern_key_id("Key(\"ctrl-j\")");
  EXPECT_NE(a, b);
  std::uint64_t other = 0;
  std::thread([&] { other = core_ui::keys::intern_key_id("Key(\"ctrl-k\")"); }).join();
  EXPECT_EQ(other, a);
}

TEST(Keys, SelectionScopeByRegion) {
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  const ui::WindowHandle w{7};
  // No regions registered and an empty stack: 0 equals 0, no scope.
  EXPECT_EQ(core_ui::region::selection_scope(w, app), std::nullopt);
  app.default_global<core_ui::region::Windows>().pairs[7] = {11, 12};
  const auto shared = core_ui::region::selection_scope(w, app);
  ASSERT_TRUE(shared);
  core_ui::region::push_region(12);
  EXPECT_EQ(core_ui::region::selection_scope(w, app), std::nullopt);
  core_ui::region::push_region(99);
  EXPECT_EQ(core_ui::region::selection_scope(w, app), shared);
  core_ui::region::pop_region();
  core_ui::region::pop_region();
}

}  // namespace
