#include "core/kit/ui/selectable_text.h"

#include <gtest/gtest.h>

#include "core/kit/ui/keys.h"
#include "core/kit/ui/regions.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/executor.h"
#include "lib/ui/system.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/text_selection.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui::select;

Content with_links() {
  // "see docs and faq now": "docs" and "faq" are links.
  return Content{"see docs and faq now", {}, {{"https://d", "[docs]", 4, 8}, {"https://f", "[faq]", 13, 16}}};
}

TEST(TextForRange, LinksCopyWhole) {
  struct Case {
    std::size_t start, end;
    std::string_view copied;
  };
  const Case cases[] = {
      {0, 20, "see [docs] and [faq] now"},
      {6, 12, "[docs] and"},  // from the middle of a link: the whole link
      {0, 5, "see [docs]"},
      {8, 13, " and "},
      {13, 14, "[faq]"},
      {3, 3, ""},
      {17, 40, "now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    EXPECT_EQ(text_for_range(with_links(), c.start, c.end), c.copied);
  }
  EXPECT_EQ(text_for_range(Content{}, 0, 0), "");
}

TEST(KeptText, AGroupCopiesOnceAsOneTabbedLine) {
  auto group = std::make_shared<SelectGroup>();
  group->slots = {std::string("ab"), std::nullopt, std::string("ef")};
  std::vector<Kept> members(3);
  const char* texts[] = {"xxab", "cd", "efyy"};
  for (std::size_t i = 0; i < 3; ++i) {
    members[i].content.text = texts[i];
    members[i].group = GroupSlot{group, i};
  }
  members[0].selection = Range{2, 4};
  members[2].selection = Range{0, 2};
  EXPECT_EQ(members[0].selection_text(), "ab\t\tef");
  EXPECT_EQ(members[1].selection_text(), "");
  EXPECT_EQ(members[2].selection_text(), "");
  group->slots = {std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(members[2].selection_text(), "ef");  // no slot filled: its own part
}

TEST(Runs, SpansBecomeStyledRunsAndTheHoveredLinkIsUnderlined) {
  core_ui_test::LookScope look{false, false};
  Content content{"ab code ef", {}, {}};
  StyleSpan code{3, 7};
  code.monospace = true;
  code.colour = {20, 0x112233};
  code.strikethrough = true;
  content.spans = {code};
  Selectable element(ui::ElementId("t"), content.text);
  element.spans(content.spans);
  // The element lays its runs out from its spans when it is laid out in a window.
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  widgets::init(app);
  ui::WindowOptions o;
  o.headless = true;
  std::vector<ui::Text::Highlight> runs;
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    auto e = selectable("t", content.text).spans(content.spans);
    struct Probe : ui::Element {
      Selectable inner;
      std::vector<ui::Text::Highlight>* out;
      Probe(Selectable s, std::vector<ui::Text::Highlight>* o) : inner(std::move(s)), out(o) {}
      ui::LayoutId request_layout(ui::Window& w, ui::App& a) override {
        auto id = inner.request_layout(w, a);
        *out = inner.runs();
        return id;
      }
      void prepaint(const ui::Bounds& b, ui::Window& w, ui::App& a) override { inner.prepaint(b, w, a); }
      void paint(const ui::Bounds& b, ui::Window& w, ui::App& a) override { inner.paint(b, w, a); }
    };
    return ui::AnyElement(Probe(std::move(e), &runs));
  }));
  window->draw(true);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].start, 3u);
  EXPECT_EQ(runs[0].end, 7u);
  EXPECT_EQ(runs[0].style.family, "JetBrains Mono");
  EXPECT_EQ(runs[0].style.color, ui::rgba(0x112233ff));
  EXPECT_TRUE(runs[0].style.strikethrough);
  EXPECT_FALSE(runs[0].style.underline);
}

// Texts at fixed places, 40 px apart, each line 300 px wide.
struct Selection : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  std::shared_ptr<SelectGroup> groups[2] = {std::make_shared<SelectGroup>(), std::make_shared<SelectGroup>()};
  std::vector<std::string> opened;
  bool regions = false;

  void SetUp() override {
    ui_test::gui_app();
    widgets::init(app);
    for (auto& g : groups)
      g->slots.resize(3);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {700, 400};
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) { return root(); }));
    window->draw(true);
  }
  ui::AnyElement at(float x, float y, Selectable s) {
    return ui::div().absolute().left(ui::px(x)).top(ui::px(y)).w(ui::px(300)).child(std::move(s));
  }
  ui::AnyElement root() {
    auto open = std::make_shared<const OpenLink>(
        [this](const std::string& target, ui::Window&, ui::App&) { opened.push_back(target); });
    auto area = [&](std::size_t n, std::string_view prefix) {
      const auto& group = groups[n];
      return ui::div()
          .relative_pos()
          .w_full()
          .h(ui::px(190))
          .child(at(10, 10, selectable(std::string(prefix) + "one", "alpha beta gamma")))
          .child(at(10, 50,
                    selectable(std::string(prefix) + "two", with_links().text)
                        .links(with_links().links)
                        .open_link(open)))
          .child(at(10, 90, selectable(std::string(prefix) + "three", "delta epsilon\nzeta eta")))
          .child(at(10, 140, selectable(std::string(prefix) + "c0", "c0").group({group, 0})))
          .child(at(110, 140, selectable(std::string(prefix) + "c1", "c1").group({group, 1})))
          .child(at(210, 140, selectable(std::string(prefix) + "c2", "c2").group({group, 2})));
    };
    ui::Div content = ui::div().size_full().flex_col().child(core_ui::region::region_reset());
    if (regions) {
      content.child(core_ui::region::Region(1, area(0, "a-")))
          .child(core_ui::region::Region(2, area(1, "b-")));
    } else {
      content.child(area(0, ""));
    }
    return widgets::handle_selection_actions(std::move(content));
  }
  void move(ui::Point p, bool held = false) {
    window->dispatch_mouse_move({p, held ? std::optional(ui::MouseButton::Left) : std::nullopt, {}});
    window->draw();
  }
  void press(ui::Point p, int clicks = 1, ui::Modifiers m = {}) {
    move(p);
    window->dispatch_mouse_down({ui::MouseButton::Left, p, m, clicks});
    window->draw();
  }
  void release(ui::Point p, int clicks = 1) {
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, clicks});
    window->draw();
  }
  void drag(ui::Point from, ui::Point to) {
    press(from);
    move(to, true);
    release(to);
  }
  std::string copied() {
    ui::write_clipboard_text("(nothing)");
    window->dispatch_key_down({*ui::Keystroke::parse("ctrl-c")});
    auto entries = ui::read_clipboard();
    if (entries.empty() || !std::holds_alternative<std::string>(entries.front().value))
      return "";
    return std::get<std::string>(entries.front().value);
  }
};

