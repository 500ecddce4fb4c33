#include "core/kit/shell/app/sign_in_buttons.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "core/i18n/i18n.h"
#include "core/kit/ui/looks.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace s = core_shell::app::sign_in;
namespace looks = core_ui::looks;

struct Buttons : ::testing::Test {
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "core_shell_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  Buttons() { widgets::init(app); }

  // Draws the element alone and clicks at (20, 20); whether its handler ran.
  ui::Window& draw(std::function<ui::AnyElement()> build) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = {300, 80};
    auto* w = app.window(ui::open_window(app, options, [build](ui::Window&, ui::App&) { return build(); }));
    w->draw(true);
    return *w;
  }
  void click(ui::Window& w) {
    w.dispatch_mouse_move(ui::MouseMoveEvent{{12, 12}});
    w.draw();
    w.dispatch_mouse_down(
        {ui::MouseButton::Left, {12, 12}, {}, w.click_count_for({12, 12}, ui::MouseButton::Left)});
    w.draw();
    w.dispatch_mouse_up({ui::MouseButton::Left, {12, 12}, {}, 1});
    dispatcher->run_until_parked();
  }
  static std::vector<ui::QuadCmd> quads(const ui::Window& w) {
    std::vector<ui::QuadCmd> out;
    for (const auto& c : w.display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c))
        out.push_back(*q);
    return out;
  }
};

TEST_F(Buttons, OnlyAnEnabledButtonTakesItsClick) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    int clicks = 0;
    auto& w = draw([&] {
      return ui::AnyElement(
          s::sign_in_button("password", "Přihlásit se", false, enabled,
                            [&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; }));
    });
    click(w);
    EXPECT_EQ(clicks, enabled ? 1 : 0);
  }
}

TEST_F(Buttons, AFilledButtonIsTheAccentInBothLooks) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    looks::look_state().dark = dark;
    auto& w = draw([] { return ui::AnyElement(s::sign_in_button("code", "Ověřit", false, true, {})); });
    const auto accent = looks::to_rgba(s::chrome_colours()[6]);
    const auto found = quads(w);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const ui::QuadCmd& q) { return q.background == accent; }));
  }
  looks::look_state().dark = false;
}

TEST_F(Buttons, AProviderButtonNamesItsProviderAndIsOutlined) {
  core_client::Provider provider{"idp", "Firma {0} SSO", "https://idp.example/auth", "c", "openid"};
  auto& w = draw([&] { return ui::AnyElement(s::provider_button(provider, false, 0x123456, {})); });
  const auto found = quads(w);
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const ui::QuadCmd& q) {
    return q.border_widths.top > 0 && q.border_color == looks::to_rgba(0x123456);
  }));
  std::string shown;
  for (const auto& c : w.display_list().cmds) {
    if (auto* run = std::get_if<ui::TextCmd>(&c))
      shown += run->text->text();
  }
  // Without a catalogue entry the Czech label takes the name as it is, braces and all.
  EXPECT_NE(shown.find("Přihlásit se přes Firma {0} SSO"), std::string::npos) << shown;
}

}  // namespace
