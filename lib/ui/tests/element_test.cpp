#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/ui/detail/platform.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

using namespace std::chrono_literals;

namespace {

struct Frames : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};

  ui::Window& open(ui::RootBuilder root, ui::Size size = {400, 300}) {
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    auto* w = app.window(ui::open_window(app, o, std::move(root)));
    w->draw(true);
    return *w;
  }
  static ui::MouseDownEvent down(float x, float y, int clicks = 1) {
    return ui::MouseDownEvent{ui::MouseButton::Left, {x, y}, {}, clicks};
  }
  static ui::MouseUpEvent up(float x, float y) {
    return ui::MouseUpEvent{ui::MouseButton::Left, {x, y}, {}, 1};
  }
  static std::vector<ui::QuadCmd> quads(const ui::Window& w) {
    std::vector<ui::QuadCmd> out;
    for (const auto& c : w.display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c))
        out.push_back(*q);
    return out;
  }
};

// Capture runs in paint order, bubble in reverse; stopping ends the walk.
TEST_F(Frames, MouseListenersCaptureInPaintOrderAndBubbleInReverse) {
  std::vector<std::string> log;
  std::string stop_at;
  auto node = [&](std::string name, ui::Div d) {
    return d
        .capture_any_mouse_down([&, name](auto&, ui::Window&, ui::App&) { log.push_back("capture " + name); })
        .on_mouse_down(ui::MouseButton::Left, [&, name](auto&, ui::Window& w, ui::App&) {
          log.push_back("bubble " + name);
          if (name == stop_at)
            w.stop_propagation();
        });
  };
  auto& w = open([&](ui::Window&, ui::App&) {
    return node("root", ui::div().size_full().child(
                            node("outer", ui::div().size(200).child(node("inner", ui::div().size(100))))));
  });
  struct Case {
    std::string stop;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", {"capture root", "capture outer", "capture inner", "bubble inner", "bubble outer", "bubble root"}},
      {"inner", {"capture root", "capture outer", "capture inner", "bubble inner"}},
      {"outer", {"capture root", "capture outer", "capture inner", "bubble inner", "bubble outer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    stop_at = c.stop;
    log.clear();
    w.draw(true);
    w.dispatch_mouse_down(down(50, 50));
    EXPECT_EQ(log, c.expected);
  }
  log.clear();
  stop_at.clear();
  w.dispatch_mouse_down(down(150, 150));  // outside the inner box: it hears only the capture phase
  EXPECT_EQ(log, (std::vector<std::string>{"capture root", "capture outer", "capture inner", "bubble outer",
                                           "bubble root"}));
}

TEST_F(Frames, BlockingHitboxHidesWhatIsBeneath) {
  std::vector<std::string> log;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::div().size(200).on_mouse_down(ui::MouseButton::Left,
                                                 [&](auto&, auto&, auto&) { log.push_back("under"); }))
        .child(ui::div().absolute().left(50).top(50).size(100).block_mouse())
        .child(ui::div().absolute().left(100).top(100).size(100).on_mouse_down(
            ui::MouseButton::Left, [&](auto&, auto&, auto&) { log.push_back("see-through"); }));
  });
  w.dispatch_mouse_down(down(120, 120));  // under all three: the last one does not block
  w.dispatch_mouse_down(down(60, 60));    // on the blocker only
  w.dispatch_mouse_down(down(20, 20));    // beside it
  EXPECT_EQ(log, (std::vector<std::string>{"see-through", "under"}));
}

TEST_F(Frames, DeferredLayersPaintAfterContentByPriorityAndTakeThePointerFirst) {
  std::vector<std::string> log;
  auto box = [&](std::string name, std::uint32_t color) {
    return ui::div()
        .size(50)
        .bg(ui::rgb(color))
        .on_mouse_down(ui::MouseButton::Left, [&, name](auto&, ui::Window& w, auto&) {
          log.push_back(name);
          w.stop_propagation();
        });
  };
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::deferred(box("high", 0x0000ff)).priority(2))
        .child(ui::div().absolute().child(ui::deferred(box("low", 0x00ff00)).priority(1)))
        .child(ui::div().absolute().child(box("plain", 0xff0000)));
  });
  const auto qs = quads(w);
  ASSERT_EQ(qs.size(), 3u);
  EXPECT_EQ(qs[0].background, ui::rgb(0xff0000));
  EXPECT_EQ(qs[1].background, ui::rgb(0x00ff00));
  EXPECT_EQ(qs[2].background, ui::rgb(0x0000ff));
  w.dispatch_mouse_down(down(10, 10));
  EXPECT_EQ(log, std::vector<std::string>{"high"});
}

