#include "core/kit/ui/commands.h"

#include <gtest/gtest.h>

#include "core/i18n/i18n.h"
#include "core/kit/ui/field_actions.h"
#include "core/kit/ui/shortcut_label.h"
#include "lib/json/json.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"

namespace command_test {
UI_ACTION(Send, "desk::Send")
UI_ACTION(Bold, "desk::Bold")
UI_ACTION(Zoom, "desk::Zoom")
UI_ACTION(Save, "desk::Save")
}  // namespace command_test

namespace {

using namespace command_test;
namespace command = core_ui::command;

// The root state of a small app with a table of every kind of command.
struct Desk {
  int posts = 0;
  bool in_call = false;
  std::vector<std::string> ran;
};
using Entry = command::CommandEntry<Desk>;

template <class A>
std::unique_ptr<ui::Action> make() {
  return std::make_unique<A>();
}

std::optional<std::string_view> needs_call(const Desk& desk, const ui::App&) {
  return desk.in_call ? std::nullopt : std::optional<std::string_view>("not in a call");
}

command::Answer post(Desk& desk, const json::Value& args, ui::Window&, ui::Context<Desk>& cx) {
  const json::Value* text = args.is_object() ? args.find("text") : nullptr;
  if (!text || !text->as_string())
    return std::unexpected(std::string(R"(message.post needs {"text": ...})"));
  ++desk.posts;
  cx.notify();
  json::Value out = json::Value::object();
  out["posted"] = *text->as_string();
  return out;
}

command::Answer version(const json::Value&, ui::App&) {
  return json::Value("1.0");
}

command::Answer named(Desk& desk, std::string_view id, const json::Value&, ui::Window&, ui::Context<Desk>&) {
  desk.ran.emplace_back(id);
  return json::Value(std::string(id));
}

const std::vector<Entry>& table() {
  static const std::vector<Entry> entries = {
      {command::Action{make<Send>}, "composer.send", "Send", "Compose", {"enter"}, {"Composer", "Channel"}},
      {command::Action{make<Bold>},
       "composer.bold",
       "Bold",
       "Compose",
       {"ctrl-b", "cmd-b"},
       {"Composer", "Channel", "Note"}},
      {command::Action{make<Zoom>}, "view.zoom-in", "Zoom in", "Window", {"ctrl-=", "ctrl-+"}, {}},
      {command::Action{make<Save>}, "file.save-all", "Save all", "Window", {"ctrl-k ctrl-s"}, {}},
      {command::Action{make<Send>}, "call.send", "Send", "Call", {}, {"Composer"}, "{}", needs_call},
      {command::Call<Desk>{post},
       "message.post",
       "Write a message",
       "Compose",
       {},
       {},
       R"({"text": "the message"})",
       command::always<Desk>,
       true},
      {command::AppCall{version}, "app.version", "Version", "Header", {}, {}, "not json"},
      {command::CallWithId<Desk>{named},
       "call.end",
       "End meeting",
       "Call",
       {"ctrl-shift-h"},
       {},
       "{}",
       needs_call,
       true},
      {command::Call<Desk>{post}, "message.post", "A second row of the same id", "Compose"},
  };
  return entries;
}

struct Commands : ::testing::Test {
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  command::Registry<Desk> registry{table()};
  std::optional<ui::Entity<Desk>> desk;
  ui::Window* window = nullptr;
  ui::FocusHandle composer, elsewhere;
  std::vector<std::string> log;

  void SetUp() override {
    ui_test::gui_app();
    desk = app.new_entity<Desk>([] { return Desk{}; });
    ui::WindowOptions o;
    o.headless = true;
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) {
      return ui::div()
          .size_full()
          .on_action<Zoom>([this](const Zoom&, auto&, auto&) { log.push_back("zoom"); })
          .on_action<Save>([this](const Save&, auto&, auto&) { log.push_back("save"); })
          .on_action<command::Invoke>([this](const command::Invoke& invoke, ui::Window& w, ui::App& a) {
            auto answer = registry.execute(invoke.id(), json::Value::object(), *desk, w, a);
            log.push_back("invoke " + std::string(invoke.id()) + ": " +
                          (answer ? json::write(*answer) : answer.error()));
          })
          .child(ui::div()
                     .key_context("Composer")
                     .track_focus(composer)
                     .on_action<Send>([this](const Send&, auto&, auto&) { log.push_back("send"); })
                     .on_action<Bold>([this](const Bold&, auto&, auto&) { log.push_back("bold"); }))
          .child(ui::div().track_focus(elsewhere));
    }));
    window->draw(true);
  }
  void focus(const ui::FocusHandle& handle) {
    handle.focus(*window);
    window->draw();
  }
  std::string run(std::string_view id, std::string_view args = "{}") {
    auto value = json::parse(args);
    EXPECT_TRUE(value) << args;
    auto answer = registry.execute(id, *value, *desk, *window, app);
    return answer ? json::write(*answer) : "error: " + answer.error();
  }
};

