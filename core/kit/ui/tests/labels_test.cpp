#include <gtest/gtest.h>

#include "core/kit/ui/chart_labels.h"
#include "core/kit/ui/labels.h"
#include "core/kit/ui/selectable_text.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "core/kit/ui/text_menus.h"
#include "lib/ui/executor.h"
#include "lib/ui/system.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/text_selection.h"
#include "lib/widgets/theme.h"

namespace {

namespace menu = core_ui::popup::menu;

// Each row as "label" or "(label)" when disabled; "-" for a separator.
std::vector<std::string> rows(const menu::PopupMenu& m) {
  std::vector<std::string> out;
  for (const auto& e : m.entries) {
    if (std::holds_alternative<menu::Separator>(e)) {
      out.push_back("-");
    } else if (const auto* item = std::get_if<menu::Item>(&e)) {
      out.push_back(item->disabled ? "(" + item->label + ")" : item->label);
      if (item->disabled) {
        EXPECT_FALSE(item->action);
        EXPECT_FALSE(item->on_click);
      }
    }
  }
  return out;
}

struct Texts : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  std::function<ui::AnyElement()> content = [] { return core_ui::text::Label::words("hello there"); };

  void SetUp() override {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {600, 300};
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) { return content(); }));
    window->draw(true);
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& cmd : window->display_list().cmds) {
      if (const auto* t = std::get_if<ui::TextCmd>(&cmd))
        out.push_back(t->text->text());
    }
    return out;
  }
};

TEST_F(Texts, EditMenuFollowsTheFieldAndTheClipboard) {
  struct Case {
    std::string_view name;
    std::optional<std::string> clipboard;
    bool selection, masked, text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"empty field and clipboard",
       "",
       false,
       false,
       false,
       {"(Vyjmout)", "(Kopírovat)", "(Vložit)", "-", "(Vybrat vše)"}},
      {"selected text", "paste me", true, false, true, {"Vyjmout", "Kopírovat", "Vložit", "-", "Vybrat vše"}},
      {"password with a selection",
       "x",
       true,
       true,
       true,
       {"(Vyjmout)", "(Kopírovat)", "Vložit", "-", "Vybrat vše"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::write_clipboard_text(*c.clipboard);
    ui::FocusHandle field;
    auto m = core_ui::text::edit_menu(menu::popup_menu(app), app, field, c.selection, c.masked, c.text);
    EXPECT_EQ(rows(m), c.rows);
    EXPECT_EQ(m.action_context, field);
  }
  core_ui::looks::look_state().zoom = 120;
  auto m = core_ui::text::edit_menu(menu::popup_menu(app), app, ui::FocusHandle(), false, false, false);
  EXPECT_FLOAT_EQ(*m.min_width, 252);
}

TEST_F(Texts, ALabelsMenuCopiesTheSelectionAsItWasWhenOpened) {
  EXPECT_EQ(texts(), std::vector<std::string>{"hello there"});
  auto closed = core_ui::text::text_menu(menu::popup_menu(app), *window, app);
  EXPECT_EQ(rows(closed), (std::vector<std::string>{"(Kopírovat)", "Vybrat vše"}));
  widgets::select_all(*window, app);
  window->draw(true);
  auto open = core_ui::text::text_menu(menu::popup_menu(app), *window, app);
  ASSERT_EQ(rows(open), (std::vector<std::string>{"Kopírovat", "Vybrat vše"}));
  widgets::clear_selection(*window, app);
  window->draw(true);
  ui::write_clipboard_text("before");
  std::get<menu::Item>(open.entries[0]).on_click({}, *window, app);
  const auto clip = ui::read_clipboard();
  ASSERT_FALSE(clip.empty());
  EXPECT_EQ(std::get<std::string>(clip.front().value), "hello there");
}

TEST_F(Texts, TheLinkMenuOffersTheLinkOnce) {
  core_ui::select::context_link() = "https://example.com";
  const std::array<std::optional<std::string>, 3> icons = {"icons/copy.svg", "icons/external-link.svg",
                                                           "icons/copy.svg"};
  auto first = core_ui::text::selectable_link_menu(menu::popup_menu(app), *window, app, icons);
  EXPECT_EQ(rows(first), (std::vector<std::string>{"(Kopírovat)", "Otevřít odkaz", "Kopírovat odkaz"}));
  auto again = core_ui::text::selectable_link_menu(menu::popup_menu(app), *window, app, icons);
  EXPECT_EQ(rows(again), std::vector<std::string>{"(Kopírovat)"});
}

TEST(ChartLabels, PositionsAlongTheWidth) {
  using core_ui::chart::x_fraction;
  EXPECT_FLOAT_EQ(x_fraction(0, 1, false), 0.5f);
  EXPECT_FLOAT_EQ(x_fraction(0, 0, false), 0.5f);
  EXPECT_FLOAT_EQ(x_fraction(3, 4, false), 1);
  EXPECT_FLOAT_EQ(x_fraction(1, 3, false), 0.5f);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(x_fraction(i, 4, true), 0.125f + 0.25f * static_cast<float>(i));
  EXPECT_FLOAT_EQ(x_fraction(0, 0, true), 0.5f);
}

TEST_F(Texts, ChartLabelsEveryStepAndTheNamesOfSeriesWithValues) {
  std::vector<std::string> xs;
  std::vector<std::vector<std::optional<double>>> ys;
  std::vector<std::string> names;
  bool bars = false;
  content = [&] {
    const std::size_t step = std::max<std::size_t>(1, (xs.size() + 7) / 8);
    ui::Div area = ui::div().relative_pos().w(ui::px(400)).h(ui::px(192));
    area = core_ui::chart::chart_x_labels(std::move(area), xs, step, bars);
    area = core_ui::chart::chart_series_labels(std::move(area), ys, names, xs.size(), bars, 0, 10);
    return ui::AnyElement(std::move(area));
  };
  struct Case {
    std::size_t n;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, {}},
      {3, {"x0", "x1", "x2"}},
      {9, {"x0", "x2", "x4", "x6", "x8"}},
      {10, {"x0", "x2", "x4", "x6", "x8"}},
      {65, {"x0", "x9", "x18", "x27", "x36", "x45", "x54", "x63"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    xs.clear();
    for (std::size_t i = 0; i < c.n; ++i)
      xs.push_back("x" + std::to_string(i));
    window->draw(true);
    EXPECT_EQ(texts(), c.shown);
  }
  xs = {"a", "b", "c"};
  ys = {{1, 2, std::nullopt}, {std::nullopt, std::nullopt, std::nullopt}, {3, 4, 5}};
  names = {"first", "empty", "third"};
  window->draw(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c", "first", "third"}));
  names = {"1", "2", "3", "4", "5"};
  window->draw(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
  names = {"first", "empty", "third"};
  bars = true;
  window->draw(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