TEST_F(Frames, AnchoredSnapsInsideTheWindow) {
  struct Case {
    ui::Point at;
    ui::Corner corner;
    ui::Point expected;
  };
  const Case cases[] = {
      {{390, 290}, ui::Corner::TopLeft, {292, 242}},   // pushed back 8 px inside
      {{100, 100}, ui::Corner::BottomRight, {8, 50}},  // 100-100 < 8
      {{150, 120}, ui::Corner::TopLeft, {150, 120}},   // fits as asked
      {{150, 120}, ui::Corner::TopRight, {50, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.x);
    auto& w = open([&](ui::Window&, ui::App&) {
      return ui::div().size_full().child(
          ui::anchored().position(c.at).anchor(c.corner).snap_to_window_with_margin(8).child(
              ui::div().w(100).h(50).bg(ui::white())));
    });
    ASSERT_EQ(quads(w).size(), 1u);
    EXPECT_EQ(quads(w)[0].bounds.origin, c.expected);
  }
}

TEST_F(Frames, ElementStateLivesWhileDrawnInConsecutiveFrames) {
  bool show = true;
  std::vector<int> seen;
  auto counter = [&](ui::ElementId id) {
    return ui::div().id(id).child(ui::canvas(
        [&](const ui::Bounds&, ui::Window& w, ui::App&) {
          int& n = w.element_state<int>(w.global_id(), [] { return 0; });
          seen.push_back(++n);
        },
        nullptr));
  };
  auto& w = open([&](ui::Window&, ui::App&) {
    auto root = ui::div().size_full();
    if (show) {
      root.child(counter("a")).child(counter("a"));  // one id under one parent: one state
    }
    return root;
  });
  w.draw(true);
  show = false;
  w.draw(true);
  show = true;
  w.draw(true);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1, 2}));
}

TEST_F(Frames, IdsOfDifferentKindsDoNotCollide) {
  const ui::ElementId ids[] = {ui::ElementId("7"), ui::ElementId(7), ui::ElementId("row", 7),
                               ui::ElementId::child(ui::ElementId("row"), "7"), ui::ElementId::location()};
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    for (std::size_t j = 0; j < std::size(ids); ++j) {
      EXPECT_EQ(ids[i] == ids[j], i == j) << ids[i].debug() << " vs " << ids[j].debug();
      if (i != j) {
        EXPECT_NE(ids[i].debug(), ids[j].debug());
      }
    }
  }
  EXPECT_EQ(ids[2].debug(), "NamedInteger(\"row\", 7)");
  EXPECT_EQ(ids[3].debug(), "Child(Name(\"row\"), \"7\")");
}

TEST_F(Frames, ClicksCountAndHoverAndActiveStylesFollowThePointer) {
  std::vector<int> clicks;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(
        ui::div()
            .id("button")
            .size(100)
            .bg(ui::rgb(0x111111))
            .hover([](auto& s) { s.bg(ui::rgb(0x222222)); })
            .active([](auto& s) { s.bg(ui::rgb(0x333333)); })
            .on_click([&](const ui::ClickEvent& e, auto&, auto&) { clicks.push_back(e.down.click_count); }));
  });
  auto bg = [&] { return quads(w).at(0).background; };
  EXPECT_EQ(bg(), ui::rgb(0x111111));
  w.dispatch_mouse_move(ui::MouseMoveEvent{{10, 10}});
  w.draw();
  EXPECT_EQ(bg(), ui::rgb(0x222222));
  w.dispatch_mouse_down(down(10, 10, w.click_count_for({10, 10}, ui::MouseButton::Left)));
  w.draw();
  EXPECT_EQ(bg(), ui::rgb(0x333333));
  w.dispatch_mouse_up(up(10, 10));
  w.draw();
  dispatcher->advance_clock(100ms);
  w.dispatch_mouse_down(down(11, 10, w.click_count_for({11, 10}, ui::MouseButton::Left)));
  w.dispatch_mouse_up(up(11, 10));
  dispatcher->advance_clock(2s);
  w.dispatch_mouse_down(down(11, 10, w.click_count_for({11, 10}, ui::MouseButton::Left)));
  w.dispatch_mouse_up(up(200, 200));  // released elsewhere: no click
  w.draw();
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  w.dispatch_mouse_move(ui::MouseMoveEvent{{300, 250}});
  w.draw();
  EXPECT_EQ(bg(), ui::rgb(0x111111));
}

TEST_F(Frames, GroupHoverStylesDescendants) {
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(ui::div().group("row").size(100).child(
        ui::div().size(10).invisible().bg(ui::white()).group_hover("row", [](auto& s) { s.visible(); })));
  });
  EXPECT_TRUE(quads(w).empty());
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 50}});
  w.draw();
  EXPECT_EQ(quads(w).size(), 1u);
}

// With an id or without one (kept by its place among its siblings), a scroll container keeps its
// offset from frame to frame; two containers without ids keep their own.
TEST_F(Frames, ScrollContainerMovesItsContentWithinLimits) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "with an id" : "without an id");
    auto& w = open([&](ui::Window&, ui::App&) {
      auto row = ui::div().size_full().flex_row();
      for (int l = 0; l < 2; ++l) {
        auto list = ui::div().flex_col().h(100).w(100).flex_shrink_0().overflow_y_scroll();
        if (named)
          list = std::move(list).id(l == 0 ? "left" : "right");
        for (int i = 0; i < 10; ++i)
          list.child(ui::div().h(30).flex_shrink_0().bg(ui::rgb(0x10000 * l + 0x100 * i + 1)));
        row.child(std::move(list));
      }
      return row;
    });
    // Rows wholly outside the view are not painted at all.
    auto first_of = [&](float left) {
      for (const auto& q : quads(w))
        if (q.bounds.left() == left)
          return q;
      return ui::QuadCmd{};
    };
    auto last_top = [&](float left) {
      float top = -1;
      for (const auto& q : quads(w))
        if (q.bounds.left() == left)
          top = q.bounds.top();
      return top;
    };
    EXPECT_EQ(quads(w).size(), 8u);
    w.dispatch_scroll_wheel(ui::ScrollWheelEvent{{50, 50}, {0, -45}, true, {}});
    w.draw();
    EXPECT_EQ(first_of(0).background, ui::rgb(0x101));
    EXPECT_EQ(last_top(0), 120 - 45);
    EXPECT_EQ(last_top(100), 90);  // the other list did not move
    w.dispatch_scroll_wheel(ui::ScrollWheelEvent{{50, 50}, {0, -1000}, true, {}});
    w.draw();
    EXPECT_EQ(last_top(0), 270 - 200);  // 300 of content in 100 of view
    w.draw();
    EXPECT_EQ(last_top(0), 270 - 200);  // still there at the next frame
  }
}

