#include "core/kit/ui/named_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/field.h"
#include "core/kit/ui/field_actions.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/root_notify.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/system.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/theme.h"

namespace {

using core_ui::field::NamedField;

struct Fields : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  std::vector<ui::Entity<NamedField>> fields;
  Fields() { core_ui::motion::motion_state().system = 0; }
  ~Fields() override { core_ui::motion::motion_state().system = -1; }

  ui::Entity<NamedField> add(std::string_view name, std::string placeholder) {
    fields.push_back(app.new_entity<NamedField>(
        [&](ui::Context<NamedField>&) { return NamedField(name, std::move(placeholder)); }));
    return fields.back();
  }
  void open() {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {320, 300};
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) {
      auto root = ui::div().flex_col().gap(8).p(10).w(300);
      for (const auto& f : fields)
        root.child(ui::view(f));
      return root;
    }));
    frame();
  }
  void frame() {
    window->draw(true);
    dispatcher->run_until_parked();
    window->draw(true);
  }
  const widgets::InputState& input(std::size_t i) { return fields[i].read(app).state->read(app); }
  std::vector<std::string> placeholders() const {
    std::vector<std::string> out;
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == ui::Role::TextField)
        out.push_back(n.info.name + "=" + (n.info.text ? n.info.text->value : ""));
    return out;
  }
};

TEST_F(Fields, TextAndPlaceholdersSetByTheAppShowOnTheNextFrame) {
  auto title = add("Title", "What is this about?");
  title.update(app, [](NamedField& f, ui::Context<NamedField>& cx) { f.set_text("Porada", cx); });
  open();
  EXPECT_EQ(placeholders(), std::vector<std::string>{"What is this about?=Porada"});
  title.update(app, [](NamedField& f, ui::Context<NamedField>& cx) {
    f.set_placeholder("Name the thread", cx);
    f.set_text("", cx);
  });
  frame();
  EXPECT_EQ(placeholders(), std::vector<std::string>{"Name the thread="});
  EXPECT_FALSE(title.read(app).placeholder_changed);
  EXPECT_FALSE(title.read(app).pending_text);
}

TEST_F(Fields, FocusOnTheFieldGoesIntoItsInputAndTabMovesOn) {
  auto first = add("Title", "Title");
  auto second = add("Finder", "Search");
  auto third = add("Bad context!", "Note");  // logged and left without a key context
  open();
  first.read(app).focus.focus(*window);
  frame();
  EXPECT_TRUE(input(0).focus_handle().is_focused(*window));
  window->dispatch_action(core_ui::field::NextField{});
  frame();
  EXPECT_TRUE(input(1).focus_handle().is_focused(*window));
  window->dispatch_action(core_ui::field::NextField{});
  frame();
  EXPECT_TRUE(input(2).focus_handle().is_focused(*window));
  window->dispatch_action(core_ui::field::PreviousField{});
  frame();
  EXPECT_TRUE(input(1).focus_handle().is_focused(*window));
  (void)third;
  (void)second;
}

TEST_F(Fields, AMaskedFieldsMenuOffersNoCutOrCopy) {
  auto secret = add("Password", "Heslo");
  secret.update(app, [](NamedField& f, ui::Context<NamedField>& cx) {
    f.masked = true;
    f.set_text("tajné", cx);
  });
  open();
  widgets::edit_input(*secret.read(app).state, app, [](widgets::InputState& s) { s.select_all(); });
  frame();
  const ui::Point at{100, 26};
  window->dispatch_mouse_move({at, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Right, at, {}, 1});
  window->dispatch_mouse_up({ui::MouseButton::Right, at, {}, 1});
  frame();
  frame();
  std::vector<std::string> rows;
  for (const auto& n : window->accessible_tree().nodes())
    if (n.info.role == ui::Role::MenuItem)
      rows.push_back(n.info.disabled ? "(" + n.info.name + ")" : n.info.name);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "(Vyjmout)");
  EXPECT_EQ(rows[1], "(Kopírovat)");
}

struct Counter {
  int n = 0;
};

TEST(RootObserver, TellsTheRootWhileBothLiveAndEndsWithTheObserved) {
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  auto root = app.new_entity<Counter>([](ui::Context<Counter>&) { return Counter{}; });
  int root_told = 0;
  auto count = app.observe(root, [&](const ui::Entity<Counter>&, ui::App&) {
    ++root_told;
    return true;
  });
  std::optional<ui::Entity<Counter>> observed =
      app.new_entity<Counter>([](ui::Context<Counter>&) { return Counter{}; });
  auto keep = core_ui::keys::notify_root_on_change(*observed, root.downgrade(), app);
  app.notify(observed->id());
  EXPECT_EQ(root_told, 1);
  const auto id = observed->id();
  observed.reset();  // gone: the next notification ends the observation quietly
  app.notify(id);
  EXPECT_EQ(root_told, 1);

  auto other = app.new_entity<Counter>([](ui::Context<Counter>&) { return Counter{}; });
  std::optional<ui::Entity<Counter>> short_root =
      app.new_entity<Counter>([](ui::Context<Counter>&) { return Counter{}; });
  auto keep2 = core_ui::keys::notify_root_on_change(other, short_root->downgrade(), app);
  short_root.reset();
  app.notify(other.id());  // the root view is gone: nothing happens
  EXPECT_EQ(root_told, 1);
}

}  // namespace

namespace {

TEST_F(Fields, EditMenusOfFramesFollowSelectionMaskAndText) {
  open();
  struct Case {
    const char* name;
    bool multi, masked, select;
    std::string text;
    std::vector<std::string> enabled;
  };
  const Case cases[] = {
      {"area with a selection: never masked",
       true,
       true,
       true,
       "řádek",
       {"Vyjmout", "Kopírovat", "Vybrat vše"}},
      {"masked line with a selection", false, true, true, "tajné", {"Vybrat vše"}},
      {"line with text, nothing selected", false, false, false, "text", {"Vybrat vše"}},
      {"empty line", false, false, false, "", {}},
  };
  ui::write_clipboard_text("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
      auto s = c.multi ? widgets::InputState::multi_line() : widgets::InputState::single_line();
      s.masked(c.masked);
      s.set_value(c.text);
      if (c.select)
        s.select_all();
      return s;
    });
    auto menu = core_ui::popup::menu::build_popup_menu(
        *core_ui::field::edit_menu_for(state, c.masked && !c.multi), *window, app);
    std::vector<std::string> enabled;
    for (const auto& e : menu.read(app).entries)
      if (const auto* item = std::get_if<core_ui::popup::menu::Item>(&e); item && !item->disabled)
        enabled.push_back(item->label);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(menu.read(app).action_context, state.read(app).focus_handle());
  }
}

}  // namespace
