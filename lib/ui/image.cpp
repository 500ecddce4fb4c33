#include "lib/ui/image.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "lib/ui/detail/qt_image.h"

namespace ui {
namespace {

std::atomic<std::uint64_t> next_image_id{1};

const detail::QtImage& qt(const Image& image) {
  return static_cast<const detail::QtImage&>(image);
}

float lanczos3(float x) {
  x = std::abs(x);
  if (x < 1e-6f)
    return 1;
  if (x >= 3)
    return 0;
  const float px = std::numbers::pi_v<float> * x;
  return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

float triangle(float x) {
  return std::max(0.f, 1 - std::abs(x));
}

// One separable pass over premultiplied RGBA floats.
std::vector<float> resample_axis(const std::vector<float>& src,
                                 int sw,
                                 int sh,
                                 int dw,
                                 bool horizontal,
                                 ResizeFilter filter) {
  const int out_w = horizontal ? dw : sw, out_h = horizontal ? sh : dw;
  const int n_src = horizontal ? sw : sh;
  std::vector<float> out(static_cast<std::size_t>(out_w) * out_h * 4, 0.f);
  const float ratio = static_cast<float>(n_src) / static_cast<float>(dw);
  const float support_scale = std::max(1.f, ratio);
  const float support = (filter == ResizeFilter::Lanczos3 ? 3.f : 1.f) * support_scale;
  for (int d = 0; d < dw; ++d) {
    const float center = (static_cast<float>(d) + 0.5f) * ratio;
    const int lo = std::max(0, static_cast<int>(std::floor(center - support)));
    const int hi = std::min(n_src - 1, static_cast<int>(std::ceil(center + support)));
    std::vector<float> weights;
    float total = 0;
    for (int s = lo; s <= hi; ++s) {
      const float x = (static_cast<float>(s) + 0.5f - center) / support_scale;
      const float w = filter == ResizeFilter::Lanczos3 ? lanczos3(x) : triangle(x);
      weights.push_back(w);
      total += w;
    }
    if (total == 0)
      total = 1;
    const int lines = horizontal ? sh : sw;
    for (int line = 0; line < lines; ++line) {
      float acc[4] = {0, 0, 0, 0};
      for (int s = lo; s <= hi; ++s) {
        const int sx = horizontal ? s : line, sy = horizontal ? line : s;
        const float* px = &src[(static_cast<std::size_t>(sy) * sw + sx) * 4];
        const float w = weights[static_cast<std::size_t>(s - lo)] / total;
        for (int c = 0; c < 4; ++c)
          acc[c] += px[c] * w;
      }
      const int ox = horizontal ? d : line, oy = horizontal ? line : d;
      float* o = &out[(static_cast<std::size_t>(oy) * out_w + ox) * 4];
      for (int c = 0; c < 4; ++c)
        o[c] = acc[c];
    }
  }
  return out;
}

}  // namespace

Image::Image() : id_(next_image_id++) {}

std::shared_ptr<Image> Image::from_rgba(int width, int height, std::span<const std::uint8_t> rgba) {
  QImage img(rgba.data(), width, height, width * 4, QImage::Format_RGBA8888);
  return std::make_shared<detail::QtImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

std::expected<std::shared_ptr<Image>, std::string> Image::decode(std::span<const std::uint8_t> bytes) {
  QImage img;
  if (!img.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
    return std::unexpected(std::string("the image could not be decoded"));
  }
  return std::make_shared<detail::QtImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

std::vector<std::uint8_t> Image::to_rgba() const {
  const QImage img = qt(*this).image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(img.width()) * img.height() * 4);
  for (int y = 0; y < img.height(); ++y)
    std::copy_n(img.constScanLine(y), img.width() * 4,
                out.begin() + static_cast<std::ptrdiff_t>(y) * img.width() * 4);
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> Image::encode_png() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!qt(*this).image.save(&buffer, "PNG"))
    return std::unexpected(std::string("the image could not be encoded"));
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::shared_ptr<Image> Image::resized(int width, int height, ResizeFilter filter) const {
  const QImage& src = qt(*this).image;  // premultiplied: filtering does not bleed colour from clear pixels
  const int sw = src.width(), sh = src.height();
  std::vector<float> px(static_cast<std::size_t>(sw) * sh * 4);
  for (int y = 0; y < sh; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < sw; ++x) {
      float* o = &px[(static_cast<std::size_t>(y) * sw + x) * 4];
      o[0] = static_cast<float>(qRed(line[x]));
      o[1] = static_cast<float>(qGreen(line[x]));
      o[2] = static_cast<float>(qBlue(line[x]));
      o[3] = static_cast<float>(qAlpha(line[x]));
    }
  }
  auto h = resample_axis(px, sw, sh, width, true, filter);
  auto v = resample_axis(h, width, sh, height, false, filter);
  QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float* p = &v[(static_cast<std::size_t>(y) * width + x) * 4];
      const int a = std::clamp(static_cast<int>(std::lround(p[3])), 0, 255);
      auto c = [&](float f) { return std::clamp(static_cast<int>(std::lround(f)), 0, a); };
      line[x] = qRgba(c(p[0]), c(p[1]), c(p[2]), a);
    }
  }
  return std::make_shared<detail::QtImage>(std::move(out));
}

std::vector<Image::Tile> Image::tiles(int max_side) const {
  std::vector<Tile> out;
  const QImage& img = qt(*this).image;
  for (int y = 0; y < img.height(); y += max_side) {
    for (int x = 0; x < img.width(); x += max_side) {
      const int w = std::min(max_side, img.width() - x), h = std::min(max_side, img.height() - y);
      out.push_back(Tile{x, y, std::make_shared<detail::QtImage>(img.copy(x, y, w, h))});
    }
  }
  return out;
}

void premultiply(std::span<std::uint8_t> rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (int c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

void unpremultiply(std::span<std::uint8_t> rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 0)
      continue;
    for (int c = 0; c < 3; ++c)
      rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255 + a / 2) / a));
  }
}

}  // namespace ui