// A setter returns the element to move on, so keeping the result elsewhere
// empties the named variable; using it again stops instead of drawing an
// element that lost its children. Ids are asked for by the setter that needs one.
TEST_F(Frames, MovedFromElementsAndMissingIdsStopWithAMessage) {
  const char* moved = "used after it had been moved into another element";
  EXPECT_DEATH(
      {
        auto kept = ui::div().child(ui::div().h(10));
        ui::Div other = kept.w(20);
        kept.child(ui::div());
      },
      moved);
  EXPECT_DEATH(
      {
        auto kept = ui::div();
        ui::AnyElement taken = std::move(kept);
        (void)taken;
        kept.bg(ui::rgb(0xff0000));
      },
      moved);
  EXPECT_DEATH(
      {
        auto kept = ui::text("label");
        ui::AnyElement taken = std::move(kept);
        (void)taken;
        kept.w(10);
      },
      moved);
  // A variable given a new element is in use again.
  auto kept = ui::div().h(10);
  ui::AnyElement taken = std::move(kept);
  kept = ui::div().w(30).h(20);
  auto& w = open(
      [&](ui::Window&, ui::App&) { return ui::div().child(ui::div().w(30).h(20).bg(ui::rgb(0x00ff00))); });
  EXPECT_EQ(quads(w).size(), 1u);

  struct Case {
    std::function<ui::Div()> build;
    const char* message;
  } cases[] = {
      {[] { return ui::div().size_full().on_click([](auto&, auto&, auto&) {}); },
       "on_click needs an element id"},
      {[] { return ui::div().size_full().active([](auto& s) { s.bg(ui::rgb(0)); }); },
       "active needs an element id"},
      {[] { return ui::div().size_full().on_hover([](bool, auto&, auto&) {}); },
       "on_hover needs an element id"},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(
        {
          auto& win = open([&](ui::Window&, ui::App&) { return c.build(); });
          win.draw(true);
        },
        c.message);
  }
}

TEST_F(Frames, ListenersReachTheirViewWhileItLives) {
  struct View {
    std::vector<std::string> seen;
  };
  auto view = app.new_entity<View>([] { return View{}; });
  auto weak = view.downgrade();
  auto& w = open([&](ui::Window&, ui::App& a) {
    auto root = weak.update(a, [](View&, ui::Context<View>& cx) {
      return ui::div()
          .id("button")
          .size_full()
          .on_click(cx.listener([](View& self, const ui::ClickEvent& e, ui::Window&, ui::Context<View>& cx) {
            self.seen.push_back("click at " + std::to_string(static_cast<int>(e.up.position.x)));
            cx.notify();
          }))
          .on_hover(cx.listener([](View& self, bool hovered, ui::Window&, ui::Context<View>&) {
            self.seen.push_back(hovered ? "in" : "out");
          }));
    });
    return ui::AnyElement(std::move(*root));
  });
  w.dispatch_mouse_move(ui::MouseMoveEvent{{10, 10}, {}, {}});
  w.dispatch_mouse_down(down(10, 10));
  w.dispatch_mouse_up(up(10, 10));
  EXPECT_EQ(view.read(app).seen, (std::vector<std::string>{"in", "click at 10"}));
  // A released view is simply not reached (the drawn handlers keep no strong handle).
  view = app.new_entity<View>([] { return View{}; });
  dispatcher->run_until_parked();
  EXPECT_TRUE(weak.is_released());
  w.dispatch_mouse_down(down(10, 10));
  w.dispatch_mouse_up(up(10, 10));
}

TEST_F(Frames, DraggedPayloadReachesTheDropTargetOfItsType) {
  std::vector<int> dropped;
  std::vector<std::string> wrong;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::div().id("source").size(50).on_drag<int>(
            42, [](const int&, auto&, auto&) { return ui::AnyElement(ui::div().size(20).bg(ui::white())); }))
        .child(ui::div()
                   .absolute()
                   .left(200)
                   .size(100)
                   .bg(ui::rgb(0x010101))
                   .drag_over<int>([](auto& s) { s.bg(ui::rgb(0x020202)); })
                   .on_drop<int>([&](const int& v, auto&, auto&) { dropped.push_back(v); })
                   .on_drop<std::string>([&](const std::string& s, auto&, auto&) { wrong.push_back(s); }));
  });
  w.dispatch_mouse_down(down(10, 10));
  w.dispatch_mouse_move(ui::MouseMoveEvent{{250, 50}, ui::MouseButton::Left});
  w.draw();
  ASSERT_NE(w.drag_payload<int>(), nullptr);
  EXPECT_EQ(quads(w).front().background, ui::rgb(0x020202));
  EXPECT_EQ(quads(w).back().bounds.size.width, 20);  // the preview rides on top
  w.dispatch_mouse_up(up(250, 50));
  EXPECT_EQ(dropped, std::vector<int>{42});
  EXPECT_TRUE(wrong.empty());
  EXPECT_EQ(w.active_drag(), nullptr);
}

