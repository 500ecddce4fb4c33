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

constexpr std::string_view kBellSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none"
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
                 .child(ui::div().flex_row().items_center().gap(6).child(ui::svg().path("icons/bell.svg").size(20).text_color(ui::rgb(0xdc2626))).child(ui::text("Alerts").font_weight(700)))
                 .child(ui::div().w_full().min_w(0).child(ui::text("A message that is far too long to fit").truncate())))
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

TEST(Screenshot, SampleTreeMatchesTheReference) {
  ui_test::gui_app();
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  auto source = std::make_shared<ui::StaticAssets>();
  source->add("icons/bell.svg", kBellSvg);
  auto assets = std::make_shared<ui::Assets>();
  assets->push_source(source);
  const auto picture = gradient(96);
  ui::WindowOptions o;
  o.headless = true;
  o.size = {480, 200};
  auto* w = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) { return sample(picture); }));
  w->set_assets(assets);
  w->draw(true);
  const auto png = w->screenshot_png();
  QImage actual;
  ASSERT_TRUE(actual.loadFromData(png.data(), static_cast<int>(png.size())));
  actual = actual.convertToFormat(QImage::Format_ARGB32);

  const std::filesystem::path reference = "tests/screenshots/sample.png";
  if (std::getenv("UI_UPDATE_SCREENSHOTS")) {
    std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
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
      const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e)),
                              std::abs(qAlpha(a) - qAlpha(e))});
      if (d > 40) ++differing;
    }
  }
  const int allowed = actual.width() * actual.height() / 200;
  if (differing > allowed) {
    const auto out = std::filesystem::temp_directory_path() / "ui-screenshot-actual.png";
    actual.save(QString::fromStdString(out.string()));
    FAIL() << differing << " pixels differ (allowed " << allowed << "); actual image in " << out;
  }
}

}  // namespace
