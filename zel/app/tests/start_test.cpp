// The UI init step against the local service, in headless windows: without a
// stored session the sign-in window opens, and signing in opens the main
// window in its place.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/kit/shell/app/sign_in_window.h"
#include "tests/service/service.h"
#include "tests/service/sign_in.h"
#include "zel/app/main/launch.h"
#include "zel/app/main/main_window.h"
#include "zel/app/tests/fixture.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace m = zel_app::main;
namespace s = core_shell::app::sign_in;

class Start : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zel_app_test::gui_app(); }

  void SetUp() override {
    folder = fs::temp_directory_path() / ("zel-start-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    for (const char* sub : {"config", "data", "state", "runtime"}) {
      fs::create_directories(folder / sub);
      fs::permissions(folder / sub, fs::perms::owner_all);
    }
    for (const auto& [name, sub] : kFolders) {
      if (const char* old = std::getenv(name))
        saved.emplace_back(name, old);
      ::setenv(name, (folder / sub).c_str(), 1);
    }
    ::setenv("SSL_CERT_FILE", service.ca().ca_file.c_str(), 1);
    service.sign_in().add_account(
        {"ema", "heslo 1", "Ema Nov\xC3\xA1", std::nullopt, 0, "", "u-1", "ema@example.cz", "cs"});
  }
  void TearDown() override {
    app.quit();
    dispatcher->run_until_parked();
    ::unsetenv("SSL_CERT_FILE");
    for (const auto& [name, sub] : kFolders)
      ::unsetenv(name);
    for (const auto& [name, value] : saved)
      ::setenv(name.c_str(), value.c_str(), 1);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  void start() {
    m::LaunchValues launch;
    launch.arguments = {"zel"};
    launch.server_base = service.base();
    launch.stored_session = m::stored_session(service.base());
    launch.headless = true;
    EXPECT_FALSE(launch.stored_session) << "a fresh profile has nobody signed in";
    app.batch([&] { m::init_ui(std::move(launch), app); });
  }

  ui::Window& only_window() {
    const auto open = app.windows();
    EXPECT_EQ(open.size(), 1u);
    return *app.window(open.front());
  }

  void type(ui::Window& window, std::string_view text) {
    for (char c : text) {
      ui::Keystroke key;
      key.key = c == ' ' ? "space" : std::string(1, c);
      key.key_char = std::string(1, c);
      window.dispatch_key_down(ui::KeyDownEvent{key});
    }
    window.draw(true);
  }
  void press(ui::Window& window, std::string key) {
    ui::Keystroke stroke;
    stroke.key = std::move(key);
    window.dispatch_key_down(ui::KeyDownEvent{stroke});
    window.draw(true);
  }

  static constexpr std::pair<const char*, const char*> kFolders[] = {{"XDG_CONFIG_HOME", "config"},
                                                                     {"XDG_DATA_HOME", "data"},
                                                                     {"XDG_STATE_HOME", "state"},
                                                                     {"XDG_RUNTIME_DIR", "runtime"}};
  test_service::Service service;
  fs::path folder;
  std::vector<std::pair<std::string, std::string>> saved;
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
};

TEST_F(Start, SigningInOpensTheMainWindowWhichTakesTheLinkHandedOverMeanwhile) {
  start();
  ui::Window& sign_in_window = only_window();
  const auto sign_in_handle = sign_in_window.handle();
  auto entity = s::sign_in_of(app, sign_in_handle);
  ASSERT_TRUE(entity);
  ASSERT_TRUE(dispatcher->run_until(
      [&] { return std::holds_alternative<s::Ready>(entity->read(app).step) || entity->read(app).error; },
      20s));
  ASSERT_TRUE(std::holds_alternative<s::Ready>(entity->read(app).step)) << *entity->read(app).error;
  sign_in_window.draw(true);

  // A later start while the sign-in window shows: its link waits for the main window.
  m::take_hand_over({"zel", "--open", "zel://space/300"}, app);
  auto& slot = app.global<m::MainWindowSlot>();
  EXPECT_EQ(slot.pending_link, "zel://space/300");
  EXPECT_FALSE(slot.main_window);

  // The name field has the focus; Tab leads to the password and Enter signs in.
  type(sign_in_window, "ema");
  press(sign_in_window, "tab");
  type(sign_in_window, "heslo 1");
  press(sign_in_window, "enter");
  ASSERT_TRUE(dispatcher->run_until([&] { return slot.main_window.has_value(); }, 20s))
      << entity->read(app).error.value_or("no message");
  dispatcher->run_until_parked();

  // The sign-in window has gone; the main window holds the root state, which has the link.
  const auto open = app.windows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front(), *slot.main_window);
  EXPECT_FALSE(s::sign_in_of(app, sign_in_handle));
  EXPECT_FALSE(slot.pending_link);
  auto root = slot.root.upgrade();
  ASSERT_TRUE(root);
  const auto& zel = root->read(app);
  EXPECT_EQ(zel.account_name, "Ema Nov\xC3\xA1");
  const bool link_taken =
      (zel.pending_open && std::holds_alternative<zel_app::nit::SpaceLink>(*zel.pending_open)) ||
      zel.place == zel_app::ui::state::Place{zel_app::ui::state::PlaceKind::Space, 300};
  EXPECT_TRUE(link_taken);
  EXPECT_FALSE(app.is_quitting());

  // The session was kept for the next start.
  EXPECT_EQ(m::stored_session(service.base()), "Ema Nov\xC3\xA1");
}

TEST_F(Start, ClosingTheSignInWindowEndsTheApp) {
  start();
  ui::Window& sign_in_window = only_window();
  sign_in_window.draw(true);
  EXPECT_FALSE(app.is_quitting());
  EXPECT_TRUE(sign_in_window.request_close());
  dispatcher->run_until_parked();
  EXPECT_TRUE(app.is_quitting());
  EXPECT_FALSE(app.global<m::MainWindowSlot>().main_window);
}

}  // namespace