TEST_F(Frames, LongPressCarriesItsTakenMark) {
  std::vector<std::string> log;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .on_long_press([&](const ui::LongPressEvent&, ui::Window& win, auto&) {
          log.push_back(win.default_prevented() ? "root sees it taken" : "root takes it");
        })
        .child(ui::div().size(50).on_long_press([&](const ui::LongPressEvent&, ui::Window& win, auto&) {
          log.push_back("trigger takes it");
          win.prevent_default();
        }));
  });
  w.dispatch_long_press(ui::LongPressEvent{{10, 10}});
  w.dispatch_long_press(ui::LongPressEvent{{100, 100}});
  EXPECT_EQ(log, (std::vector<std::string>{"trigger takes it", "root sees it taken", "root takes it"}));
}

TEST_F(Frames, FilesDroppedOnAnElementReachIt) {
  std::vector<std::string> paths;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().on_file_drop(
        [&](const ui::FileDropEvent& e, auto&, auto&) { paths = e.paths; });
  });
  w.dispatch_file_drop(ui::FileDropEvent{{5, 5}, {"/tmp/a.png", "/tmp/b.txt"}});
  EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/a.png", "/tmp/b.txt"}));
}

TEST_F(Frames, AnimationsFollowTheClockAndKeepFramesComing) {
  std::vector<float> opacities;
  ui::ElementId id = "fade";
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(ui::with_animation<ui::Div>(id, ui::div().size(10).bg(ui::white()),
                                                                   ui::Animation(100ms, ui::easing::linear),
                                                                   [&](ui::Div d, float t) {
                                                                     opacities.push_back(t);
                                                                     return std::move(d.opacity(t));
                                                                   }));
  });
  EXPECT_TRUE(w.animation_requested());
  dispatcher->advance_clock(25ms);
  w.draw();
  dispatcher->advance_clock(75ms);
  w.draw();
  EXPECT_FALSE(w.animation_requested());
  EXPECT_EQ(opacities, (std::vector<float>{0.f, 0.25f, 1.f}));
  id = "fade-again";  // a new id starts over
  w.draw(true);
  EXPECT_EQ(opacities.back(), 0.f);
}

TEST_F(Frames, EasingsAndZeroDurations) {
  EXPECT_FLOAT_EQ(ui::easing::by_code(0)(0.5f), 1 - 0.03125f);
  EXPECT_FLOAT_EQ(ui::easing::by_code(1)(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(ui::easing::by_code(2)(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(ui::easing::by_code(3)(0.3f), 0.3f);
  for (auto d : {ui::Duration(0), ui::Duration(1)}) {
    auto p = ui::Animation(d, ui::easing::by_code(1)).at(ui::Duration(0));
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.t, 1.f);
  }
  auto sweep = ui::Animation(1600ms, ui::easing::linear).repeating();
  EXPECT_FALSE(sweep.at(4000ms).done);
  EXPECT_FLOAT_EQ(sweep.at(4000ms).t, 0.5f);
}

TEST_F(Frames, AnimatedValuesMoveTowardANewTarget) {
  float target = 0;
  float value = -1;
  auto& w = open([&](ui::Window& win, ui::App&) {
    auto root = ui::div().size_full().id("root");
    win.push_id("root");
    value = win.animated_value("width", target, ui::Animation(200ms, ui::easing::linear));
    win.pop_id();
    return root;
  });
  EXPECT_EQ(value, 0);  // a new key starts at its target
  target = 100;
  w.draw(true);
  dispatcher->advance_clock(50ms);
  w.draw(true);
  EXPECT_FLOAT_EQ(value, 25);
  target = 0;  // turning back starts from where it is
  w.draw(true);
  dispatcher->advance_clock(100ms);
  w.draw(true);
  EXPECT_FLOAT_EQ(value, 12.5f);
  dispatcher->advance_clock(1s);
  w.draw(true);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(w.animation_requested());
}

TEST_F(Frames, TextMeasuresWhatItPaintsAndTruncatesWithAnEllipsis) {
  std::vector<ui::Bounds> boxes;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .flex_col()
        .items_start()
        .font_family("DejaVu Sans")
        .child(ui::div().id("wrap").w(120).child(ui::text("the quick brown fox jumps over the lazy dog")))
        .child(ui::div().id("cut").w(120).child(
            ui::text("the quick brown fox jumps over the lazy dog").truncate()));
  });
  std::vector<const ui::TextCmd*> texts;
  for (const auto& c : w.display_list().cmds)
    if (auto* t = std::get_if<ui::TextCmd>(&c))
      texts.push_back(t);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_GT(texts[0]->text->line_count(), 1u);
  EXPECT_LE(texts[0]->text->size().width, 120);
  EXPECT_EQ(texts[1]->text->line_count(), 1u);
  EXPECT_TRUE(texts[1]->text->truncated());
  EXPECT_TRUE(texts[1]->text->text().ends_with("\u2026"));
  EXPECT_LE(texts[1]->text->size().width, 120.01f);
  // The next box starts where the measured wrapped text ends.
  EXPECT_FLOAT_EQ(texts[1]->origin.y, texts[0]->text->size().height);
}

// Measuring takes a one-line text's own size for any width it fits in; that
// must be what laying it out at that width gives.
TEST_F(Frames, OneLineTextWrappedWhereItFitsKeepsItsSize) {
  ui::TextSystem texts;
  const std::vector<std::string> samples = {"deploy the review",        "trailing space ",
                                            "two  spaces and\ttab",     "\u05e9\u05dc\u05d5\u05dd world",
                                            "\u4f60\u597d\u4e16\u754c", "x"};
  const std::vector<ui::Font> fonts = {{"DejaVu Sans", 13, 400, false}, {"DejaVu Sans", 11.5f, 700, true}};
  for (const auto& text : samples) {
    for (const auto& font : fonts) {
      SCOPED_TRACE(text + " at " + std::to_string(font.size));
      ui::TextLayoutRequest r;
      r.text = text;
      r.runs = {ui::TextRun{.len = text.size(), .font = font, .color = ui::black()}};
      const auto one = texts.layout(r);
      ASSERT_EQ(one->line_count(), 1u);
      const float natural = one->size().width;
      for (const float w : {natural, natural + 0.001f, natural + 0.5f, natural + 3, natural * 2}) {
        r.wrap_width = w;
        const auto wrapped = texts.layout(r);
        EXPECT_EQ(wrapped->line_count(), 1u);
        EXPECT_EQ(wrapped->size(), one->size());
      }
    }
  }
}

// Frames reuse the layout of the one before; a changed text or style must
// still move what follows it.
TEST_F(Frames, ChangedTextOrStyleRelaysTheFrame) {
  std::string words = "short";
  float pad = 0;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .flex_col()
        .items_start()
        .font_family("DejaVu Sans")
        .child(ui::div().w(120).pt(pad).child(ui::text(words)))
        .child(ui::div().id("after").size(10).bg(ui::rgb(0xff0000)));
  });
  auto after_top = [&] {
    for (const auto& q : quads(w))
      if (q.bounds.size == (ui::Size{10, 10}))
        return q.bounds.top();
    ADD_FAILURE() << "the box after the text was not painted";
    return -1.f;
  };
  const float one_line = after_top();
  w.draw(true);
  EXPECT_EQ(after_top(), one_line);
  words = "the quick brown fox jumps over the lazy dog";
  w.draw(true);
  const float wrapped = after_top();
  EXPECT_GT(wrapped, one_line);
  pad = 7;
  w.draw(true);
  EXPECT_EQ(after_top(), wrapped + 7);
  words = "short";
  pad = 0;
  w.draw(true);
  EXPECT_EQ(after_top(), one_line);
}

