#include "core/kit/ui/log_view.h"

#include <gtest/gtest.h>

#include <map>

#include "core/kit/ui/long_list.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using core_ui::log::diff_keys;
using core_ui::log::KeyChange;
using core_ui::log::LogView;
using core_ui::log::RowKey;
namespace kc = core_ui::log::key_change;

std::vector<RowKey> keys_of(std::string_view ids) {
  std::vector<RowKey> out;
  for (char c : ids) {
    // Upper case: version 0; lower case: the same row with version 1.
    const bool changed = c >= 'a' && c <= 'z';
    out.push_back({static_cast<std::uint64_t>(changed ? c - 'a' + 'A' : c), changed ? 1u : 0u});
  }
  return out;
}

TEST(DiffKeys, FindsTheOneChangedMiddleRange) {
  struct Case {
    std::string_view old_ids, new_ids;
    KeyChange change;
  };
  const Case cases[] = {
      {"ABC", "ABC", kc::Unchanged{}},         {"", "", kc::Unchanged{}},
      {"ABC", "ABCDE", kc::Splice{3, 0, 2}},   {"ABC", "XYABC", kc::Splice{0, 0, 2}},
      {"ABCDE", "AbCdE", kc::Remeasure{1, 4}}, {"ABCDE", "ABcDE", kc::Remeasure{2, 3}},
      {"ABCD", "AbCDE", kc::Splice{1, 3, 4}},  {"ABC", "AXC", kc::Splice{1, 1, 1}},
      {"A", "", kc::Splice{0, 1, 0}},          {"", "AB", kc::Splice{0, 0, 2}},
      {"AAA", "AA", kc::Splice{2, 1, 0}},      {"ABA", "ABABA", kc::Splice{3, 0, 2}},
      {"ABCDE", "ACE", kc::Splice{1, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old_ids) + " -> " + std::string(c.new_ids));
    EXPECT_EQ(diff_keys(keys_of(c.old_ids), keys_of(c.new_ids)), c.change);
  }
}

// A headless window showing one log of rows 20 to 44 px tall, 300 px high.
struct Log : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  LogView log;
  std::vector<RowKey> keys;
  std::map<std::size_t, float> painted;  // row index to its top, last frame
  std::vector<std::uint64_t> tops;       // first ids the reached-the-top callback saw

  void SetUp() override {
    ui_test::gui_app();
    widgets::init(app);
    core_ui::motion::motion_state().reduced = true;
    ui::WindowOptions o;
    o.headless = true;
    o.size = {400, 300};
    window = app.window(ui::open_window(app, o, [this](ui::Window& w, ui::App& a) {
      log.set_owner(1);
      log.set_keys(keys);
      log.on_top([this](ui::Window&, ui::App&) { tops.push_back(log.keys().front().id); });
      return log.render(
          "log-newest", [this](std::size_t i, ui::Window&, ui::App&) { return row(i); }, w, a);
    }));
  }
  void TearDown() override { core_ui::motion::motion_state().reduced = false; }

  ui::AnyElement row(std::size_t i) {
    const std::uint64_t id = keys[i].id;
    return ui::div()
        .h(ui::px(20 + static_cast<float>(id % 5) * 6))
        .child(ui::canvas(nullptr, [this, i](const ui::Bounds& b, ui::Window&, ui::App&) {
                 painted[i] = b.top();
               }).size_full());
  }
  void draw() {
    painted.clear();
    window->draw(true);
  }
  // Ids `from` to `to` - 1 as keys.
  static std::vector<RowKey> range(std::uint64_t from, std::uint64_t to) {
    std::vector<RowKey> out;
    for (auto id = from; id < to; ++id)
      out.push_back({id, 0});
    return out;
  }
  void wheel(float dy) {
    window->dispatch_mouse_move({{200, 150}, std::nullopt, {}});
    window->dispatch_scroll_wheel({{200, 150}, {0, dy}, true, {}});
    draw();
  }
  std::size_t first_painted() const {
    for (const auto& [index, top] : painted) {
      if (top + 20 > 0)
        return index;
    }
    return ~std::size_t{0};
  }
  // The follow-newest button in the last frame, if any.
  std::optional<std::uint32_t> newest_button() const {
    const auto& tree = window->accessible_tree();
    for (std::uint32_t i = 0; i < tree.size(); ++i) {
      if (tree[i].info.name == "Jump to latest")
        return i;
    }
    return std::nullopt;
  }
  bool at_end() const {
    const auto m = core_ui::follow::metrics(log.follow().source());
    return m.max - m.offset < 0.5f;
  }
};

