#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/focus.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"

namespace {

using core_ui::roving::Stops;

// A button before the group, a row of stops, a button after it.
struct Roving : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  ui::FocusHandle before = ui::FocusHandle().tab_stop();
  ui::FocusHandle after = ui::FocusHandle().tab_stop();
  std::vector<ui::FocusHandle> stops;

  void open(std::size_t count, bool column = false) {
    ui_test::gui_app();
    for (std::size_t i = 0; i < count; ++i)
      stops.push_back(ui::FocusHandle().tab_stop());
    ui::WindowOptions o;
    o.headless = true;
    o.size = {600, 400};
    window = app.window(ui::open_window(app, o, [this, column](ui::Window& w, ui::App& a) -> ui::AnyElement {
      auto [first, end] = Stops::stop("strip", w, a);
      auto group = ui::div().id("strip").relative_pos().flex_row().track_focus(first).on_key_down(
          column ? core_ui::roving::roving_keys_column(first, end)
                 : core_ui::roving::roving_keys_row(first, end));
      for (std::size_t i = 0; i < stops.size(); ++i)
        group.child(ui::div()
                        .id(ui::ElementId("stop", static_cast<std::int64_t>(i)))
                        .w(2)
                        .h(2)
                        .track_focus(stops[i]));
      group.child(Stops::end_marker("strip", end));
      return ui::div()
          .flex_col()
          .child(ui::div().id("before").w(4).h(4).track_focus(before))
          .child(std::move(group))
          .child(ui::div().id("after").w(4).h(4).track_focus(after));
    }));
    window->draw(true);
  }
  bool key(std::string_view text) {
    const bool taken = window->dispatch_key_down({*ui::Keystroke::parse(text)});
    window->draw(true);
    return taken;
  }
  void tab(bool forward) {
    if (forward)
      window->focus_next();
    else
      window->focus_prev();
    window->draw(true);
    window->draw();  // the frame the handed-on focus asks for
  }
  bool on(const ui::FocusHandle& h) const { return h.is_focused(*window); }
};

TEST_F(Roving, ArrowsStayInsideTheGroup) {
  open(3);
  struct Case {
    std::size_t from;
    std::string_view key;
    std::size_t to;
  };
  const Case cases[] = {{2, "right", 2}, {0, "left", 0}, {0, "right", 1}, {2, "left", 1},
                        {1, "end", 2},   {1, "home", 0}, {0, "end", 2},   {2, "home", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::string(c.key));
    stops[c.from].focus(*window);
    window->draw(true);
    EXPECT_TRUE(key(c.key));
    EXPECT_TRUE(on(stops[c.to]));
  }
}

TEST_F(Roving, HomeAndEndReachTheEndsOfLongGroups) {
  open(150);
  stops[70].focus(*window);
  key("end");
  EXPECT_TRUE(on(stops[149]));
  key("home");
  EXPECT_TRUE(on(stops[0]));
}

TEST_F(Roving, ColumnsTakeUpAndDownOnly) {
  open(3, true);
  stops[1].focus(*window);
  window->draw(true);
  EXPECT_FALSE(key("right"));
  EXPECT_TRUE(on(stops[1]));
  EXPECT_TRUE(key("down"));
  EXPECT_TRUE(on(stops[2]));
  EXPECT_TRUE(key("up"));
  EXPECT_TRUE(on(stops[1]));
}

TEST_F(Roving, ASingleStopKeepsTheFocus) {
  open(1);
  stops[0].focus(*window);
  window->draw(true);
  for (std::string_view k : {"left", "right", "home", "end"}) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(key(k));
    EXPECT_TRUE(on(stops[0]));
  }
}

TEST_F(Roving, KeysWithModifiersAreLeftAlone) {
  open(3);
  stops[1].focus(*window);
  window->draw(true);
  for (std::string_view k : {"shift-right", "ctrl-left", "alt-end"}) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(key(k));
    EXPECT_TRUE(on(stops[1]));
  }
}

TEST_F(Roving, TabPassesThroughAndShiftTabEntersAtTheLastStop) {
  open(3);
  stops[2].focus(*window);
  window->draw(true);
  tab(true);  // onto the end marker, then handed on
  EXPECT_TRUE(on(after));
  tab(false);  // back onto the end marker, then into the group
  EXPECT_TRUE(on(stops[2]));
  before.focus(*window);
  window->draw(true);
  tab(true);
  EXPECT_TRUE(on(stops[0]));
}

}  // namespace