TEST_F(Commands, ExecuteRunsEachFormAndRefusesBeforeChangingAnything) {
  struct Case {
    std::string_view id;
    std::string_view args;
    bool in_call;
    std::string_view answer;
    std::string_view logged;
  };
  const Case cases[] = {
      {"composer.send", "{}", false, R"({"done":"composer.send"})", "send"},
      {"view.zoom-in", "{}", false, R"({"done":"view.zoom-in"})", "zoom"},
      {"message.post", R"({"text":"hi"})", false, R"({"posted":"hi"})", ""},
      {"message.post", R"({"txt":"hi"})", false, R"(error: message.post needs {"text": ...})", ""},
      {"app.version", "{}", false, R"("1.0")", ""},
      {"call.end", "{}", true, R"("call.end")", ""},
      {"call.end", "{}", false, "error: call.end is not available: not in a call", ""},
      {"Message.post", "{}", false, "error: unknown command: Message.post", ""},
      {"message.post ", "{}", false, "error: unknown command: message.post ", ""},
      {"", "{}", false, "error: unknown command: ", ""},
  };
  focus(composer);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::string(c.args));
    log.clear();
    desk->update(app, [&](Desk& d, auto&) { d.in_call = c.in_call; });
    EXPECT_EQ(run(c.id, c.args), c.answer);
    EXPECT_EQ(log.empty() ? "" : log.front(), c.logged);
  }
  EXPECT_EQ(desk->read(app).posts, 1);
  EXPECT_EQ(desk->read(app).ran, std::vector<std::string>{"call.end"});
}

TEST_F(Commands, ActionsWithContextsNeedTheFocusThere) {
  focus(elsewhere);
  EXPECT_EQ(run("composer.send"),
            "error: composer.send works in Composer or Channel, which does not have the focus");
  EXPECT_EQ(run("composer.bold"),
            "error: composer.bold works in Composer or Channel or Note, which does not have the focus");
  // The reason it is unavailable wins over where the focus is.
  EXPECT_EQ(run("call.send"), "error: call.send is not available: not in a call");
  // Without contexts: done, whether or not anything handled it.
  EXPECT_EQ(run("view.zoom-in"), R"({"done":"view.zoom-in"})");
  EXPECT_EQ(log, std::vector<std::string>{"zoom"});
}

TEST_F(Commands, BindingsFollowTheTableOrderPerContextAndKey) {
  std::vector<std::string> made;
  for (const auto& b : registry.bindings())
    made.push_back(b.keystrokes + " " + std::string(b.action->name()) + " " + b.context);
  const std::vector<std::string> expected = {
      "enter desk::Send Composer", "enter desk::Send Channel",  "ctrl-b desk::Bold Composer",
      "cmd-b desk::Bold Composer", "ctrl-b desk::Bold Channel", "cmd-b desk::Bold Channel",
      "ctrl-b desk::Bold Note",    "cmd-b desk::Bold Note",     "ctrl-= desk::Zoom ",
      "ctrl-+ desk::Zoom ",        "ctrl-k ctrl-s desk::Save ", "ctrl-shift-h command::Invoke ",
  };
  EXPECT_EQ(made, expected);
  EXPECT_TRUE(registry.bindings().back().action->equals(command::Invoke("call.end")));
  EXPECT_FALSE(registry.bindings().back().action->equals(command::Invoke("call.en")));
}

TEST_F(Commands, KeysReachTheFocusedContextAndCallCommandsComeBackThroughInvoke) {
  ASSERT_TRUE(window->keymap().add_bindings(registry.bindings()));
  auto key = [](const char* text) { return ui::KeyDownEvent{*ui::Keystroke::parse(text)}; };
  focus(composer);
  EXPECT_TRUE(window->dispatch_key_down(key("enter")));
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-b")));
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-k")));
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-s")));
  focus(elsewhere);
  EXPECT_FALSE(window->dispatch_key_down(key("enter")));  // outside Composer the binding does not apply
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-=")));
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-shift-h")));
  desk->update(app, [&](Desk& d, auto&) { d.in_call = true; });
  EXPECT_TRUE(window->dispatch_key_down(key("ctrl-shift-h")));
  const std::vector<std::string> expected = {"send",
                                             "bold",
                                             "save",
                                             "zoom",
                                             "invoke call.end: call.end is not available: not in a call",
                                             R"(invoke call.end: "call.end")"};
  EXPECT_EQ(log, expected);
}

