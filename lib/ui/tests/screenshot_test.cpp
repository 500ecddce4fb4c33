#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/ui/assets.h"
#include "lib/ui/element.h"
#include "lib/ui/image.h"
#include "lib/ui/tests/gui.h"

// Renders a sample tree offscreen and compares it with the reviewed reference
// image (UI_UPDATE_SCREENSHOTS=1 rewrites the reference).
namespace {

constexpr std::string_view kBellSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none"
 stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
 <path d="M6 8a6 6 0 0 1 12 0c0 7 3 9 3 9H3s3-2 3-9"/><path d="M10.3 21a1.94 1.94 0 0 0 3.4 0"/>
 <circle cx="18" cy="5" r="3"/></svg>)";

std::shared_ptr<ui::Image> gradient(int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      auto* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      const bool check = ((x / 8) + (y / 8)) % 2;
      p[0] = static_cast<std::uint8_t>(x * 255 / size);
      p[1] = static_cast<std::uint8_t>(check ? 200 : 60);
      p[2] = static_cast<std::uint8_t>(y * 255 / size);
      p[3] = 255;
    }
  }
  return ui::Image::from_rgba(size, size, px);
}

ui::AnyElement sample(std::shared_ptr<ui::Image> picture) {
  return ui::div()
      .size_full()
      .bg(ui::rgb(0xf4f5f7))
      .p(24)
      .gap(28)
      .items_start()
      .font_family("DejaVu Sans")
      .text_size(13)
      .text_color(ui::rgb(0x1d1f24))
      .child(ui::div()
                 .w(150)
                 .h(110)
                 .flex_col()
                 .gap(8)
                 .p(12)
                 .bg(ui::white())
                 .rounded_tl(18)
                 .rounded_tr(4)
                 .rounded_br(28)
                 .rounded_bl(0)
                 .border_t(1)
                 .border_r(3)
                 .border_b(6)
                 .border_l(2)
                 .border_color(ui::rgb(0x3b82f6))
                 .shadow({ui::rgba(0x0f172a55), {0, 8}, 14, 3})
                 .shadow({ui::rgba(0x3b82f6ff), {0, 0}, 0, -1})
                 .child(ui::div()
                            .flex_row()
                            .items_center()
                            .gap(6)
                            .child(ui::svg().path("icons/bell.svg").size(20).text_color(ui::rgb(0xdc2626)))
                            .child(ui::text("Alerts").font_weight(700)))
                 .child(ui::div().w_full().min_w(0).child(
                     ui::text("A message that is far too long to fit").truncate())))
      .child(ui::div()
                 .flex_col()
                 .gap(16)
                 .child(ui::div().size(64).rounded_full().overflow_hidden().child(ui::img(picture).size(96)))
                 .child(ui::img(picture).w(80).h(48).rounded(12)))
      .child(ui::div()
                 .w(120)
                 .h(120)
                 .opacity(0.5f)
                 .child(ui::div().absolute().left(0).top(0).size(80).bg(ui::rgb(0xef4444)).rounded(8))
                 .child(ui::div().absolute().left(40).top(40).size(80).bg(ui::rgb(0x22c55e)).rounded(8)));
}

// Compares the window's last frame with the reviewed reference `name`.png.
void expect_reference(ui::Window& w, const std::string& name) {
  const auto png = w.screenshot_png();
  QImage actual;
  ASSERT_TRUE(actual.loadFromData(png.data(), static_cast<int>(png.size())));
  actual = actual.convertToFormat(QImage::Format_ARGB32);

  const std::filesystem::path reference = "tests/screenshots/" + name + ".png";
  if (std::getenv("UI_UPDATE_SCREENSHOTS")) {
    std::ofstream(reference, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    GTEST_SKIP() << "reference rewritten: review " << reference;
  }
  QImage expected(QString::fromStdString(reference.string()));
  ASSERT_FALSE(expected.isNull()) << "missing " << reference;
  expected = expected.convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(actual.size(), expected.size());
  // Anti-aliasing and glyph rasterising may move a little; shapes may not.
  int differing = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                              std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
      if (d > 40)
        ++differing;
    }
  }
  const int allowed = actual.width() * actual.height() / 200;
  if (differing > allowed) {
    const auto out = std::filesystem::temp_directory_path() / ("ui-screenshot-" + name + ".png");
    actual.save(QString::fromStdString(out.string()));
    FAIL() << differing << " pixels differ (allowed " << allowed << "); actual image in " << out;
  }
}

struct Screenshot : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window& open(ui::Size size, ui::RootBuilder root) {
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    auto* w = app.window(ui::open_window(app, o, std::move(root)));
    w->draw(true);
    return *w;
  }
};

TEST_F(Screenshot, SampleTreeMatchesTheReference) {
  auto source = std::make_shared<ui::StaticAssets>();
  source->add("icons/bell.svg", kBellSvg);
  auto assets = std::make_shared<ui::Assets>();
  assets->push_source(source);
  const auto picture = gradient(96);
  auto& w = open({480, 200}, [&](ui::Window&, ui::App&) { return sample(picture); });
  w.set_assets(assets);
  w.draw(true);
  expect_reference(w, "sample");
}

// Chips and emoji-sized boxes flowing in wrapped text, and wrapped lines
// aligned start, centre, end and justified.
TEST_F(Screenshot, InlineBoxesAndAlignedText) {
  const std::string words =
      "The quick brown fox jumps over the lazy dog while the cat watches from the fence.";
  auto chip = [](std::string label) {
    return ui::AnyElement(ui::div()
                              .size_full()
                              .rounded(4)
                              .bg(ui::rgb(0xdbeafe))
                              .items_center()
                              .justify_center()
                              .text_size(11)
                              .text_color(ui::rgb(0x1d4ed8))
                              .child(ui::text(std::move(label))));
  };
  auto emoji = [](std::uint32_t color) {
    return ui::AnyElement(ui::div().size_full().rounded_full().bg(ui::rgb(color)));
  };
  auto& w = open({520, 290}, [&](ui::Window&, ui::App&) {
    auto aligned = ui::div().flex_col().w(230).gap(8);
    for (auto align :
         {ui::TextAlign::Start, ui::TextAlign::Center, ui::TextAlign::End, ui::TextAlign::Justify}) {
      aligned.child(ui::div().bg(ui::white()).p(4).child(ui::text(words).text_align(align)));
    }
    return ui::div()
        .size_full()
        .bg(ui::rgb(0xf4f5f7))
        .p(12)
        .gap(16)
        .items_start()
        .font_family("DejaVu Sans")
        .text_size(13)
        .text_color(ui::rgb(0x1d1f24))
        .child(ui::div()
                   .w(230)
                   .bg(ui::white())
                   .p(6)
                   .child(ui::text("Thanks \xEF\xBF\xBC for the review \xEF\xBF\xBC and the fixes; ping "
                                   "\xEF\xBF\xBC when the build \xEF\xBF\xBC is green again.")
                              .inline_child({60, 18}, chip("@anna"))
                              .inline_child({16, 16}, emoji(0xf59e0b))
                              .inline_child({70, 18}, chip("@ci-bot"))
                              .inline_child({28, 28}, emoji(0x22c55e))))
        .child(std::move(aligned));
  });
  expect_reference(w, "text");
}

// A tooltip placed below the resting pointer and kept inside the window, and
// a scrollbar beside a scrolled list.
TEST_F(Screenshot, TooltipAndScrollbar) {
  ui::ScrollHandle handle;
  auto& w = open({360, 200}, [&](ui::Window&, ui::App&) {
    auto rows = ui::div().id("rows").flex_col().size_full().overflow_y_scroll().track_scroll(handle);
    for (int i = 0; i < 30; ++i) {
      rows.child(ui::div()
                     .h(24)
                     .flex_shrink_0()
                     .px(8)
                     .items_center()
                     .border_b(1)
                     .border_color(ui::rgb(0xe5e7eb))
                     .child(ui::text("Row " + std::to_string(i))));
    }
    return ui::div()
        .size_full()
        .bg(ui::rgb(0xf4f5f7))
        .p(12)
        .gap(16)
        .items_start()
        .font_family("DejaVu Sans")
        .text_size(13)
        .text_color(ui::rgb(0x1d1f24))
        .child(ui::div()
                   .relative_pos()
                   .w(160)
                   .h(176)
                   .bg(ui::white())
                   .child(std::move(rows))
                   .child(ui::scrollbar("bar", handle)))
        .child(ui::div()
                   .id("save")
                   .px(12)
                   .py(6)
                   .rounded(6)
                   .bg(ui::rgb(0x2563eb))
                   .text_color(ui::white())
                   .child("Save")
                   .tooltip([](ui::Window&, ui::App&) {
                     return ui::AnyElement(ui::div()
                                               .px(8)
                                               .py(4)
                                               .rounded(4)
                                               .bg(ui::rgb(0x111827))
                                               .text_color(ui::white())
                                               .text_size(12)
                                               .child("Save the draft (Ctrl+S)"));
                   }));
  });
  handle.set_offset({0, -150});
  w.dispatch_mouse_move(ui::MouseMoveEvent{{215, 22}});
  w.draw(true);
  dispatcher->advance_clock(std::chrono::milliseconds(600));
  w.draw(true);
  ASSERT_TRUE(w.tooltip_shown());
  expect_reference(w, "overlays");
}

// A wide picture and a tall one in square boxes: covering (cut to the box,
// rounded) and contained (whole, centred), beside the plain stretched fill.
TEST_F(Screenshot, PicturesCoverAndContain) {
  auto stripes = [](int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        const bool band = (x * 6 / w) % 2;
        p[0] = static_cast<std::uint8_t>(band ? 230 : 40), p[1] = static_cast<std::uint8_t>(y * 255 / h);
        p[2] = static_cast<std::uint8_t>(band ? 60 : 200), p[3] = 255;
      }
    }
    return ui::Image::from_rgba(w, h, px);
  };
  const auto wide = stripes(600, 200), tall = stripes(150, 450);
  auto& w = open({200, 280}, [&](ui::Window&, ui::App&) {
    auto column = [](std::shared_ptr<ui::Image> picture) {
      return ui::div()
          .flex_col()
          .gap(8)
          .child(ui::div().size(80).bg(ui::rgb(0xe5e7eb)).child(ui::img(picture).size_full()))
          .child(ui::div()
                     .size(80)
                     .bg(ui::rgb(0xe5e7eb))
                     .child(ui::img(picture).size_full().cover().rounded(16)))
          .child(ui::div().size(80).bg(ui::rgb(0xe5e7eb)).child(ui::img(picture).size_full().contain()));
    };
    return ui::div()
        .size_full()
        .bg(ui::rgb(0xf4f5f7))
        .p(8)
        .gap(12)
        .flex_wrap()
        .child(column(wide))
        .child(column(tall));
  });
  expect_reference(w, "images");
}

}  // namespace
