#include "core/kit/shell/app/landing.h"

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <vector>

#include "core/i18n/i18n.h"
#include "core/identity/crypto.h"
#include "lib/ui/window.h"

namespace core_shell::app::sign_in {
namespace {

constexpr int kSide = 128;

double sinc(double x) {
  if (x == 0)
    return 1;
  const double px = M_PI * x;
  return std::sin(px) / px;
}

double lanczos3(double x) {
  return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0;
}

// One pass of Lanczos resampling along rows (`horizontal`) or columns, on RGBA8888 pixels.
QImage resample(const QImage& source, int width, int height, bool horizontal) {
  QImage out(width, height, QImage::Format_RGBA8888);
  const int in_length = horizontal ? source.width() : source.height();
  const int out_length = horizontal ? width : height;
  const double scale = static_cast<double>(in_length) / out_length;
  const double support = scale > 1 ? 3 * scale : 3;
  const double stretch = scale > 1 ? scale : 1;
  for (int o = 0; o < out_length; ++o) {
    const double centre = (o + 0.5) * scale;
    const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int last = std::min(in_length - 1, static_cast<int>(std::ceil(centre + support)));
    std::vector<double> weights;
    double total = 0;
    for (int i = first; i <= last; ++i) {
      const double w = lanczos3((i + 0.5 - centre) / stretch);
      weights.push_back(w);
      total += w;
    }
    const int across = horizontal ? height : width;
    for (int a = 0; a < across; ++a) {
      double sum[4] = {0, 0, 0, 0};
      for (int i = first; i <= last; ++i) {
        const uchar* p = horizontal ? source.constScanLine(a) + i * 4 : source.constScanLine(i) + a * 4;
        for (int c = 0; c < 4; ++c)
          sum[c] += p[c] * weights[static_cast<std::size_t>(i - first)];
      }
      uchar* q = horizontal ? out.scanLine(a) + o * 4 : out.scanLine(o) + a * 4;
      for (int c = 0; c < 4; ++c)
        q[c] = static_cast<uchar>(std::clamp(std::lround(total != 0 ? sum[c] / total : 0), 0L, 255L));
    }
  }
  return out;
}

std::uint32_t rgb(long r, long g, long b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

}  // namespace

std::string landing_picture(std::string_view logo) {
  const std::string prefix = "data:image/png;base64,";
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(logo.data()), static_cast<int>(logo.size()));
  if (image.isNull())
    return prefix;
  if (image.width() != kSide || image.height() != kSide) {
    const double factor =
        std::min(static_cast<double>(kSide) / image.width(), static_cast<double>(kSide) / image.height());
    const int width = std::max(1, static_cast<int>(std::lround(image.width() * factor)));
    const int height = std::max(1, static_cast<int>(std::lround(image.height() * factor)));
    const auto format = image.format();
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    image =
        resample(resample(rgba, width, rgba.height(), true), width, height, false).convertToFormat(format);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    return prefix;
  return prefix +
         core_identity::base64(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

std::pair<std::uint32_t, std::uint32_t> landing_accent(std::uint32_t accent, bool dark) {
  const long r = accent >> 16 & 0xFF;
  const long g = accent >> 8 & 0xFF;
  const long b = accent & 0xFF;
  if (dark) {
    return {rgb(std::lround(0.32 * r + 7.48), std::lround(0.32 * g + 7.48), std::lround(0.32 * b + 8.16)),
            0xEFE9DC};
  }
  const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  return {accent & 0xFFFFFF, luminance > 150 ? 0x0B0B0Cu : 0xEFE9DCu};
}

core_client::native::LandingPage build_landing_page(const SignInBrand& brand) {
  core_client::native::LandingPage page;
  page.title = std::string(brand.name);
  page.icon = landing_picture(brand.logo);
  if (auto language = core_i18n::language()) {
    page.language = std::string(*language);
  } else if (auto fallback = core_i18n::fallback_language()) {
    page.language = std::string(*fallback);
  } else {
    page.language = "en";
  }
  page.success_heading = std::string(core_i18n::tr("You are signed in"));
  page.success_text = std::string(core_i18n::tr("You can close this tab"));
  page.failure_heading = std::string(core_i18n::tr("Sign-in did not finish"));
  page.failure_text = [](const core_client::SignInFailure& failure) { return failure.message(); };
  page.light_background = 0xFFFEFB;
  page.light_text = 0x0B0B0C;
  page.dark_background = 0x17181A;
  page.dark_text = 0xEFE9DC;
  std::tie(page.header_background, page.header_text) = landing_accent(brand.accent, brand.dark);
  return page;
}

void raise_window(ui::Window& window) {
  // The desktop restores a minimised window and brings it forward on activation.
  window.activate();
}

}  // namespace core_shell::app::sign_in