TEST_F(Frames, FocusMovesInTabOrder) {
  ui::FocusHandle a, b, c;
  a.tab_stop();
  b.tab_stop().tab_index(-1);
  c.tab_stop();
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::div().track_focus(a))
        .child(ui::div().track_focus(b))
        .child(ui::div().track_focus(c));
  });
  std::vector<bool> order;
  w.focus_next();
  EXPECT_TRUE(b.is_focused(w));
  w.focus_next();
  EXPECT_TRUE(a.is_focused(w));
  w.focus_next();
  EXPECT_TRUE(c.is_focused(w));
  w.focus_next();
  EXPECT_TRUE(b.is_focused(w));
  w.focus_prev();
  EXPECT_TRUE(c.is_focused(w));
}

}  // namespace

namespace {

struct Field : ui::InputHandler {
  std::u16string text;
  std::optional<ui::Utf16Range> marked;
  std::optional<ui::Utf16Range> selected_text_range() override {
    return ui::Utf16Range{text.size(), text.size()};
  }
  std::optional<ui::Utf16Range> marked_text_range() override { return marked; }
  std::string text_for_range(ui::Utf16Range) override { return {}; }
  void replace_text_in_range(std::optional<ui::Utf16Range> range, std::string_view s) override {
    auto r = range.value_or(ui::Utf16Range{text.size(), text.size()});
    text.replace(r.start, r.end - r.start, std::u16string(s.begin(), s.end()));
    marked.reset();
  }
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range> range,
                                      std::string_view s,
                                      std::optional<ui::Utf16Range>) override {
    replace_text_in_range(range, s);
    const auto end = range.value_or(ui::Utf16Range{text.size() - s.size(), 0}).start + s.size();
    marked = ui::Utf16Range{end - s.size(), end};
  }
  void unmark_text() override { marked.reset(); }
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range) override { return ui::Bounds{{5, 5}, {1, 14}}; }
  std::optional<std::size_t> character_index_for_point(ui::Point) override { return 0; }
};

TEST_F(Frames, TypedTextReachesTheFocusedInputHandler) {
  auto field = std::make_shared<Field>();
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().track_focus(focus).child(
        ui::canvas(nullptr, [&](const ui::Bounds&, ui::Window& win, ui::App&) {
          win.handle_input(focus, field);
        }).size(10));
  });
  ui::Keystroke a{{}, "a", "a", {}};
  EXPECT_FALSE(w.dispatch_key_down(ui::KeyDownEvent{a}));  // nothing focused
  focus.focus(w);
  w.draw();
  EXPECT_TRUE(w.dispatch_key_down(ui::KeyDownEvent{a}));
  ui::Keystroke ctrl_a{{.control = true}, "a", "a", {}};
  EXPECT_FALSE(w.dispatch_key_down(ui::KeyDownEvent{ctrl_a}));  // chords are not text
  EXPECT_EQ(field->text, u"a");
  EXPECT_EQ(w.focused_input_handler(), field.get());
}

