// The sign-in window's state against the local service: the offer, password
// and code, the browser, and the messages the page shows.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "core/i18n/i18n.h"
#include "core/kit/shell/app/sign_in.h"
#include "core/kit/ui/runtime.h"
#include "lib/ui/element.h"
#include "tests/service/tests/sign_in_fixture.h"

using namespace std::chrono_literals;

namespace {

namespace s = core_shell::app::sign_in;
using core_client::SignInFailure;
using Kind = SignInFailure::Kind;

QGuiApplication& gui_app() {
  static int argc = 1;
  static char name[] = "sign_in_entity_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

class SignInWindow : public sign_in_test::SignIn {
 protected:
  static void SetUpTestSuite() { gui_app(); }

  void SetUp() override {
    sign_in_test::SignIn::SetUp();
    core_i18n::set_language("cs");
    core_ui::runtime::Runtime::make(app, "zel");
    ui::WindowOptions options;
    options.headless = true;
    options.size = {480, 640};
    handle = ui::open_window(app, options, [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div()); });
  }
  void TearDown() override {
    core_i18n::set_language(std::nullopt);
    sign_in_test::SignIn::TearDown();
  }

  s::SignInHooks hooks() {
    auto hooks = s::default_hooks();
    hooks.open_device = [this](std::shared_ptr<core_client::http::Client>, const std::string&,
                               const std::string&,
                               const std::string&) -> std::expected<s::DevicePtr, SignInFailure> {
      if (no_key)
        return std::unexpected(SignInFailure::failed("no device key could be made"));
      return start();
    };
    hooks.check_newer = [this](ui::App&) { return ui::ready(newer); };
    hooks.browser.poll = 50ms;
    return hooks;
  }

  // The fields as plain texts; the focus they were given is remembered.
  s::SignInInputs inputs() {
    s::SignInInputs fields;
    fields.name = [this](ui::App&) { return name; };
    fields.password = [this](ui::App&) { return password; };
    fields.code = [this](ui::App&) { return code; };
    fields.focus_name = [this](ui::Window&, ui::App&) { focused = "name"; };
    fields.focus_code = [this](ui::Window&, ui::App&) { focused = "code"; };
    return fields;
  }

  ui::Entity<s::SignIn> open() {
    auto entity = s::SignIn::make(*window(), app, service.base(), {"Zel", "zel", "", 0x6264A7, false}, client,
                                  inputs(), hooks());
    subscription = app.subscribe<s::SignedIn>(
        entity, [this](auto, const s::SignedIn& e, ui::App&) { signed_in.push_back(e.name); });
    return entity;
  }

  ui::Window* window() { return app.window(handle); }

  // Runs UI work until the sign-in is not busy (its jobs run on other threads).
  void settle(const ui::Entity<s::SignIn>& entity) {
    EXPECT_TRUE(dispatcher->run_until([&] { return !entity.read(app).busy; }, 20s));
    dispatcher->run_until_parked();
  }

  template <class F>
  void act(const ui::Entity<s::SignIn>& entity, F f) {
    (void)app.update_window(handle, [&](ui::Window& w, ui::App& a) {
      entity.update(a, [&](s::SignIn& self, ui::Context<s::SignIn>& cx) { f(self, w, cx); });
    });
  }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::WindowHandle handle;
  ui::Subscription subscription;
  std::vector<std::string> signed_in;
  bool no_key = false;
  std::string name, password, code, focused;
  std::optional<std::string> newer;
};

TEST_F(SignInWindow, PasswordThenCodeEmitsSignedInAndAWrongCodeKeepsTheStep) {
  auto entity = open();
  EXPECT_TRUE(std::holds_alternative<s::Loading>(entity.read(app).step));
  dispatcher->run_until_parked();
  settle(entity);
  ASSERT_TRUE(std::holds_alternative<s::Ready>(entity.read(app).step)) << entity.read(app).error.value_or("");
  EXPECT_EQ(focused, "name");

  // Blank fields start nothing.
  name = "   ";
  password = "heslo 1";
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_password(w, cx); });
  EXPECT_FALSE(entity.read(app).busy);
  EXPECT_TRUE(service.requests_to("POST", "/core/device/signin/password").empty());

  name = " ema ";
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_password(w, cx); });
  EXPECT_TRUE(entity.read(app).busy);
  // Enter while the job runs does nothing.
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_password(w, cx); });
  settle(entity);
  ASSERT_TRUE(std::holds_alternative<s::SecondFactor>(entity.read(app).step));
  EXPECT_EQ(service.requests_to("POST", "/core/device/signin/password").size(), 1u);
  EXPECT_EQ(focused, "code");

  code = "111111";
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_code(w, cx); });
  settle(entity);
  EXPECT_EQ(entity.read(app).error, "Přihlášení se nezdařilo.");
  EXPECT_TRUE(std::holds_alternative<s::SecondFactor>(entity.read(app).step));
  EXPECT_TRUE(signed_in.empty());

  code = " 123456 ";
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_code(w, cx); });
  settle(entity);
  EXPECT_EQ(entity.read(app).error, std::nullopt);
  EXPECT_EQ(signed_in, std::vector<std::string>{"Ema Nová"});
}

