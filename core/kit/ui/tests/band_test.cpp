#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/regions.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/title_band.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using core_ui_test::LookScope;

TEST(ChromeColours, ByLookAndSurface) {
  {
    LookScope look(true, true);
    EXPECT_EQ(looks::chrome_colours(), (looks::ChromeColours{0x000000, 0x121212, 0x2A2A2A, 0xFFFFFF, 0xD8D8D8,
                                                             0xB4B4B4, 0xFFFF00, 0x3D3A00}));
    looks::look_state().on_ground = true;
    EXPECT_EQ(looks::chrome_colours(), (looks::ChromeColours{0x000000, 0x121212, 0x000000, 0xFFFFFF, 0xD8D8D8,
                                                             0xB4B4B4, 0xFF7A7A, 0x3D3A00}));
  }
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    LookScope look(dark, false, 40);
    const auto plain = looks::chrome_colours();
    EXPECT_EQ(plain.fill, plain.accent_fill);
    EXPECT_EQ(plain.text, looks::token_colour(looks::Token::Text));
    looks::look_state().on_ground = true;
    const auto overlay = looks::chrome_colours();
    EXPECT_EQ(overlay.ground, overlay.fill);
    EXPECT_EQ(overlay.accent, looks::token_colour(looks::Token::Alert));
  }
}

TEST(Band, KeyHints) {
  EXPECT_EQ(brand::key_hint("ctrl-e"), "Ctrl+E");
  EXPECT_EQ(brand::key_hint("ctrl+shift e"), "Ctrl+Shift+E");
  EXPECT_EQ(brand::key_hint("--alt-"), "Alt");
}

struct BandWindow : ::testing::Test {
  LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  std::function<brand::Band()> make;
  std::vector<int> navigated;

  void open(ui::Size size = {1000, 120}) {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    window = app.window(ui::open_window(app, o, [this](ui::Window& w, ui::App& a) -> ui::AnyElement {
      return ui::div().size_full().flex_col().child(region::region_reset()).child(make().render(w, a));
    }));
    window->draw(true);
    window->draw(true);
  }
  const ui::AccessibleNode* node(std::string_view name) const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.name == name)
        return &n;
    return nullptr;
  }
  void click(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    window->draw(true);
  }
};

TEST_F(BandWindow, DisabledDirectionsIgnoreClicks) {
  make = [this] {
    return brand::Band::make("Zprávy", 0x5F7434).nav(false, true, [this](int d, ui::Window&, ui::App&) {
      navigated.push_back(d);
    });
  };
  open();
  const auto* back = node("Back");
  const auto* forward = node("Forward");
  ASSERT_TRUE(back && forward);
  EXPECT_TRUE(back->info.disabled);
  click(back->bounds.center());
  click(forward->bounds.center());
  EXPECT_EQ(navigated, std::vector<int>{1});
}

TEST_F(BandWindow, NavigationTooltipsNameTheirKeys) {
  make = [] { return brand::Band::make("Zprávy", 0x5F7434).nav(true, false, nullptr); };
  open();
  for (const auto& [name, tip] : {std::pair{"Back", "Back (Alt+Left)"}, {"Forward", "Forward (Alt+Right)"}}) {
    SCOPED_TRACE(name);
    const auto* button = node(name);
    ASSERT_TRUE(button);
    window->dispatch_mouse_move({button->bounds.center(), std::nullopt, {}});
    window->draw(true);
    dispatcher->advance_clock(ui::Window::kTooltipDelay + std::chrono::milliseconds(100));
    window->draw(true);
    bool shown = false;
    for (const auto& c : window->display_list().cmds)
      if (auto* t = std::get_if<ui::TextCmd>(&c))
        shown = shown || t->text->text() == tip;
    EXPECT_TRUE(shown);
    window->dispatch_mouse_move({{500, 100}, std::nullopt, {}});
    window->draw(true);
  }
}

TEST_F(BandWindow, WindowButtonsAndTheUpdateButton) {
  bool acted = false;
  looks::UpdateBadge badge{std::nullopt, "Restartovat", false, 0};
  looks::set_update_hook(
      app, [&badge](ui::App&) { return badge; }, [&acted](ui::App&) { acted = true; });
  make = [] {
    auto b = brand::Band::make("", 0x5F7434);
    b.no_maximise = true;
    return b;
  };
  open();
  EXPECT_TRUE(node("Maximalizovat"));
  EXPECT_TRUE(node("Minimalizovat"));
  EXPECT_EQ(window->accessible_tree().find(window->global_id_of("band-update")), ui::AccessibleTree::kNone);
  // The inert maximise button leaves the window as it is.
  click(node("Maximalizovat")->bounds.center());
  EXPECT_FALSE(window->is_maximized());
  badge.shown = true;
  window->draw(true);
  const auto* update = node("Restartovat");
  ASSERT_TRUE(update);
  click(update->bounds.center());
  EXPECT_TRUE(acted);

  // The close button is the user's close: the window is asked and may stay.
  bool allow = false;
  int asked = 0;
  window->on_should_close([&](ui::Window&, ui::App&) {
    ++asked;
    return allow;
  });
  const ui::WindowHandle handle = window->handle();
  click(node("Zavřít")->bounds.center());
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(app.window(handle), window);
  allow = true;
  click(node("Zavřít")->bounds.center());
  EXPECT_EQ(asked, 2);
  dispatcher->run_until_parked();
  EXPECT_EQ(app.window(handle), nullptr);
}