TEST_F(Frames, KeyedStateMakesEntitiesOnceAndViewsRedrawOnNotify) {
  struct Counter {
    int clicks = 0;
    ui::AnyElement render(ui::Window&, ui::Context<Counter>&) {
      return ui::div().w(static_cast<float>(10 + clicks)).h(10).bg(ui::white());
    }
  };
  std::vector<ui::EntityId> ids;
  std::optional<ui::Entity<Counter>> last;
  auto& w = open([&](ui::Window& win, ui::App&) {
    win.push_id("root");
    auto counter = win.use_keyed_state<Counter>("counter", [] { return Counter{}; });
    win.pop_id();
    ids.push_back(counter.id());
    last = counter;
    return ui::div().size_full().child(ui::view(counter));
  });
  w.draw(true);
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_FALSE(w.dirty());
  last->update(app, [](Counter& c, ui::Context<Counter>& cx) {
    ++c.clicks;
    cx.notify();
  });
  EXPECT_TRUE(w.dirty());
  w.draw();
  EXPECT_EQ(quads(w).at(0).bounds.size.width, 11);
}

TEST_F(Frames, ChangesWhileDrawingAskForAnotherFrame) {
  struct Flag {
    int renders = 0;
  };
  auto flag = app.new_entity<Flag>([] { return Flag{}; });
  auto& w = open([&](ui::Window&, ui::App& a) {
    // A view that changes state while it renders (the first time only).
    flag.update(a, [](Flag& f, ui::Context<Flag>& cx) {
      if (f.renders++ == 0)
        cx.notify();
    });
    return ui::div().size_full();
  });
  EXPECT_TRUE(w.dirty());
  w.draw();
  EXPECT_FALSE(w.dirty());
  EXPECT_EQ(flag.read(app).renders, 2);
}

TEST_F(Frames, ProfilerCountsFramesAndTheirDrawTimes) {
  auto& w = open(
      [&](ui::Window&, ui::App&) { return ui::div().size_full().child(ui::div().size(10).bg(ui::white())); });
  w.set_profiling(true);
  for (int i = 0; i < 5; ++i)
    w.draw(true);
  const auto stats = w.frame_stats();
  EXPECT_EQ(stats.frames, 5u);
  EXPECT_EQ(w.frame_samples().size(), 5u);
  std::size_t bucketed = 0;
  for (auto n : stats.histogram)
    bucketed += n;
  EXPECT_EQ(bucketed, 5u);
  EXPECT_LE(stats.p50_ms, stats.max_ms);
}

TEST_F(Frames, HoverEnterAndLeaveAreReported) {
  std::vector<bool> changes;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(
        ui::div().id("row").size(50).on_hover([&](bool on, auto&, auto&) { changes.push_back(on); }));
  });
  for (float x : {10.f, 20.f, 100.f, 30.f}) {
    w.dispatch_mouse_move(ui::MouseMoveEvent{{x, 10}});
    w.draw();
  }
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

// Leaves take the sizes their own style gives, whatever kind they are.
TEST_F(Frames, LeavesKeepTheStyleSetOnThem) {
  struct Case {
    std::string name;
    std::function<ui::AnyElement()> make;
  };
  const Case cases[] = {
      {"canvas", [] { return ui::AnyElement(ui::canvas(nullptr, nullptr).w(ui::px(120)).h(ui::px(30))); }},
      {"svg", [] { return ui::AnyElement(ui::svg().path("x.svg").w(ui::px(120)).h(ui::px(30))); }},
      {"img", [] { return ui::AnyElement(ui::img(nullptr).w(ui::px(120)).h(ui::px(30))); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A painted box fitted around the leaf shows the leaf's size.
    auto& w = open([&](ui::Window&, ui::App&) {
      return ui::div().size_full().items_start().child(ui::div().bg(ui::white()).child(c.make()));
    });
    ASSERT_EQ(quads(w).size(), 1u);
    EXPECT_EQ(quads(w)[0].bounds.size, (ui::Size{120, 30}));
  }
}

// Hover ends when the pointer leaves the window, and follows content that moves under a still pointer.
TEST_F(Frames, HoverFollowsThePointerOutOfTheWindowAndContentScrolledUnderIt) {
  std::vector<std::string> changes;
  auto row = [&](int i) {
    return ui::div()
        .id(ui::ElementId(i))
        .h(30)
        .flex_shrink_0()
        .bg(ui::rgb(0x111111))
        .hover([](auto& s) { s.bg(ui::rgb(0x222222)); })
        .on_hover(
            [&, i](bool on, auto&, auto&) { changes.push_back(std::to_string(i) + (on ? " in" : " out")); });
  };
  auto& w = open([&](ui::Window&, ui::App&) {
    auto list = ui::div().id("list").flex_col().h(90).w(100).overflow_y_scroll();
    for (int i = 0; i < 10; ++i)
      list.child(row(i));
    return ui::div().size_full().child(std::move(list));
  });
  auto hovered_rows = [&] {
    std::vector<float> tops;
    for (const auto& q : quads(w))
      if (q.background == ui::rgb(0x222222))
        tops.push_back(q.bounds.top());
    return tops;
  };
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 40}});
  w.draw();
  EXPECT_EQ(hovered_rows(), (std::vector<float>{30}));
  EXPECT_EQ(changes, (std::vector<std::string>{"1 in"}));

  // The wheel moves row 2 under the pointer; the pointer itself does not move.
  changes.clear();
  w.dispatch_scroll_wheel(ui::ScrollWheelEvent{{50, 40}, {0, -30}, true, {}});
  w.draw();
  EXPECT_EQ(hovered_rows(), (std::vector<float>{30}));
  EXPECT_EQ(changes, (std::vector<std::string>{"1 out", "2 in"}));

  changes.clear();
  w.dispatch_mouse_exit();
  w.draw();
  EXPECT_TRUE(hovered_rows().empty());
  EXPECT_EQ(changes, (std::vector<std::string>{"2 out"}));
}