TEST_F(SignInWindow, AKeptTokenFailureIsANoticeUntilTheNextAttempt) {
  core_client::device::keep_sign_in_failure(SignInFailure::of(Kind::DeviceRemoved));
  auto entity = open();
  EXPECT_EQ(entity.read(app).notice, "This device was removed. Sign in again.");
  dispatcher->run_until_parked();
  settle(entity);
  EXPECT_EQ(entity.read(app).notice, "This device was removed. Sign in again.");  // "Try again" keeps it
  name = "petr";
  password = "wrong";
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.submit_password(w, cx); });
  settle(entity);
  EXPECT_EQ(entity.read(app).notice, std::nullopt);
  EXPECT_EQ(entity.read(app).error, "Přihlášení se nezdařilo.");
}

TEST_F(SignInWindow, AnOfferItCannotUseLeavesLoadingWithItsMessage) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::string_view error;
    std::optional<std::string> update;
  };
  const Case cases[] = {
      {"nothing offered",
       [this] {
         service.sign_in().set_offer({false, {}, "", std::nullopt});
       },
       "Tento server přihlášení pro aplikace nenabízí.", std::nullopt},
      {"no device key", [this] { no_key = true; }, "Přihlášení se nepodařilo uložit do úložiště systému.",
       std::nullopt},
      {"not understood, no update",
       [this] {
         for (auto path : {"/core/login/native", "/api/login/native"})
           service.reply("GET", path, test_service::Response::text("<html>", 200));
       },
       "The server's answer was not understood.", std::nullopt},
      {"not understood, newer release",
       [this] {
         for (auto path : {"/core/login/native", "/api/login/native"})
           service.reply("GET", path, test_service::Response::text("<html>", 200));
         newer = "0.2.0";
       },
       "This version is too old to sign in.", "0.2.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.clear_replies();
    service.sign_in().set_offer({true, {"idp"}, "petr", std::nullopt});
    no_key = false;
    newer.reset();
    c.arrange();
    auto entity = open();
    dispatcher->run_until_parked();
    settle(entity);
    EXPECT_TRUE(std::holds_alternative<s::Loading>(entity.read(app).step));
    EXPECT_EQ(entity.read(app).error, c.error);
    EXPECT_EQ(entity.read(app).update_version, c.update);
  }
}

TEST_F(SignInWindow, TheBrowserSignsInAndGoingBackCancelsIt) {
  auto entity = open();
  dispatcher->run_until_parked();
  settle(entity);
  auto provider = std::get<s::Ready>(entity.read(app).step).offer.providers.at(0);
  use_browser("follow");
  act(entity, [&](s::SignIn& self, ui::Window& w, auto& cx) { self.sign_in_with(provider, w, cx); });
  settle(entity);
  EXPECT_EQ(signed_in, std::vector<std::string>{"Petr Malý"});
  EXPECT_FALSE(entity.read(app).raise_window);

  use_browser("idle");
  act(entity, [&](s::SignIn& self, ui::Window& w, auto& cx) { self.sign_in_with(provider, w, cx); });
  const auto running = entity.read(app).cancel;
  act(entity, [](s::SignIn& self, ui::Window& w, auto& cx) { self.back(w, cx); });
  EXPECT_TRUE(running->load());
  EXPECT_TRUE(std::holds_alternative<s::Loading>(entity.read(app).step));
  settle(entity);
  EXPECT_TRUE(
      dispatcher->run_until([&] { return std::holds_alternative<s::Ready>(entity.read(app).step); }, 10s));
  EXPECT_EQ(entity.read(app).error, std::nullopt);  // the cancelled run shows nothing
  EXPECT_EQ(signed_in.size(), 1u);
}

TEST_F(SignInWindow, AnOutcomeForAClosedWindowIsDropped) {
  auto entity = open();
  dispatcher->run_until_parked();
  app.remove_window(handle);
  dispatcher->run_until_parked();
  std::this_thread::sleep_for(200ms);
  dispatcher->run_until_parked();
  EXPECT_TRUE(std::holds_alternative<s::Loading>(entity.read(app).step));
  EXPECT_TRUE(entity.read(app).busy);
}

}  // namespace
