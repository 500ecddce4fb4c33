#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/menu.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "core/kit/ui/tests/sheet.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/theme.h"

namespace {

using core_ui::popup::context::with_context_menu;
using core_ui::popup::menu::PopupMenu;
using ui::Entity;

UI_ACTION(Shout, "menu_test::Shout")

// A window with a focusable field above an area carrying a context menu.
struct Menus : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  ui::FocusHandle field = ui::FocusHandle().tab_stop();
  std::vector<std::string> ran;
  std::vector<bool> toggles;
  std::vector<float> wheel;
  core_ui::popup::menu::MenuBuilder builder;
  ui::Size size{600, 400};

  Menus() {
    core_ui::motion::motion_state().system = 0;
    builder = [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
      return std::move(m)
          .label("Edit")
          .item("Copy", clicked("Copy"))
          .item("Gone", clicked("Gone"), true)
          .separator()
          .item("Paste", clicked("Paste"))
          .separator();
    };
  }
  ~Menus() override { core_ui::motion::motion_state().system = -1; }

  core_ui::popup::menu::ClickHandler clicked(std::string name) {
    return [this, name](const ui::ClickEvent&, ui::Window&, ui::App&) { ran.push_back(name); };
  }

  void open(std::function<ui::AnyElement(ui::Window&, ui::App&)> area = nullptr) {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    window = app.window(ui::open_window(app, o, [this, area](ui::Window& w, ui::App& a) -> ui::AnyElement {
      auto root = ui::div().size_full().flex_col().child(ui::div().id("field").h(20).track_focus(field));
      if (area)
        return std::move(root).child(area(w, a));
      return std::move(root).child(
          with_context_menu(
              ui::div().id("area").flex_1().on_scroll_wheel([this](const ui::ScrollWheelEvent& e, ui::Window&,
                                                                   ui::App&) { wheel.push_back(e.delta.y); }),
              builder)
              .on_toggle([this](bool open, ui::Window&, ui::App&) { toggles.push_back(open); }));
    }));
    frame();
  }
  void frame() {
    window->draw(true);
    window->draw(true);  // the menu records where it was drawn for the next frame
  }
  void right_press(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Right, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Right, p, {}, 1});
    frame();
  }
  void click(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    frame();
  }
  void key(std::string_view k) {
    window->dispatch_key_down({*ui::Keystroke::parse(k)});
    frame();
  }
  std::optional<ui::Bounds> row(std::string_view name) const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == ui::Role::MenuItem && n.info.name == name)
        return n.bounds;
    return std::nullopt;
  }
  std::size_t row_count() const {
    std::size_t n = 0;
    for (const auto& node : window->accessible_tree().nodes())
      n += node.info.role == ui::Role::MenuItem;
    return n;
  }
  bool selected(std::string_view name) const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == ui::Role::MenuItem && n.info.name == name)
        return n.info.selected;
    return false;
  }
};

// A builder called on a named menu and assigned back keeps what the menu held.
TEST(MenuBuilders, AssigningBackKeepsTheEntries) {
  PopupMenu menu(ui::FocusHandle{});
  menu = std::move(menu).label("Title");
  menu = std::move(menu).item("Copy", nullptr);
  menu = std::move(menu).separator();
  menu = std::move(menu).item("Paste", nullptr, true);
  EXPECT_EQ(menu.row_count(), 4u);
}