// A press focuses the topmost focusable element under the pointer, unless a listener prevents it.
TEST_F(Frames, PressingAFocusableElementFocusesIt) {
  ui::FocusHandle outer, inner;
  bool prevent = false;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(
        ui::div().size(200).track_focus(outer).child(ui::div().size(50).track_focus(inner).on_mouse_down(
            ui::MouseButton::Left, [&](auto&, ui::Window& win, auto&) {
              if (prevent)
                win.prevent_default();
            })));
  });
  w.dispatch_mouse_down(down(100, 100));
  EXPECT_TRUE(outer.is_focused(w));
  w.draw();
  w.dispatch_mouse_down(down(10, 10));
  EXPECT_TRUE(inner.is_focused(w));
  w.draw();
  prevent = true;
  outer.focus(w);
  w.draw();
  w.dispatch_mouse_down(down(10, 10));
  EXPECT_TRUE(outer.is_focused(w));
  // A press on nothing focusable leaves the focus where it was.
  w.dispatch_mouse_down(down(300, 250));
  EXPECT_TRUE(outer.is_focused(w));
}

// Focus in and out are told once focus crosses an element's edge, after the update that moved it.
TEST_F(Frames, FocusInAndOutAreToldWhenFocusCrossesTheElement) {
  ui::FocusHandle group, first, second, elsewhere;
  std::vector<std::string> log;
  auto& w = open([&](ui::Window&, ui::App&) {
    auto watched = [&](ui::FocusHandle h, std::string name) {
      return ui::div()
          .size(20)
          .track_focus(h)
          .on_focus_in([&log, name](auto&, auto&) { log.push_back(name + " in"); })
          .on_focus_out([&log, name](auto&, auto&) { log.push_back(name + " out"); });
    };
    return ui::div()
        .size_full()
        .child(
            watched(group, "group").size(100).child(watched(first, "first")).child(watched(second, "second")))
        .child(ui::div().size(20).track_focus(elsewhere));
  });
  struct Step {
    ui::FocusHandle* to;  // null: blur
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {&first, {"group in", "first in"}},
      {&second, {"first out", "second in"}},
      {&group, {"second out"}},
      {&elsewhere, {"group out"}},
      {&second, {"group in", "second in"}},
      {nullptr, {"group out", "second out"}},
  };
  for (const auto& step : steps) {
    log.clear();
    app.batch([&] {
      if (step.to)
        step.to->focus(w);
      else
        w.blur();
      EXPECT_TRUE(log.empty());  // not inside the update that moved it
    });
    std::sort(log.begin(), log.end());
    auto expected = step.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
    w.draw();
  }
}

// While a modal scope is drawn, Tab walks only the stops inside it.
TEST_F(Frames, TabStaysInsideAModalScope) {
  ui::FocusHandle page_a, page_b, dialog_a, dialog_b;
  for (auto* h : {&page_a, &page_b, &dialog_a, &dialog_b})
    h->tab_stop();
  bool open_dialog = false;
  auto& w = open([&](ui::Window&, ui::App&) {
    auto root = ui::div()
                    .size_full()
                    .child(ui::div().size(10).track_focus(page_a))
                    .child(ui::div().size(10).track_focus(page_b));
    if (open_dialog) {
      root.child(ui::deferred(ui::div()
                                  .trap_focus()
                                  .child(ui::div().size(10).track_focus(dialog_a))
                                  .child(ui::div().size(10).track_focus(dialog_b))));
    }
    return root;
  });
  w.focus_next();
  EXPECT_TRUE(page_a.is_focused(w));
  open_dialog = true;
  w.draw(true);
  std::vector<bool> in_dialog;
  for (int i = 0; i < 4; ++i) {
    w.focus_next();
    in_dialog.push_back(dialog_a.is_focused(w) || dialog_b.is_focused(w));
  }
  EXPECT_EQ(in_dialog, (std::vector<bool>{true, true, true, true}));
  w.focus_prev();
  EXPECT_TRUE(dialog_a.is_focused(w));
  open_dialog = false;
  w.draw(true);
  w.focus_next();
  EXPECT_TRUE(page_a.is_focused(w));
}

// A tooltip shows once the pointer rests, near it and inside the window, and goes on a press or when the
// pointer leaves.
TEST_F(Frames, TooltipsShowAfterARestStayInsideAndHideOnPressOrLeave) {
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::div().id("a").size(100).tooltip(
            [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().w(120).h(30).bg(ui::black())); }))
        .child(ui::div().id("b").absolute().left(350).top(0).size(50).tooltip(
            [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().w(120).h(30).bg(ui::black())); }));
  });
  auto rest_on = [&](float x, float y) {
    w.dispatch_mouse_move(ui::MouseMoveEvent{{x, y}});
    w.draw();
  };
  rest_on(20, 20);
  EXPECT_FALSE(w.tooltip_shown());
  dispatcher->advance_clock(300ms);
  rest_on(22, 21);  // moving within the element keeps the clock running
  dispatcher->advance_clock(250ms);
  w.draw();
  ASSERT_TRUE(w.tooltip_shown());
  EXPECT_EQ(w.tooltip_bounds().origin, (ui::Point{20, 38}));  // below where the pointer came to rest

  w.dispatch_mouse_down(down(22, 21));
  w.draw();
  EXPECT_FALSE(w.tooltip_shown());
  dispatcher->advance_clock(1s);
  w.draw();
  EXPECT_FALSE(w.tooltip_shown());  // not again until the pointer comes back

  rest_on(200, 200);  // off every element
  rest_on(370, 10);   // near the right edge
  dispatcher->advance_clock(600ms);
  w.draw();
  ASSERT_TRUE(w.tooltip_shown());
  EXPECT_LE(w.tooltip_bounds().right(), 400 - 6);
  w.dispatch_mouse_exit();
  w.draw();
  EXPECT_FALSE(w.tooltip_shown());
}