TEST_F(Selection, DragsAcrossTextsInReadingOrderAndCopiesThroughTheClipboard) {
  drag({11, 18}, {600, 98});
  EXPECT_EQ(copied(), "alpha beta gamma\nsee [docs] and [faq] now\ndelta epsilon");
  drag({11, 58}, {11, 141});  // to the start of the group: nothing of it
  EXPECT_EQ(copied(), "see [docs] and [faq] now\ndelta epsilon\nzeta eta");
  press({600, 300});  // a press on no text clears it
  release({600, 300});
  EXPECT_FALSE(widgets::has_selection(*window, app));
  EXPECT_EQ(copied(), "(nothing)");
}

TEST_F(Selection, DoubleClickTakesAWordTripleClickAParagraphShiftExtends) {
  press({40, 18}, 1);
  release({40, 18}, 1);
  press({40, 18}, 2);
  release({40, 18}, 2);
  EXPECT_EQ(copied(), "alpha");
  press({20, 98}, 3);
  release({20, 98}, 3);
  EXPECT_EQ(copied(), "delta epsilon");
  press({40, 18}, 2);
  release({40, 18}, 2);
  press({154, 58}, 1, {.shift = true});
  release({154, 58});
  EXPECT_EQ(copied(), "alpha beta gamma\nsee [docs] and [faq] now");
  // A click that selects nothing leaves nothing to extend.
  press({11, 18});
  release({11, 18});
  press({154, 58}, 1, {.shift = true});
  release({154, 58});
  EXPECT_EQ(copied(), "(nothing)");
}

TEST_F(Selection, AGroupCopiesAsOneTabbedLineAndSelectAllTakesEverything) {
  drag({11, 148}, {290, 148});
  EXPECT_EQ(copied(), "c0\tc1\tc2");
  window->dispatch_key_down({*ui::Keystroke::parse("ctrl-a")});
  window->draw();
  EXPECT_EQ(copied(), "alpha beta gamma\nsee [docs] and [faq] now\ndelta epsilon\nzeta eta\nc0\tc1\tc2");
}

TEST_F(Selection, ADragStaysInTheRegionItStartedIn) {
  regions = true;
  window->draw(true);
  move({11, 18});
  drag({11, 18}, {600, 380});
  EXPECT_EQ(core_ui::region::region_pair(window->handle(), app).first, 1u);
  // Region 2's texts are in another scope: nothing of them is copied.
  EXPECT_EQ(copied(), "alpha beta gamma\nsee [docs] and [faq] now\ndelta epsilon\nzeta eta\nc0\tc1\tc2");
  press({650, 395});  // below both regions
  release({650, 395});
  EXPECT_EQ(core_ui::region::region_pair(window->handle(), app).first, 0u);
}

TEST_F(Selection, LinksOpenOnASteadyClickAndRememberTheRightPress) {
  // "docs" sits after "see " on the second line.
  const ui::Point docs{45, 58};
  press(docs);
  release({docs.x + 3, docs.y});
  ASSERT_EQ(opened, std::vector<std::string>{"https://d"});
  press(docs);
  release({docs.x + 5, docs.y});  // 4 px or more at zoom 100: a drag, not a click
  EXPECT_EQ(opened.size(), 1u);
  press(docs, 2);
  release(docs, 2);  // a double click never opens
  EXPECT_EQ(opened.size(), 1u);
  {
    core_ui::looks::look_state().zoom = 150;  // 6 px at zoom 150
    press(docs);
    release({docs.x + 5, docs.y});
    core_ui::looks::look_state().zoom = 100;
  }
  EXPECT_EQ(opened.size(), 2u);

  auto right = [&](ui::Point p) {
    move(p);
    window->dispatch_mouse_down({ui::MouseButton::Right, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Right, p, {}, 1});
    window->draw();
  };
  right(docs);
  EXPECT_EQ(context_link(), "https://d");
  right({12, 58});  // on "see"
  EXPECT_EQ(context_link(), std::nullopt);
  right(docs);
  right({600, 300});  // outside every text
  EXPECT_EQ(context_link(), std::nullopt);
}

}  // namespace