TEST_F(Menus, RightPressOpensTheMenuAtThePointAndEscapeGivesTheFocusBack) {
  open();
  field.focus(*window);
  frame();
  right_press({100, 120});
  const auto copy = row("Copy");
  ASSERT_TRUE(copy);
  EXPECT_GE(copy->left(), 100);
  EXPECT_LT(copy->left(), 120);
  EXPECT_GE(copy->top(), 120);
  EXPECT_EQ(toggles, std::vector<bool>{true});
  EXPECT_FALSE(field.is_focused(*window));  // the menu has it
  key("escape");
  EXPECT_FALSE(row("Copy"));
  EXPECT_TRUE(field.is_focused(*window));
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(Menus, LeftAndMiddlePressesOpenNothing) {
  open();
  for (auto b : {ui::MouseButton::Left, ui::MouseButton::Middle}) {
    window->dispatch_mouse_down({b, {100, 120}, {}, 1});
    frame();
    EXPECT_FALSE(row("Copy"));
  }
  EXPECT_TRUE(toggles.empty());
}

TEST_F(Menus, ArrowsSkipLabelsAndDisabledRowsAndEnterRunsTheRow) {
  open();
  right_press({100, 120});
  key("down");
  EXPECT_TRUE(selected("Copy"));
  key("down");
  EXPECT_TRUE(selected("Paste"));
  key("down");
  EXPECT_TRUE(selected("Copy"));  // wraps
  key("up");
  EXPECT_TRUE(selected("Paste"));
  key("enter");
  EXPECT_EQ(ran, std::vector<std::string>{"Paste"});
  EXPECT_FALSE(row("Copy"));
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(Menus, ClicksRunEnabledRowsOnlyAndATrailingSeparatorIsNotDrawn) {
  open();
  right_press({100, 120});
  // Label, Copy, Gone, separator, Paste; the last separator is left out.
  EXPECT_EQ(row_count(), 5u);
  click(row("Gone")->center());
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(row("Copy"));
  click(row("Copy")->center());
  EXPECT_EQ(ran, std::vector<std::string>{"Copy"});
  EXPECT_FALSE(row("Copy"));
}

TEST_F(Menus, APressOutsideDismissesAndTheWheelScrollsNothingWhileShown) {
  open();
  right_press({100, 120});
  window->dispatch_scroll_wheel({{300, 300}, {0, -40}, true, {}});
  EXPECT_TRUE(wheel.empty());
  click({500, 350});
  EXPECT_FALSE(row("Copy"));
  window->dispatch_scroll_wheel({{300, 300}, {0, -40}, true, {}});
  EXPECT_EQ(wheel.size(), 1u);
}

TEST_F(Menus, ASecondPressReplacesTheMenuAndKeepsWhereTheFocusGoesBack) {
  open();
  field.focus(*window);
  frame();
  right_press({100, 120});
  right_press({300, 200});
  ASSERT_TRUE(row("Copy"));
  EXPECT_GE(row("Copy")->left(), 300);
  EXPECT_EQ(row_count(), 5u);  // one menu
  key("escape");
  EXPECT_TRUE(field.is_focused(*window));
  // A new opening builds the menu anew.
  builder = [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
    return std::move(m).item("Fresh", clicked("Fresh"));
  };
  right_press({100, 120});
  EXPECT_TRUE(row("Copy"));  // the trigger holds the builder it was drawn with
}

TEST_F(Menus, AMenuNearTheEdgeStaysEightPixelsInside) {
  open();
  right_press({590, 390});
  ASSERT_TRUE(row("Copy"));
  EXPECT_LE(row("Copy")->right(), 592);
  EXPECT_LE(row("Paste")->bottom(), 392);
}

TEST_F(Menus, AnEmptyMenuIsNeverDrawn) {
  builder = nullptr;
  open();
  right_press({100, 120});
  EXPECT_EQ(row_count(), 0u);
  EXPECT_EQ(toggles, std::vector<bool>{true});
}

TEST_F(Menus, TheInnerTriggerWins) {
  open([this](ui::Window&, ui::App&) -> ui::AnyElement {
    auto inner = with_context_menu(ui::div().id("inner").w(100).h(100),
                                   [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
                                     return std::move(m).item("Inner", clicked("Inner"));
                                   });
    return with_context_menu(ui::div().id("outer").flex_1().child(std::move(inner)),
                             [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
                               return std::move(m).item("Outer", clicked("Outer"));
                             });
  });
  right_press({50, 60});
  EXPECT_TRUE(row("Inner"));
  EXPECT_FALSE(row("Outer"));
  key("escape");
  right_press({300, 300});
  EXPECT_TRUE(row("Outer"));
  EXPECT_FALSE(row("Inner"));
}

TEST_F(Menus, TheMenuHidesWhileItsPointLeavesTheTrigger) {
  float top = 0;
  open([this, &top](ui::Window&, ui::App&) -> ui::AnyElement {
    return ui::div()
        .flex_col()
        .child(ui::div().h(top))
        .child(with_context_menu(ui::div().id("area").w(200).h(100), builder));
  });
  right_press({100, 70});
  EXPECT_TRUE(row("Copy"));
  top = 200;
  frame();
  EXPECT_FALSE(row("Copy"));
  top = 0;
  frame();
  EXPECT_TRUE(row("Copy"));
}

struct Submenus : Menus {
  Entity<PopupMenu> third = app.new_entity<PopupMenu>([](ui::Context<PopupMenu>& cx) {
    return core_ui::popup::menu::popup_menu(cx.app()).item("Deep", nullptr);
  });
  Entity<PopupMenu> second = app.new_entity<PopupMenu>([this](ui::Context<PopupMenu>& cx) {
    return core_ui::popup::menu::popup_menu(cx.app())
        .item("Inside", clicked("Inside"))
        .submenu("More", third);
  });
  Submenus() {
    builder = [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
      return std::move(m).item("Copy", clicked("Copy")).submenu("Share", second);
    };
  }
};

TEST_F(Submenus, RightOpensASubmenuAndLeftComesBack) {
  open();
  right_press({100, 120});
  key("down");
  key("down");
  EXPECT_TRUE(selected("Share"));
  ASSERT_TRUE(row("Inside"));  // shown beside its selected row, not yet entered
  EXPECT_FALSE(selected("Inside"));
  key("right");
  EXPECT_TRUE(selected("Inside"));
  EXPECT_GT(row("Inside")->left(), row("Share")->left() + 20);
  key("left");
  EXPECT_FALSE(row("Inside"));  // closed while its row stays selected
  EXPECT_TRUE(selected("Share"));
  key("up");
  key("down");
  key("right");
  EXPECT_TRUE(row("Inside"));
  key("enter");
  EXPECT_EQ(ran, std::vector<std::string>{"Inside"});
  EXPECT_FALSE(row("Copy"));  // the whole chain closed
}

TEST_F(Submenus, ASubmenuKeptAcrossOpeningsClosesTheMenuOfThisOpening) {
  open();
  right_press({100, 120});
  key("escape");
  right_press({100, 120});
  key("down");
  key("down");
  key("right");
  key("enter");
  EXPECT_EQ(ran, std::vector<std::string>{"Inside"});
  EXPECT_EQ(row_count(), 0u);
}

TEST_F(Submenus, AMenuAtTheRightEdgeIsFlipped) {
  open();
  right_press({500, 50});
  key("down");
  key("down");
  ASSERT_TRUE(row("Inside"));
  EXPECT_LT(row("Inside")->left(), row("Share")->left());
  key("right");
  EXPECT_FALSE(selected("Inside"));
  key("left");
  EXPECT_TRUE(selected("Inside"));
  key("right");  // back to the flipped parent
  EXPECT_FALSE(row("Inside"));
}

TEST_F(Submenus, DismissingTheThirdLevelClosesAllThree) {
  open();
  right_press({50, 50});
  key("down");
  key("down");
  key("right");
  key("down");
  EXPECT_TRUE(selected("More"));
  key("right");
  ASSERT_TRUE(row("Deep"));
  key("escape");
  EXPECT_EQ(row_count(), 0u);
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(Submenus, HoveringAnotherRowBringsTheFocusBackFromTheSubmenu) {
  open();
  right_press({100, 120});
  window->dispatch_mouse_move({row("Share")->center(), std::nullopt, {}});
  frame();
  ASSERT_TRUE(row("Inside"));
  // Into the submenu: it stays open.
  window->dispatch_mouse_move({row("Inside")->center(), std::nullopt, {}});
  frame();
  EXPECT_TRUE(row("Inside"));
  key("down");
  window->dispatch_mouse_move({row("Copy")->center(), std::nullopt, {}});
  frame();
  EXPECT_FALSE(row("Inside"));
  key("enter");
  EXPECT_EQ(ran, std::vector<std::string>{"Copy"});
}

struct MenuLooks : Menus {
  Entity<PopupMenu> menu = app.new_entity<PopupMenu>([](ui::Context<PopupMenu>& cx) {
    return core_ui::popup::menu::popup_menu(cx.app()).item("One", nullptr).item("Two", nullptr);
  });
  void show() {
    open([this](ui::Window&, ui::App&) -> ui::AnyElement { return ui::div().p(10).child(ui::view(menu)); });
  }
  std::optional<ui::QuadCmd> quad_of(const ui::Bounds& b) const {
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds == b)
        return *q;
    return std::nullopt;
  }
};

TEST_F(MenuLooks, RowHeightsAndCornersBySizeAndZoom) {
  struct Case {
    core_ui::popup::menu::MenuSize size;
    std::uint32_t zoom;
    float height, radius;
  };
  const Case cases[] = {{core_ui::popup::menu::MenuSize::Small, 100, 20, 4},
                        {core_ui::popup::menu::MenuSize::Normal, 100, 26, 6},
                        {core_ui::popup::menu::MenuSize::Normal, 150, 26, 9}};
  show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    core_ui::looks::look_state().zoom = c.zoom;
    menu.update(app, [&](PopupMenu& m, ui::Context<PopupMenu>&) {
      m.size = c.size;
      m.selected_index = 0;
    });
    frame();
    const auto one = row("One");
    ASSERT_TRUE(one);
    EXPECT_FLOAT_EQ(one->size.height, c.height);
    const auto q = quad_of(*one);
    ASSERT_TRUE(q);
    EXPECT_FLOAT_EQ(q->radii.top_left, c.radius);
  }
}

TEST_F(MenuLooks, ScrollableMenusKeepToHalfTheWindowAtMost450) {
  for (float height : {600.f, 1200.f}) {
    SCOPED_TRACE(height);
    size = {400, height};
    menu.update(app, [](PopupMenu& m, ui::Context<PopupMenu>& cx) {
      m.scrollable = true;
      for (int i = 0; i < 60; ++i)
        m = std::move(m).item("Row " + std::to_string(i), nullptr);
      cx.notify();
    });
    show();
    const auto& b = menu.read(app).bounds;
    EXPECT_FLOAT_EQ(b.size.height, height == 600 ? 300 : 450);
  }
}

TEST_F(MenuLooks, ShortcutsComeFromTheGlobalBindingWhenNoPlaceHasOne) {
  app.default_global<ui::Keymap>().add_bindings({{"ctrl-k", std::make_shared<const Shout>(), ""}}).value();
  menu.update(app, [](PopupMenu& m, ui::Context<PopupMenu>&) {
    m = std::move(m).action_item("Shout", std::make_shared<const Shout>());
  });
  show();
  bool found = false;
  for (const auto& c : window->display_list().cmds)
    if (auto* t = std::get_if<ui::TextCmd>(&c); t && t->text->text() == "Ctrl+K")
      found = true;
  EXPECT_TRUE(found);
}

TEST(MenuScreenshot, MenusInEachLook) {
  using namespace core_ui_test;
  core_ui::motion::motion_state().system = 0;
  Sheet sheet{"menu", {230, 250}, {}, {normal(), hover({60, 70})}};
  sheet.cases.push_back({"rows", [](ui::Window&, ui::App& app) {
                           auto sub = app.new_entity<PopupMenu>([](ui::Context<PopupMenu>& cx) {
                             return core_ui::popup::menu::popup_menu(cx.app()).item("Nested", nullptr);
                           });
                           auto menu = app.new_entity<PopupMenu>([&](ui::Context<PopupMenu>& cx) {
                             core_ui::popup::menu::Item checked;
                             checked.label = "Pinned";
                             checked.checked = true;
                             core_ui::popup::menu::Item link;
                             link.label = "Open in browser";
                             link.link = true;
                             auto m = core_ui::popup::menu::popup_menu(cx.app())
                                          .label("Message")
                                          .action_item("Copy", std::make_shared<const Shout>())
                                          .entry(checked)
                                          .item("Delete", nullptr, true)
                                          .separator()
                                          .entry(link)
                                          .submenu("Share", sub);
                             m.selected_index = 1;
                             return m;
                           });
                           return ui::AnyElement(ui::div().p(8).child(ui::view(menu)));
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
  core_ui::motion::motion_state().system = -1;
}

}  // namespace

namespace {

struct Dropdowns : Menus {
  int builds = 0;
  int main_clicks = 0;
  std::string word = "First";
  void open_splits() {
    open([this](ui::Window& w, ui::App& a) -> ui::AnyElement {
      auto split = [this, &w, &a](const char* id) {
        core_ui::popup::split::Split s{
            widgets::button("main").label("Meet").on_click(
                [this](const ui::ClickEvent&, ui::Window&, ui::App&) { ++main_clicks; }),
            id, "More options", [this](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
              ++builds;
              return std::move(m).item(word, clicked(word));
            }};
        return std::move(s).render(w, a);
      };
      return ui::div().flex_row().gap(200).p(10).child(split("left-split")).child(split("right-split"));
    });
  }
  // The arrow of the split whose main button is the `n`-th "Meet".
  ui::Point arrow(int n) {
    int seen = 0;
    for (const auto& node : window->accessible_tree().nodes()) {
      if (node.info.role == ui::Role::Button && node.info.name == "Meet" && seen++ == n)
        return {node.bounds.right() + 8, node.bounds.center().y};
    }
    ADD_FAILURE() << "no split " << n;
    return {};
  }
};

TEST_F(Dropdowns, TheArrowOpensItsOwnMenuAndTheMainButtonDoesNot) {
  open_splits();
  const ui::Point left_arrow = arrow(0);
  click({left_arrow.x - 30, left_arrow.y});
  EXPECT_EQ(main_clicks, 1);
  EXPECT_FALSE(row("First"));
  click(left_arrow);
  ASSERT_TRUE(row("First"));
  EXPECT_EQ(main_clicks, 1);
  frame();
  frame();
  EXPECT_EQ(builds, 1);  // redraws of one opening keep the menu
  key("down");
  word = "Second";
  key("enter");
  EXPECT_EQ(ran, std::vector<std::string>{"First"});
  EXPECT_FALSE(row("First"));
  click(arrow(1));
  EXPECT_TRUE(row("Second"));  // built anew, for the other split
  EXPECT_EQ(builds, 2);
}

}  // namespace