TEST_F(BandWindow, HighContrastDrawsABlackGroundWithAWhiteLine) {
  LookScope hc(true, true);
  make = [] { return brand::Band::make("Hovor", 0x5F7434); };
  open();
  bool line = false;
  for (const auto& c : window->display_list().cmds)
    if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds.size.height == 40)
      line = q->border_widths.bottom == 1 && q->border_color == ui::white() && q->background.r == 0;
  EXPECT_TRUE(line);
}

TEST_F(BandWindow, TheSearchBoxShrinksAndKeepsRoomOnBothSides) {
  make = [] {
    return brand::Band::make("", 0x5F7434).search(ui::div().id("field").child(ui::text("Hledat")), "Ctrl+E");
  };
  open({700, 120});
  ui::Bounds box;
  for (const auto& c : window->display_list().cmds)
    if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds.size.height == 28)
      box = q->bounds;
  EXPECT_FLOAT_EQ(box.left(), 200);
  EXPECT_FLOAT_EQ(box.size.width, 300);
}

TEST(Regions, PressesAndMovesMarkTheOutermostRegion) {
  LookScope look(false, false);
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::WindowOptions o;
  o.headless = true;
  o.size = {400, 200};
  auto* window = app.window(ui::open_window(app, o, [](ui::Window&, ui::App&) -> ui::AnyElement {
    return ui::div()
        .size_full()
        .flex_row()
        .child(region::region_reset())
        .child(region::region("outer",
                              ui::div().w(200).h(200).child(region::region("inner", ui::div().size(50)))))
        .child(ui::div().w(200).h(200));
  }));
  window->draw(true);
  const std::uint64_t outer = keys::intern_key_id("outer");
  auto pair = [&] { return region::region_pair(window->handle(), app); };
  window->dispatch_mouse_move({{20, 20}, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Left, {20, 20}, {}, 1});
  EXPECT_EQ(pair(), std::make_pair(outer, outer));
  window->dispatch_mouse_move({{300, 20}, ui::MouseButton::Left, {}});
  EXPECT_EQ(pair(), std::make_pair(outer, outer));  // the button is held
  window->dispatch_mouse_move({{300, 20}, std::nullopt, {}});
  EXPECT_EQ(pair().second, 0u);
  window->dispatch_mouse_down({ui::MouseButton::Left, {300, 20}, {}, 1});
  EXPECT_EQ(pair(), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
}

TEST(Regions, AccentScopeSetsAndRestoresTheTheme) {
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  widgets::init(app);
  const ui::Hsla before = widgets::theme(app).colors[widgets::ThemeColor::PrimaryBackground];
  ui::Hsla inside;
  ui::WindowOptions o;
  o.headless = true;
  o.size = {100, 100};
  auto* window = app.window(ui::open_window(app, o, [&inside](ui::Window&, ui::App&) -> ui::AnyElement {
    return region::accent_scope(
        ui::canvas(nullptr,
                   [&inside](const ui::Bounds&, ui::Window&, ui::App& a) {
                     inside = widgets::theme(a).colors[widgets::ThemeColor::SelectionBackground];
                   })
            .size(10),
        0x3366CC);
  }));
  window->draw(true);
  EXPECT_NEAR(inside.h, 220.f / 360, 1e-3);
  EXPECT_NEAR(inside.s, 0.6f, 1e-3);
  EXPECT_NEAR(inside.l, 0.5f, 1e-3);
  EXPECT_NEAR(inside.a, 0.34f, 1e-6);
  const ui::Hsla after = widgets::theme(app).colors[widgets::ThemeColor::PrimaryBackground];
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.a, before.a);
}

TEST(BandScreenshot, BandsInEachLook) {
  using namespace core_ui_test;
  Sheet sheet{"band", {760, 56}, {}, {normal(), hover({740, 20})}};
  sheet.cases.push_back({"navigation and search", [](ui::Window& w, ui::App& a) {
                           brand::SearchWords words{"Hledat", "Ctrl+E", nullptr};
                           auto band = brand::Band::make("Zprávy", 0x5F7434).nav(true, false, nullptr);
                           band.search_words = words;
                           band.me = ui::div().w(28).h(28).rounded(999).bg(ui::rgb(0x2F6FDB));
                           return band.render(w, a);
                         }});
  sheet.cases.push_back({"title only", [](ui::Window& w, ui::App& a) {
                           auto band = brand::Band::make("Hovor", 0x5F7434);
                           band.no_maximise = true;
                           return band.render(w, a);
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace
