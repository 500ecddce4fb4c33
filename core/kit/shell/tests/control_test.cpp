#include "core/kit/shell/control/control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

#include "core/identity/crypto.h"
#include "core/kit/shell/tests/control_client.h"
#include "lib/base/file.h"
#include "lib/json/json.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace {

namespace fs = std::filesystem;
namespace control = core_shell::control;
using namespace std::chrono_literals;

// A headless main window and an application with one command, "composer.send".
class ControlMethods : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui_test::gui_app(); }
  void SetUp() override {
    folder = fs::temp_directory_path() / ("shell-control-app-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ui::WindowOptions options;
    options.headless = true;
    options.size = {320, 200};
    options.title = "zél";
    window = ui::open_window(app, options,
                             [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().size_full()); });
    app.window(window)->draw(true);
    handler.execute = [this](std::string_view id, const json::Value& params, ui::Window&,
                             ui::App&) -> std::expected<json::Value, std::string> {
      if (id != "composer.send")
        return std::unexpected("unknown command: " + std::string(id));
      ran.push_back(json::write(params));
      json::Value out = json::Value::object();
      out["done"] = true;
      return out;
    };
    handler.has_command = [](std::string_view id) { return id == "composer.send"; };
    handler.describe_commands = [this](std::string_view search, ui::App&) {
      searched = std::string(search);
      return json::Value::array();
    };
    handler.inspect = [](ui::App&) { return *json::parse(R"({"space":4})"); };
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string call(std::string_view method, std::string_view params = "{}") {
    auto reply = app.update_window(window, [&](ui::Window& w, ui::App& a) {
      return control::dispatch_control_method(method, *json::parse(params), handler, w, a);
    });
    return reply ? json::write(*reply) : "no window";
  }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::WindowHandle window;
  control::ControlHandler handler;
  std::vector<std::string> ran;
  std::string searched;
  fs::path folder;
};

TEST_F(ControlMethods, CommandsRunByExecuteOrByTheirOwnName) {
  const std::string done = R"({"ok":true,"result":{"done":true}})";
  EXPECT_EQ(call("app.execute", R"({"command":"composer.send"})"), done);
  EXPECT_EQ(call("composer.send"), done);
  EXPECT_EQ(call("app.execute", R"({"command":"composer.send","params":[1]})"), done);
  EXPECT_EQ(ran, (std::vector<std::string>{"{}", "{}", "[1]"}));

  const std::string needs = R"({"ok":false,"error":"app.execute needs {\"command\": id}"})";
  for (const char* params : {"{}", "[]", R"({"command":5})", "null"}) {
    SCOPED_TRACE(params);
    EXPECT_EQ(call("app.execute", params), needs);
  }
  EXPECT_EQ(call("app.execute", R"({"command":"space.fly"})"),
            R"({"ok":false,"error":"unknown command: space.fly"})");
  EXPECT_EQ(call("space.fly"), R"({"ok":false,"error":"unknown method or command: space.fly"})");
  EXPECT_EQ(call("App.quit"), R"({"ok":false,"error":"unknown method or command: App.quit"})");
}

TEST_F(ControlMethods, InspectAddsTheWindowAndCommandsPassTheSearchOn) {
  EXPECT_EQ(call("app.inspect"),
            R"({"ok":true,"result":{"space":4,"window":{"width":320.0,"height":200.0,"title":"zél"}}})");
  EXPECT_EQ(call("app.commands", R"({"search":"CALL mute"})"), R"({"ok":true,"result":[]})");
  EXPECT_EQ(searched, "CALL mute");
  call("app.commands", "[]");
  EXPECT_EQ(searched, "");
}

TEST_F(ControlMethods, AScreenshotIsWrittenToAPathOrGivenInBase64) {
  auto inline_reply = json::parse(call("app.screenshot"));
  ASSERT_TRUE(inline_reply);
  const json::Value* result = inline_reply->find("result");
  ASSERT_TRUE(result && result->as_object()) << json::write(*inline_reply);
  ASSERT_EQ(result->as_object()->size(), 1u);
  const std::string* png = result->find("png_base64")->as_string();
  ASSERT_TRUE(png);
  EXPECT_TRUE(png->starts_with("iVBORw0KGgo")) << png->substr(0, 20);  // the PNG signature

  const fs::path target = folder / "shot.png";
  auto written = json::parse(call("app.screenshot", R"({"path":")" + target.string() + "\"}"));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written->find("result")->find("path")->as_string(), target.string());
  EXPECT_EQ(*written->find("result")->find("bytes")->as_u64(), fs::file_size(target));

  const fs::path nowhere = folder / "missing" / "shot.png";
  const std::string failed = call("app.screenshot", R"({"path":")" + nowhere.string() + "\"}");
  EXPECT_TRUE(failed.starts_with(R"({"ok":false,"error":"cannot write )" + nowhere.string() + ": "))
      << failed;
}

TEST_F(ControlMethods, TheChannelServesTheMainWindowUntilItCloses) {
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::uint16_t port = control_test::free_port();
  auto key_file = control::start_app_control(port, "zel", window, handler, app);
  ASSERT_TRUE(key_file) << key_file.error();
  EXPECT_EQ(*key_file, folder / "zel" / ("control-key.local-" + std::to_string(port)));
  const std::string key = *base::read_file(*key_file);

  control_test::Client client(port);
  auto ask = [&](const std::string& line) {
    auto answer = std::async(std::launch::async, [&] { return client.ask(line); });
    // The channel's threads post to the UI loop only when a request reaches the application.
    for (int i = 0; i < 10000 && answer.wait_for(0s) != std::future_status::ready; ++i) {
      dispatcher->run_until_parked();
      std::this_thread::sleep_for(1ms);
    }
    return answer.get();
  };
  ASSERT_EQ(ask(R"({"method":"auth","params":{"key":")" + key + "\"}}"),
            R"({"ok":true,"result":{},"id":null})");
  EXPECT_EQ(ask(R"({"id":1,"method":"composer.send"})"), R"({"ok":true,"result":{"done":true},"id":1})");
  app.remove_window(window);
  EXPECT_EQ(ask(R"({"id":2,"method":"app.inspect"})"),
            R"({"ok":false,"error":"the window is closed","id":2})");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ControlMethods, AMainWindowOpenedAgainGetsTheSamePortWithANewKey) {
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::uint16_t port = control_test::free_port();
  auto first = control::start_app_control(port, "zel", window, handler, app);
  ASSERT_TRUE(first) << first.error();
  const std::string old_key = *base::read_file(*first);

  control_test::Client earlier(port);
  ASSERT_EQ(earlier.ask(R"({"method":"auth","params":{"key":")" + old_key + "\"}}"),
            R"({"ok":true,"result":{},"id":null})");
  // The main window closes for a sign-out and a new one opens after the sign-in.
  app.remove_window(window);
  ui::WindowOptions options;
  options.headless = true;
  options.size = {200, 100};
  options.title = "again";
  const ui::WindowHandle reopened = ui::open_window(
      app, options, [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().size_full()); });
  auto second = control::start_app_control(port, "zel", reopened, handler, app);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*second, *first);
  const std::string key = *base::read_file(*second);
  EXPECT_NE(key, old_key);
  // The earlier channel's connection is closed, and its key opens nothing now.
  EXPECT_TRUE(earlier.closed());
  control_test::Client stale(port);
  EXPECT_EQ(stale.ask(R"({"method":"auth","params":{"key":")" + old_key + "\"}}"),
            R"({"ok":false,"error":"unauthorized","id":null})");

  control_test::Client client(port);
  auto answer = std::async(std::launch::async, [&] {
    return client.ask(R"({"id":1,"key":")" + key + R"(","method":"app.inspect"})");
  });
  for (int i = 0; i < 10000 && answer.wait_for(0s) != std::future_status::ready; ++i) {
    dispatcher->run_until_parked();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(
      answer.get(),
      R"({"ok":true,"result":{"space":4,"window":{"width":200.0,"height":100.0,"title":"again"}},"id":1})");

  // Quitting stops the channel and removes its key file.
  app.quit();
  for (int i = 0; i < 1000 && fs::exists(*second); ++i) {
    dispatcher->run_until_parked();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(fs::exists(*second));
  EXPECT_FALSE(control_test::Client(port).connected());
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
