#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "lib/ui/assets.h"
#include "lib/ui/element.h"
#include "lib/ui/image.h"
#include "lib/ui/system.h"
#include "lib/ui/tests/gui.h"

// Images, assets, lists and the desktop services.
namespace {

using namespace std::chrono_literals;

std::shared_ptr<ui::Image> solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i)
    px.insert(px.end(), rgba.begin(), rgba.end());
  return ui::Image::from_rgba(w, h, px);
}

struct Media : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
};

TEST_F(Media, ImagesRoundTripThroughPngAndKeepTheirIds) {
  auto a = solid(3, 2, {10, 20, 30, 255});
  auto b = solid(3, 2, {10, 20, 30, 255});
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(a->scale(), 1.f);
  auto png = a->encode_png();
  ASSERT_TRUE(png);
  auto back = ui::Image::decode(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->to_rgba(), a->to_rgba());
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  EXPECT_EQ(ui::Image::decode(junk).error(), "the image could not be decoded");
}

TEST_F(Media, ResamplingKeepsFlatColoursAndAveragesDetail) {
  for (auto filter : {ui::ResizeFilter::Triangle, ui::ResizeFilter::Lanczos3}) {
    SCOPED_TRACE(static_cast<int>(filter));
    auto flat = solid(40, 30, {200, 100, 50, 255})->resized(13, 7, filter);
    ASSERT_EQ(flat->width(), 13);
    for (std::size_t i = 0; i < flat->to_rgba().size(); i += 4) {
      EXPECT_NEAR(flat->to_rgba()[i], 200, 1);
      EXPECT_NEAR(flat->to_rgba()[i + 3], 255, 1);
    }
    // Black and white columns shrink to grey.
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t v = x % 2 ? 255 : 0;
        stripes.insert(stripes.end(), {v, v, v, 255});
      }
    auto grey = ui::Image::from_rgba(8, 8, stripes)->resized(2, 2, filter)->to_rgba();
    EXPECT_NEAR(grey[0], 128, 30);
  }
}

TEST_F(Media, PremultiplyingRoundTripsAndTilesStayUnderTheLimit) {
  std::vector<std::uint8_t> px = {200, 100, 50, 128, 10, 20, 30, 0};
  auto copy = px;
  ui::premultiply(px);
  EXPECT_EQ(px[0], 100);
  EXPECT_EQ(px[4], 0);
  ui::unpremultiply(px);
  EXPECT_NEAR(px[0], copy[0], 2);
  EXPECT_NEAR(px[1], copy[1], 2);
  auto big = solid(5000, 10, {1, 2, 3, 255});
  auto tiles = big->tiles(4096);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1].x, 4096);
  EXPECT_EQ(tiles[1].image->width(), 5000 - 4096);
}

TEST_F(Media, AssetSourcesLayerAndListingsMerge) {
  auto app_icons = std::make_shared<ui::StaticAssets>();
  app_icons->add("icons/close.svg",
                 std::string_view("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='M4 "
                                  "4L20 20' stroke='currentColor' stroke-width='2'/></svg>"));
  auto library = std::make_shared<ui::StaticAssets>();
  library->add("icons/close.svg", std::string_view("library"));
  library->add("icons/check.svg", std::string_view("<svg/>"));
  ui::Assets assets;
  assets.push_source(app_icons);
  assets.push_source(library);
  auto close = assets.load("icons/close.svg");
  ASSERT_TRUE(close && *close);
  EXPECT_NE((*close)->size(), 7u);                // the app's copy wins
  EXPECT_FALSE(*assets.load("icons/CLOSE.svg"));  // exact, case-sensitive
  EXPECT_EQ(*assets.list("icons/"), (std::vector<std::string>{"icons/check.svg", "icons/close.svg"}));
  auto mask = assets.svg_mask("icons/close.svg", 24, 24);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask.get(), assets.svg_mask("icons/close.svg", 24, 24).get());
  EXPECT_NE(mask.get(), assets.svg_mask("icons/close.svg", 48, 48).get());
  EXPECT_FALSE(assets.svg_mask("icons/missing.svg", 24, 24));
}

TEST_F(Media, ClipboardHoldsOnePlainTextEntry) {
  ui::write_clipboard_text("zdravím");
  auto entries = ui::read_clipboard();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(std::get<std::string>(entries[0].value), "zdravím");
}

TEST_F(Media, SettingsParsers) {
  EXPECT_EQ(ui::parse_gsettings_bool("true\n"), true);
  EXPECT_EQ(ui::parse_gsettings_bool("false"), false);
  EXPECT_EQ(ui::parse_gsettings_bool("'Adwaita'"), std::nullopt);
  EXPECT_FALSE(ui::preferred_ui_languages().empty());
}

TEST_F(Media, FileChooserAnswersPathsCancelOrFailure) {
  ui::App app(ui::qt_dispatcher());
  struct Case {
    std::string script;
    ui::PromptAnswer expected;
  };
  const Case cases[] = {
      {"printf '/tmp/a b.png\\n/tmp/c.txt\\n'",
       std::optional(std::vector<std::string>{"/tmp/a b.png", "/tmp/c.txt"})},
      {"exit 1", std::optional<std::vector<std::string>>()},
      {"exit 3", std::unexpected(std::string("the file chooser failed with status 3"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ui::PathPrompt prompt;
    prompt.command = {"/bin/sh", "-c", c.script};
    auto task = ui::prompt_for_paths(app, prompt);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (task.is_ready())
        loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(task.is_ready());
    EXPECT_EQ(*task.take(), c.expected);
  }
}

struct Lists : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  std::vector<std::size_t> built;
  ui::Window& open(ui::RootBuilder root) {
    ui::WindowOptions o;
    o.headless = true;
    o.size = {200, 100};
    auto* w = app.window(ui::open_window(app, o, std::move(root)));
    w->draw(true);
    return *w;
  }
};

TEST_F(Lists, UniformListBuildsOnlyRowsInView) {
  ui::ScrollHandle scroll;
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().flex_col().child(
        ui::uniform_list("rows", 1000,
                         [&](std::size_t begin, std::size_t end, ui::Window&, ui::App&) {
                           std::vector<ui::AnyElement> rows;
                           for (std::size_t i = begin; i < end; ++i) {
                             built.push_back(i);
                             rows.push_back(ui::div().h(20).bg(ui::white()));
                           }
                           return rows;
                         })
            .track_scroll(scroll)
            .flex_1());
  });
  EXPECT_LE(built.size(), 7u);  // one probe row plus five in 100 px
  EXPECT_EQ(scroll.max_offset().y, 1000 * 20 - 100);
  scroll.scroll_to_item(500);
  built.clear();
  w.draw(true);
  EXPECT_NE(std::find(built.begin(), built.end(), 500u), built.end());
  EXPECT_LE(built.size(), 7u);
}

TEST_F(Lists, VariableListFollowsTheEndKeepsItsAnchorAndReportsWhatIsVisible) {
  ui::ListState state(100, ui::ListAlignment::Bottom, 0);
  ui::ListState::VisibleRange seen;
  state.set_scroll_handler([&](ui::ListState::VisibleRange r, ui::Window&, ui::App&) { seen = r; });
  auto row_height = [](std::size_t i) { return 10.f + static_cast<float>(i % 3) * 10; };  // 10, 20, 30
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().flex_col().child(ui::list(state, [&](std::size_t i, ui::Window&, ui::App&) {
                                                    built.push_back(i);
                                                    return ui::AnyElement(ui::div().h(row_height(i)));
                                                  }).flex_1());
  });
  EXPECT_TRUE(state.following_end());
  EXPECT_EQ(seen.end, 100u);
  EXPECT_GE(seen.begin, 94u);
  EXPECT_EQ(std::count(built.begin(), built.end(), 0u), 0);  // rows far above are never built
  // The user scrolls up: following stops; new rows below do not move the view.
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 50}});
  w.dispatch_scroll_wheel(ui::ScrollWheelEvent{{50, 50}, {0, 35}, true, {}});
  w.draw(true);
  EXPECT_FALSE(state.following_end());
  const auto before = seen;
  state.splice(100, 100, 5);
  w.draw(true);
  EXPECT_EQ(seen.begin, before.begin);
  EXPECT_EQ(state.item_count(), 105u);
  // Rows spliced in above the anchor keep what the user looks at in place.
  state.splice(0, 0, 3);
  w.draw(true);
  EXPECT_EQ(seen.begin, before.begin + 3);
  state.scroll_to_row(10);
  w.draw(true);
  EXPECT_EQ(seen.begin, 10u);
  state.scroll_to_end();
  w.draw(true);
  EXPECT_EQ(seen.end, 108u);
}

}  // namespace
