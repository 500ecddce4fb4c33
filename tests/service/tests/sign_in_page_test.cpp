// The sign-in page drawn in a headless window against the local service: what
// each step shows in the light and dark looks, and typing into its fields and
// pressing its buttons.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>

#include "core/i18n/i18n.h"
#include "core/kit/shell/app/sign_in_page.h"
#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/runtime.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/theme.h"
#include "tests/service/tests/sign_in_fixture.h"

using namespace std::chrono_literals;

namespace {

namespace s = core_shell::app::sign_in;
namespace looks = core_ui::looks;

QGuiApplication& gui_app() {
  static int argc = 1;
  static char name[] = "sign_in_page_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

class SignInPage : public sign_in_test::SignIn {
 protected:
  static void SetUpTestSuite() { gui_app(); }

  void SetUp() override {
    sign_in_test::SignIn::SetUp();
    core_i18n::set_language("cs");
    core_ui::runtime::Runtime::make(app, "zel");
    widgets::init(app);
    ui::WindowOptions options;
    options.headless = true;
    options.size = {480, 560};
    handle = ui::open_window(app, options, [this](ui::Window& w, ui::App& a) {
      if (!entity)
        return ui::AnyElement(ui::div());
      return s::render_sign_in(*entity, fields, w, a, [this](ui::Window&, ui::App&) { ++updates; });
    });
    auto hooks = s::default_hooks();
    hooks.open_device =
        [this](std::shared_ptr<core_client::http::Client>, const std::string&, const std::string&,
               const std::string&) -> std::expected<s::DevicePtr, core_client::SignInFailure> {
      return start();
    };
    hooks.browser.poll = 50ms;
    entity = s::SignIn::make(*window(), app, service.base(), {"Zel", "zel", "", 0x6264A7, false}, client,
                             fields.inputs(), hooks);
  }
  void TearDown() override {
    entity.reset();
    looks::look_state().dark = false;
    core_i18n::set_language(std::nullopt);
    sign_in_test::SignIn::TearDown();
  }

  ui::Window* window() { return app.window(handle); }
  const s::SignIn& state() { return entity->read(app); }

  void settle() {
    EXPECT_TRUE(dispatcher->run_until([&] { return !state().busy; }, 20s));
    dispatcher->run_until_parked();
    window()->draw(true);
  }
  template <class F>
  void act(F f) {
    (void)app.update_window(handle, [&](ui::Window& w, ui::App& a) {
      entity->update(a, [&](s::SignIn& self, ui::Context<s::SignIn>& cx) { f(self, w, cx); });
    });
    window()->draw(true);
  }

  // Where the text `shown` is drawn, when it is.
  std::optional<ui::Point> text_at(const std::string& shown) {
    for (const auto& c : window()->display_list().cmds)
      if (auto* run = std::get_if<ui::TextCmd>(&c); run && run->text->text() == shown)
        return run->origin;
    return std::nullopt;
  }
  std::string texts() {
    std::string all;
    for (const auto& c : window()->display_list().cmds)
      if (auto* run = std::get_if<ui::TextCmd>(&c))
        all += run->text->text() + "|";
    return all;
  }
  void click_text(const std::string& shown) {
    auto at = text_at(shown);
    ASSERT_TRUE(at) << shown << " not among " << texts();
    const ui::Point p{at->x + 3, at->y + 5};
    auto& w = *window();
    w.dispatch_mouse_move(ui::MouseMoveEvent{p});
    w.draw();
    w.dispatch_mouse_down({ui::MouseButton::Left, p, {}, w.click_count_for(p, ui::MouseButton::Left)});
    w.draw();
    w.dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    dispatcher->run_until_parked();
    w.draw(true);
  }
  void type(std::string_view text) {
    for (char c : text) {
      ui::Keystroke key;
      key.key = c == ' ' ? "space" : std::string(1, c);
      key.key_char = std::string(1, c);
      window()->dispatch_key_down(ui::KeyDownEvent{key});
    }
    window()->draw(true);
  }
  void press(std::string key) {
    ui::Keystroke stroke;
    stroke.key = std::move(key);
    window()->dispatch_key_down(ui::KeyDownEvent{stroke});
    window()->draw(true);
  }

  // Compares the last frame with the reviewed reference `name`.png.
  void expect_reference(const std::string& name) {
    const auto png = window()->screenshot_png();
    QImage actual;
    ASSERT_TRUE(actual.loadFromData(png.data(), static_cast<int>(png.size())));
    actual = actual.convertToFormat(QImage::Format_ARGB32);
    const std::filesystem::path reference = "tests/screenshots/sign-in-" + name + ".png";
    if (std::getenv("UI_UPDATE_SCREENSHOTS")) {
      std::ofstream(reference, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      return;
    }
    QImage expected(QString::fromStdString(reference.string()));
    ASSERT_FALSE(expected.isNull()) << "missing " << reference;
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(actual.size(), expected.size());
    // Glyph rasterising may move a little; shapes may not.
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
      for (int x = 0; x < actual.width(); ++x) {
        const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
        if (std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                      std::abs(qBlue(a) - qBlue(e))}) > 40)
          ++differing;
      }
    if (differing > actual.width() * actual.height() / 200) {
      const auto out = std::filesystem::temp_directory_path() / ("sign-in-" + name + ".png");
      actual.save(QString::fromStdString(out.string()));
      FAIL() << differing << " pixels differ; actual image in " << out;
    }
  }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::WindowHandle handle;
  s::SignInFields fields = s::SignInFields::make(app);
  std::optional<ui::Entity<s::SignIn>> entity;
  int updates = 0;
};

TEST_F(SignInPage, TypingEnablesSignInAndItsButtonTakesTheAccountToTheCode) {
  dispatcher->run_until_parked();
  settle();
  ASSERT_TRUE(std::holds_alternative<s::Ready>(state().step)) << state().error.value_or("");
  EXPECT_NE(text_at("Přihlásit se přes Provider idp"), std::nullopt) << texts();

  // The name field has the focus; a name of spaces leaves the button disabled.
  type("   ");
  click_text("Heslo");
  type("heslo 1");
  EXPECT_NE(text_at("\u2022\u2022\u2022\u2022\u2022\u2022\u2022"), std::nullopt) << texts();
  EXPECT_EQ(text_at("heslo 1"), std::nullopt);
  click_text("Přihlásit se");
  EXPECT_FALSE(state().busy);
  EXPECT_TRUE(service.requests_to("POST", "/core/device/signin/password").empty());

  click_text("   ");
  press("end");
  for (int i = 0; i < 3; ++i)
    press("backspace");
  type("ema");
  click_text("Přihlásit se");
  // The job may already be over when the click returns (a fast service); either way it started.
  EXPECT_TRUE(state().busy || std::holds_alternative<s::SecondFactor>(state().step));
  settle();
  ASSERT_TRUE(std::holds_alternative<s::SecondFactor>(state().step)) << state().error.value_or("");
  EXPECT_EQ(service.requests_to("POST", "/core/device/signin/password").size(), 1u);

  // The code field has the focus; spaces leave "Ověřit" disabled, Enter sends a code.
  type("  ");
  click_text("Ověřit");
  EXPECT_FALSE(state().busy);
  type("111111");
  press("enter");
  settle();
  EXPECT_EQ(state().error, "Přihlášení se nezdařilo.");
  EXPECT_NE(text_at("Přihlášení se nezdařilo."), std::nullopt) << texts();

  // "Zpět" fetches the offer again: the name and password fields are back, the message gone.
  click_text("Zpět");
  settle();
  EXPECT_TRUE(std::holds_alternative<s::Ready>(state().step));
  EXPECT_FALSE(state().error);
  EXPECT_NE(text_at("ema"), std::nullopt) << texts();
}

// Each step as the user sees it, in both looks.
TEST_F(SignInPage, EachStepInBothLooks) {
  dispatcher->run_until_parked();
  settle();
  ASSERT_TRUE(std::holds_alternative<s::Ready>(state().step)) << state().error.value_or("");
  const auto ready = state().step;
  struct Case {
    const char* name;
    std::function<void(s::SignIn&)> set;
  };
  const std::vector<Case> cases = {
      {"offer", [&](s::SignIn& self) { self.step = ready; }},
      {"password",
       [&](s::SignIn& self) {
         self.step = ready;
         widgets::edit_input(fields.name, app, [](widgets::InputState& f) { f.set_value("ema"); });
         widgets::edit_input(fields.password, app, [](widgets::InputState& f) { f.set_value("heslo 1"); });
       }},
      {"second-factor",
       [&](s::SignIn& self) {
         self.step = s::SecondFactor{};
         widgets::edit_input(fields.code, app, [](widgets::InputState& f) { f.set_value("123"); });
       }},
      {"browser",
       [&](s::SignIn& self) {
         self.step = ready;
         self.busy = true;
       }},
      {"failure",
       [&](s::SignIn& self) {
         self.step = s::Loading{};
         self.error = "Server není dostupný.";
         self.update_version = "2.4.0";
       }},
  };
  for (bool dark : {false, true}) {
    looks::look_state().dark = dark;
    looks::apply_looks(app);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
      act([&](s::SignIn& self, ui::Window&, ui::Context<s::SignIn>& cx) {
        self.busy = false;
        self.error.reset();
        self.update_version.reset();
        c.set(self);
        cx.notify();
      });
      expect_reference(std::string(c.name) + (dark ? "-dark" : "-light"));
    }
  }
  // The failure case: "Try again" and the update button, labelled without a catalogue entry.
  EXPECT_NE(text_at("Try again"), std::nullopt) << texts();
  EXPECT_NE(text_at("Update to 2.4.0"), std::nullopt) << texts();
  click_text("Update to 2.4.0");
  EXPECT_EQ(updates, 1);
}

}  // namespace
