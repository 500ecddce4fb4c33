#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "lib/base/file.h"
#include "lib/json/json.h"
#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"
#include "zel/app/commands/registry.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app_test {

using zel_app::ui::state::Zel;
namespace ev = zel_model::net::event;
namespace cmd = zel_model::net::command;

inline QGuiApplication& gui_app() {
  static int argc = 1;
  static char name[] = "zel_app_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

// A recorded reply of the service, read into its record.
template <class T>
T reply(const std::string& name) {
  auto text = base::read_file("tests/replies/" + name);
  EXPECT_TRUE(text) << name;
  auto record = json::read<T>(text ? *text : std::string());
  EXPECT_TRUE(record) << name << ": " << (record ? "" : record.error().text());
  return record ? std::move(*record) : T{};
}

// A root state without a network engine: the commands it queues are read back
// from the channel, the events are applied by hand, and the clock is the test's.
struct RootState : ::testing::Test {
  static void SetUpTestSuite() { gui_app(); }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  zel_model::net::CommandReceiver sent;
  zel_model::net::FrameReceiver live_frames;  // live-socket frames the state sends
  zel_model::net::NetHandle net;
  std::int64_t now = 1765900000;
  std::int64_t local_minutes = 12 * 60;
  std::int64_t utc_offset = 60;
  std::optional<ui::Entity<Zel>> root;

  RootState() {
    auto [commands, receiver] = base::channel<zel_model::net::NetCommand>();
    auto [frames, frame_receiver] = base::channel<std::string>();
    sent = std::move(receiver);
    live_frames = std::move(frame_receiver);
    net.commands = std::move(commands);
    net.frames = std::move(frames);
  }

  zel_app::ui::state::WallClock clock() {
    zel_app::ui::state::WallClock c;
    c.unix_now = [this] { return now; };
    c.local_minutes = [this](std::int64_t) { return local_minutes; };
    c.utc_offset_minutes = [this] { return utc_offset; };
    return c;
  }

  void make(zel_app::ui::state::StartPrefs prefs = {}) {
    widgets::init(app);  // the views draw the component library's controls
    root = app.new_entity<Zel>([&](ui::Context<Zel>& cx) {
      Zel::Inputs inputs{net, "https://zel.test", "Ema Nová", prefs, 100, clock(), false};
      return Zel::make(std::move(inputs), cx);
    });
  }

  const Zel& state() { return root->read(app); }

  void apply(zel_model::net::NetEvent event) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.apply_net_event(std::move(event), cx); });
  }
  void live(const std::string& text) {
    auto event = json::read<zel_model::Live>(text);
    ASSERT_TRUE(event) << text << ": " << event.error().text();
    apply(ev::Live{std::move(*event)});
  }

  // The names of the commands queued since the last look.
  std::vector<std::string> queued() {
    std::vector<std::string> names;
    while (auto command = sent.try_recv())
      names.emplace_back(zel_model::net::kind_name(*command));
    return names;
  }
  std::vector<zel_model::net::NetCommand> queued_commands() {
    std::vector<zel_model::net::NetCommand> out;
    while (auto command = sent.try_recv())
      out.push_back(std::move(*command));
    return out;
  }

  // Signed in with the recorded account, the room's chat open and its thread open.
  void signed_in_with_room_open() {
    make();
    apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(reply<zel_model::Me>("me.json"))});
    apply(ev::ChatLoaded{reply<zel_model::Chat>("chat_300.json"), false});
    apply(ev::ThreadLoaded{
        std::make_shared<const zel_model::Conversation>(reply<zel_model::Conversation>("thread_3000.json"))});
    (void)queued();
  }
};

// A root state with a headless window to run commands in.
struct CommandWindow : RootState {
  ui::Window* window = nullptr;

  void open_window() {
    ui::WindowOptions options;
    options.headless = true;
    window = app.window(ui::open_window(app, options, [](ui::Window&, ui::App&) { return ui::div(); }));
  }
  // The answer's JSON text, or "error: " and the refusal.
  std::string run(std::string_view id, const std::string& params) {
    auto value = json::parse(params);
    EXPECT_TRUE(value) << params;
    auto answer = zel_app::commands::execute(id, *value, *root, *window, app);
    return answer ? json::write(*answer) : "error: " + answer.error();
  }
};

// The main pane on a headless window of 1000 x 700; keys and typing go to it.
struct PaneWindow : CommandWindow {
  void open_pane() {
    ui::WindowOptions options;
    options.headless = true;
    options.size = {1000, 700};
    window = app.window(ui::open_window(
        app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
    window->draw(true);
  }
  // Whether the key was taken; a frame is drawn after it.
  bool key(const std::string& name, std::optional<std::string> typed = {}, ui::Modifiers modifiers = {}) {
    const bool taken =
        window->dispatch_key_down(ui::KeyDownEvent{ui::Keystroke{modifiers, name, std::move(typed), {}}});
    window->draw();
    return taken;
  }
  void type(const std::string& text) {
    for (char c : text)
      key(std::string(1, c), std::string(1, c));
  }
};

}  // namespace zel_app_test