TEST(ScrollThumbs, LengthAndPlaceFollowTheView) {
  struct Case {
    float viewport, content, offset, track;
    std::optional<ui::ScrollThumb> expected;
  };
  const Case cases[] = {
      {100, 100, 0, 100, std::nullopt},            // all in view
      {100, 400, 0, 100, ui::ScrollThumb{0, 25}},  // a quarter in view, at the top
      {100, 400, 300, 100, ui::ScrollThumb{75, 25}},
      {100, 400, 150, 100, ui::ScrollThumb{37.5f, 25}},
      {100, 100000, 0, 100, ui::ScrollThumb{0, 24}},  // never shorter than can be grabbed
      {100, 400, 999, 100, ui::ScrollThumb{75, 25}},  // past the end: at the end
  };
  for (const auto& c : cases) {
    const auto got = ui::scroll_thumb(c.viewport, c.content, c.offset, c.track);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got)
      continue;
    EXPECT_FLOAT_EQ(got->start, c.expected->start);
    EXPECT_FLOAT_EQ(got->length, c.expected->length);
  }
}

// A scrollbar's thumb drags the view; a press on its track pages; keys scroll a focused view;
// a rectangle can be scrolled into view.
TEST_F(Frames, ScrollbarsDragPageAndKeysScroll) {
  ui::ScrollHandle handle;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) {
    auto content =
        ui::div().id("view").flex_col().size_full().overflow_y_scroll().track_scroll(handle).track_focus(
            focus);
    for (int i = 0; i < 40; ++i)
      content.child(ui::div().h(25).flex_shrink_0());  // 1000 px in 200
    return ui::div().size_full().child(
        ui::div().relative_pos().w(200).h(200).child(std::move(content)).child(ui::scrollbar("bar", handle)));
  });
  w.draw(true);  // the bar reads the view's sizes of the frame before
  auto offset = [&] { return -handle.offset().y; };
  // The thumb is 40 px long (200 of 1000) at the top of the 200 px track at x 190..200.
  w.dispatch_mouse_down(down(195, 10));
  w.dispatch_mouse_move(ui::MouseMoveEvent{{195, 50}, ui::MouseButton::Left});
  EXPECT_FLOAT_EQ(offset(), 40.f / 160 * 800);
  w.dispatch_mouse_up(up(195, 50));
  w.draw();
  w.dispatch_mouse_down(down(195, 190));  // below the thumb: a page down
  w.dispatch_mouse_up(up(195, 190));
  EXPECT_FLOAT_EQ(offset(), 200 + 180);
  w.draw();

  focus.focus(w);
  w.draw();
  auto key = [&](const char* k) {
    ui::KeyDownEvent e;
    e.keystroke.key = k;
    EXPECT_TRUE(w.dispatch_key_down(e)) << k;
    w.draw();
  };
  key("home");
  EXPECT_EQ(offset(), 0);
  key("end");
  EXPECT_EQ(offset(), 800);
  key("pageup");
  EXPECT_EQ(offset(), 800 - 180);

  handle.scroll_into_view({{0, 50}, {10, 25}});
  w.draw(true);
  EXPECT_EQ(offset(), 50);
  handle.scroll_into_view({{0, 400}, {10, 25}});
  w.draw(true);
  EXPECT_EQ(offset(), 425 - 200);
}

// The input method is sent text around the selection, with cursor and anchor counted from its start.
TEST(InputMethod, SurroundingTextCountsFromItsOwnStart) {
  struct Case {
    ui::Utf16Range selection;
    ui::Utf16Range range;
    std::size_t cursor, anchor;
  };
  const Case cases[] = {
      {{5, 5}, {0, 261}, 5, 5},
      {{1000, 1004}, {744, 1260}, 260, 256},
      {{256, 256}, {0, 512}, 256, 256},
  };
  for (const auto& c : cases) {
    const auto got = ui::surrounding_text(c.selection);
    EXPECT_EQ(got.range, c.range);
    EXPECT_EQ(got.cursor, c.cursor);
    EXPECT_EQ(got.anchor, c.anchor);
  }
}

// Leaving a field in the middle of a composition keeps what was composed.
TEST_F(Frames, FocusLeavingAFieldCommitsItsComposition) {
  auto field = std::make_shared<Field>();
  ui::FocusHandle focus, other;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .child(ui::div().size(20).track_focus(other))
        .child(ui::div().size(20).track_focus(focus).child(
            ui::canvas(nullptr, [&](const ui::Bounds&, ui::Window& win, ui::App&) {
              win.handle_input(focus, field);
            }).size(10)));
  });
  focus.focus(w);
  w.draw();
  field->replace_and_mark_text_in_range(std::nullopt, "ka", std::nullopt);
  ASSERT_TRUE(field->marked);
  other.focus(w);
  EXPECT_FALSE(field->marked);
  EXPECT_EQ(field->text, u"ka");
}

}  // namespace