TEST_F(Commands, DescribeGivesAutomationEveryKeyInOrder) {
  std::vector<const Entry*> picked = {&table()[1], &table()[3], &table()[5], &table()[6], &table()[7]};
  const json::Value listing = command::Registry<Desk>::describe(picked, desk->read(app), app);
  const std::string expected =
      R"([{"id":"composer.bold","label":"Bold","location":"Compose","shortcut":"Ctrl+B","params":{},)"
      R"("mutates":false,"enabled":true,"disabled_reason":null},)"
      R"({"id":"file.save-all","label":"Save all","location":"Window","shortcut":"Ctrl+K Ctrl+S","params":{},)"
      R"("mutates":false,"enabled":true,"disabled_reason":null},)"
      R"({"id":"message.post","label":"Write a message","location":"Compose","shortcut":"",)"
      R"("params":{"text":"the message"},"mutates":true,"enabled":true,"disabled_reason":null},)"
      R"({"id":"app.version","label":"Version","location":"Header","shortcut":"","params":null,)"
      R"("mutates":false,"enabled":true,"disabled_reason":null},)"
      R"({"id":"call.end","label":"End meeting","location":"Call","shortcut":"Ctrl+Shift+H","params":{},)"
      R"("mutates":true,"enabled":false,"disabled_reason":"not in a call"}])";
  EXPECT_EQ(json::write(listing), expected);
}

TEST(CommandInvoke, IsRegisteredAndCannotComeFromAKeymapFile) {
  const auto* info = ui::ActionRegistry::global().find("command::Invoke");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->documentation,
            "A call command bound to a key: the shortcut dispatches this, and the app's root view\n"
            "hands its id to [`Registry::execute`] from its `on_action`.");
  auto built = ui::ActionRegistry::global().build("command::Invoke", R"({"id":"call.end"})");
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error(), "command::Invoke cannot be built from JSON");
}

TEST(CommandBindings, ABadKeyOrContextStopsTheProgram) {
  EXPECT_DEATH(command::binding("ctrl-", std::make_shared<Zoom>(), ""), "a key binding");
  EXPECT_DEATH(command::binding("ctrl-k hyper-s", std::make_shared<Zoom>(), ""), "a key binding");
  EXPECT_DEATH(command::binding("ctrl-k", std::make_shared<Zoom>(), "Composer &&"), "a key context");
}

// Runs `f` with the kit's catalogues loaded and `language` in force.
template <class F>
void in_language(std::string_view language, F f) {
  core_i18n::load_catalogs(core_i18n::kit_catalogs());
  core_i18n::set_fallback_language("");
  core_i18n::set_language(language);
  f();
  core_i18n::set_language(std::nullopt);
}

TEST(ShortcutLabels, KeyNamesInCzechAndThroughTheEnglishCatalogue) {
  struct Case {
    std::string_view binding;
    std::string_view czech;
    std::string_view english;
  };
  const Case cases[] = {
      {"ctrl-shift-m", "Ctrl+Shift+M", "Ctrl+Shift+M"},
      {"ctrl--", "Ctrl+-", "Ctrl+-"},
      {"ctrl-shift--", "Ctrl+Shift+-", "Ctrl+Shift+-"},
      {"ctrl-k ctrl-s", "Ctrl+K Ctrl+S", "Ctrl+K Ctrl+S"},
      {"cmd-shift-f", "Ctrl+Shift+F", "Ctrl+Shift+F"},
      {"secondary-k", "Ctrl+K", "Ctrl+K"},
      {"platform-=", "Ctrl+=", "Ctrl+="},
      {"shift-tab", "Shift+Tab", "Shift+Tab"},
      {"alt-left", "Alt+Vlevo", "Alt+Left"},
      {"alt-up alt-down right", "Alt+Nahoru Alt+Dolů Vpravo", "Alt+Up Alt+Down Right"},
      {"ctrl-space", "Ctrl+Mezerník", "Ctrl+Space"},
      {"escape", "Esc", "Esc"},
      {"pageup pagedown", "PageUp PageDown", "PageUp PageDown"},
      {"f5", "F5", "F5"},
      {"ctrl-,", "Ctrl+,", "Ctrl+,"},
      {"-", "", ""},
      {"ctrl-", "Ctrl", "Ctrl"},
      {"ctrl-a  ctrl-b", "Ctrl+A  Ctrl+B", "Ctrl+A  Ctrl+B"},
      {"CTRL-k", "CTRL+K", "CTRL+K"},
      {"alt-ß", "Alt+SS", "Alt+SS"},
      {"alt-ěa", "Alt+Ěa", "Alt+Ěa"},
      {"", "", ""},
  };
  in_language("cs", [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.binding);
      EXPECT_EQ(command::shortcut_label(c.binding), c.czech);
    }
  });
  in_language("en", [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.binding);
      EXPECT_EQ(command::shortcut_label(c.binding), c.english);
    }
  });
}

}  // namespace

namespace {

TEST(FieldActions, UnitActionsBuiltFromAnyJsonAndEqualByType) {
  for (std::string_view json : {"{}", "3", "null", R"({"x":[1]})"}) {
    SCOPED_TRACE(json);
    auto built = ui::ActionRegistry::global().build("field::NextField", json);
    ASSERT_TRUE(built);
    EXPECT_TRUE((*built)->equals(core_ui::field::NextField{}));
  }
  EXPECT_FALSE(core_ui::field::NextField{}.equals(core_ui::field::PreviousField{}));
  EXPECT_EQ(core_ui::field::PreviousField{}.name(), "field::PreviousField");
  EXPECT_TRUE(ui::ActionRegistry::global().find("field::PreviousField"));
}

}  // namespace
