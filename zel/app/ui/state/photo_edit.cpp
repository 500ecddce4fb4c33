#include "zel/app/ui/state/photo_edit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel_app::ui::state {

namespace {

constexpr int kPreviewSide = 300;
constexpr float kPreviewSquare = 240;  // the framing square's edge in preview pixels
constexpr float kRingInner = 119;
constexpr float kRingOuter = 121;
constexpr float kDimmed = 0.35f;

// Toward zero, saturating at the int range; NaN gives 0.
long long saturating(float value) {
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<long long>(value);
}

}  // namespace

void PhotoEdit::clamp_centre() {
  const float half = static_cast<float>(std::min(width, height)) / zoom * 0.5f;
  centre_x = std::clamp(centre_x, half, std::max(static_cast<float>(width) - half, half));
  centre_y = std::clamp(centre_y, half, std::max(static_cast<float>(height) - half, half));
}

std::shared_ptr<::ui::Image> PhotoEdit::render_preview() {
  const float scale = static_cast<float>(std::min(width, height)) / zoom / kPreviewSquare;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kPreviewSide) * kPreviewSide * 4);
  for (int i = 0; i < kPreviewSide; ++i) {
    for (int j = 0; j < kPreviewSide; ++j) {
      const float dy = static_cast<float>(i) + 0.5f - kPreviewSide / 2.0f;
      const float dx = static_cast<float>(j) + 0.5f - kPreviewSide / 2.0f;
      const long long row = saturating(centre_y + scale * dy);
      const long long column = saturating(centre_x + scale * dx);
      std::uint8_t rgb[3] = {0, 0, 0};
      if (row >= 0 && row < height && column >= 0 && column < width) {
        const std::size_t at = (static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column)) * 4;
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), 3, rgb);
      }
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > kRingOuter) {
        for (auto& channel : rgb)
          channel =
              static_cast<std::uint8_t>(std::clamp(static_cast<float>(channel) * kDimmed, 0.0f, 255.0f));
      } else if (r > kRingInner) {
        rgb[0] = rgb[1] = rgb[2] = 255;
      }
      std::uint8_t* pixel = &out[(static_cast<std::size_t>(i) * kPreviewSide + j) * 4];
      pixel[0] = rgb[0];
      pixel[1] = rgb[1];
      pixel[2] = rgb[2];
      pixel[3] = 255;
    }
  }
  preview = ::ui::Image::from_rgba(kPreviewSide, kPreviewSide, out);
  return preview;
}

}  // namespace zel_app::ui::state