TEST_F(Log, TenThousandRowsFollowTheNewestAndKeepTheViewWhenOlderRowsArrive) {
  keys = range(10'000, 20'000);
  draw();
  draw();
  EXPECT_TRUE(at_end());
  EXPECT_TRUE(painted.contains(9'999));
  EXPECT_LT(painted.size(), 60u);  // only the rows in and near the viewport are built
  EXPECT_TRUE(tops.empty());

  // New rows while following: still at the newest.
  for (std::uint64_t id = 20'000; id < 20'005; ++id)
    keys.push_back({id, 0});
  draw();
  draw();
  EXPECT_TRUE(painted.contains(10'004));
  EXPECT_TRUE(at_end());
  EXPECT_FALSE(newest_button());

  // Scrolling up leaves the end; that alone shows no button.
  wheel(200);
  EXPECT_FALSE(log.list().following_end());
  EXPECT_FALSE(newest_button());
  const std::size_t first = first_painted();
  const float first_top = painted.at(first);

  // New rows below: the view stays where it was and the button appears.
  for (std::uint64_t id = 20'005; id < 20'010; ++id)
    keys.push_back({id, 0});
  draw();
  draw();
  EXPECT_EQ(first_painted(), first);
  EXPECT_FLOAT_EQ(painted.at(first), first_top);
  ASSERT_TRUE(newest_button());

  // Its click jumps to the newest and follows again.
  window->press_accessible(*newest_button());
  draw();
  draw();
  EXPECT_TRUE(log.list().following_end());
  EXPECT_TRUE(at_end());
  EXPECT_FALSE(newest_button());
  keys.push_back({20'010, 0});
  draw();
  EXPECT_TRUE(painted.contains(10'010));
  EXPECT_TRUE(at_end());
}

TEST_F(Log, ReachingTheTopAsksOncePerOldestRowAndOlderRowsDoNotMoveTheView) {
  keys = range(100, 200);
  draw();
  log.scroll_to_key(100);
  draw();
  draw();
  EXPECT_EQ(tops, std::vector<std::uint64_t>{100});
  wheel(-10);
  wheel(10);
  EXPECT_EQ(tops, std::vector<std::uint64_t>{100});
  const float top_of_100 = painted.at(0);

  // Older rows above: row 100 stays where it was, and the new first row may ask again.
  const auto older = range(50, 100);
  keys.insert(keys.begin(), older.begin(), older.end());
  draw();
  draw();
  EXPECT_FLOAT_EQ(painted.at(50), top_of_100);
  wheel(10'000);
  EXPECT_EQ(tops, (std::vector<std::uint64_t>{100, 50}));
}

TEST_F(Log, TargetsByIdBeforeAndAfterTheirRowsExist) {
  keys = range(1, 50);
  draw();
  EXPECT_FALSE(log.reveal_key(99));
  EXPECT_EQ(log.pending(), std::nullopt);
  EXPECT_TRUE(log.reveal_key(49));  // the last row: following stops
  EXPECT_FALSE(log.list().following_end());

  log.scroll_to_key(70);
  EXPECT_EQ(log.pending(), 70u);
  keys = range(1, 60);  // no row 70 yet: the target is tried once and forgotten
  draw();
  EXPECT_EQ(log.pending(), std::nullopt);

  log.scroll_to_key(80);
  keys = range(1, 100);
  draw();
  draw();
  EXPECT_EQ(first_painted(), 79u);
  EXPECT_FLOAT_EQ(painted.at(79), 0);
}

TEST(LogOwner, SameOwnerKeepsTheRowsAnotherStartsOverAtTheEnd) {
  LogView log;
  log.set_owner(7);
  log.set_keys(std::vector<RowKey>{{1, 0}, {2, 0}});
  log.reveal_key(1);
  log.set_owner(7);
  EXPECT_EQ(log.list().item_count(), 2u);
  EXPECT_FALSE(log.list().following_end());
  log.scroll_to_key(9);
  log.set_owner(8);
  EXPECT_EQ(log.list().item_count(), 0u);
  EXPECT_TRUE(log.keys().empty());
  EXPECT_TRUE(log.list().following_end());
  EXPECT_EQ(log.pending(), 9u);  // a target set just before the switch survives it
}

// A scroller of 200 px over content whose height the test sets.
struct Follow : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::ScrollHandle scroll;
  core_ui::follow::Follow follow{scroll};
  ui::Window* window = nullptr;
  float content = 100;
  std::string form;  // what the last render gave: "probe", "button"
  int renders = 0;

  void SetUp() override {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {300, 200};
    window = app.window(ui::open_window(app, o, [this](ui::Window& w, ui::App& a) {
      ++renders;
      return ui::div()
          .relative_pos()
          .size_full()
          .child(ui::div()
                     .id("scroller")
                     .size_full()
                     .overflow_y_scroll()
                     .track_scroll(scroll)
                     .child(ui::div().w_full().h(ui::px(content)).flex_none()))
          .child(follow.render("posts-newest", w, a));
    }));
    draw();
  }
  void TearDown() override { core_ui::motion::motion_state().reduced = false; }
  void draw() {
    window->draw(true);
    window->draw();  // the probe's redraw, when it asked for one
  }
  void scroll_to(float y) {
    scroll.set_offset({0, -y});
    draw();
  }
};

TEST_F(Follow, ShowsOnlyForContentThatArrivedAfterTheUserLeftTheEnd) {
  core_ui::motion::motion_state().reduced = true;
  EXPECT_FALSE(follow.shown());  // fits the viewport: never
  content = 1000;
  draw();
  scroll_to(800);
  EXPECT_TRUE(follow.is_near_end());
  scroll_to(300);  // up, with nothing new
  EXPECT_FALSE(follow.shown());
  EXPECT_EQ(follow.anchor(), 800);
  content = 1008;  // exactly 8 px more
  draw();
  EXPECT_FALSE(follow.shown());
  content = 1009;
  draw();
  EXPECT_TRUE(follow.shown());
  content = 900;  // shrinking lowers the anchor with it
  draw();
  EXPECT_FALSE(follow.shown());
  EXPECT_EQ(follow.anchor(), 700);
  scroll_to(700);  // at the end: hidden, no anchor
  EXPECT_FALSE(follow.anchor());
}

TEST_F(Follow, ArrivesAndLeavesUnderFreshIdsWithMotionAndAtOnceWithout) {
  content = 1000;
  draw();
  scroll_to(100);
  content = 1100;
  draw();
  ASSERT_TRUE(follow.shown());
  EXPECT_EQ(follow.generation(), 1u);
  scroll_to(900);
  EXPECT_FALSE(follow.shown());
  EXPECT_EQ(follow.generation(), 2u);
  // Fading out: the button is still drawn (under "posts-newest-leave-2") until 140 ms are over.
  auto button_drawn = [&] {
    for (const auto& node : window->accessible_tree().nodes()) {
      if (node.info.name == "Jump to latest")
        return true;
    }
    return false;
  };
  EXPECT_TRUE(button_drawn());
  static_cast<ui::ManualDispatcher&>(app.dispatcher()).advance_clock(std::chrono::milliseconds(150));
  draw();
  EXPECT_FALSE(button_drawn());

  core_ui::motion::motion_state().reduced = true;
  content = 1300;
  draw();
  scroll_to(100);
  content = 1400;
  draw();
  EXPECT_TRUE(button_drawn());
  scroll_to(1200);
  EXPECT_FALSE(button_drawn());  // no leaving form without motion
}

TEST(LongList, PassesOnlyChangesAndForgetsKeptRowsThatWentAway) {
  using core_ui::long_list::LongList;
  LongList varied(ui::ListState(0, ui::ListAlignment::Top, 400));
  const std::vector<RowKey> first = {{1, 0}, {2, 0}, {3, 0}};
  varied.set_keys(first);
  varied.kept_id() = 2;
  varied.kept_id_2() = 3;
  EXPECT_EQ(std::get<ui::ListState>(varied.handle()).item_count(), 3u);
  varied.set_keys(std::vector<RowKey>{{3, 5}, {1, 0}});
  EXPECT_EQ(varied.kept_id(), std::nullopt);
  EXPECT_EQ(varied.kept_id_2(), 3u);  // moved and changed, still there
  EXPECT_EQ(std::get<ui::ListState>(varied.handle()).item_count(), 2u);

  LongList same = LongList::same();
  EXPECT_EQ(same.kind(), core_ui::long_list::Kind::Same);
  same.set_keys(first);
  EXPECT_EQ(same.keys().size(), 3u);
  EXPECT_DEATH((void)same.element(nullptr), "`element` is for rows of different heights");
  EXPECT_DEATH((void)varied.uniform("rows", nullptr), "`uniform` is for rows of one height");
}

TEST(LongList, CountsTheRowsBuiltNotTheKeys) {
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  using core_ui::long_list::LongList;
  LongList same = LongList::same();
  std::vector<RowKey> keys;
  for (std::uint64_t i = 0; i < 1000; ++i)
    keys.push_back({i, 0});
  same.set_keys(keys);
  ui::WindowOptions o;
  o.headless = true;
  o.size = {300, 200};
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    return same.uniform("rows", [](std::size_t, ui::Window&, ui::App&) {
      return ui::AnyElement(ui::div().h(ui::px(20)).w_full());
    });
  }));
  window->draw(true);
  const std::uint64_t one_frame = same.drawn();
  EXPECT_GE(one_frame, 10u);
  EXPECT_LE(one_frame, 12u);
  window->draw(true);
  EXPECT_EQ(same.drawn(), 2 * one_frame);
}

}  // namespace
