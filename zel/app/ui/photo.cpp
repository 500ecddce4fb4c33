#include "zel/app/ui/photo.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/i18n/i18n.h"
#include "lib/ui/system.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::photo {

namespace {

using state::PhotoEdit;
using state::PhotoPurpose;
using state::Zel;

constexpr std::uint32_t kLargestSide = 1600;
constexpr int kSentSide = 512;
constexpr int kJpegQuality = 88;

std::string text_of(const char* english) {
  return std::string(core_i18n::tr(english));
}

// Toward zero, saturating at the unsigned 32-bit range; NaN gives 0.
std::uint32_t saturating_unsigned(float value) {
  if (std::isnan(value) || value <= 0)
    return 0;
  if (value >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::expected<PhotoEdit, std::string> open_photo(PhotoPurpose purpose, const std::filesystem::path& path) {
  std::error_code error;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, error) || !in)
    return std::unexpected(text_of("the file cannot be read"));
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return std::unexpected(text_of("the file cannot be read"));
  }
  if (in.bad())
    return std::unexpected(text_of("the file cannot be read"));
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  auto decoded = ::ui::Image::decode(std::span<const std::uint8_t>(data, bytes.size()));
  if (!decoded || !*decoded || (*decoded)->width() <= 0 || (*decoded)->height() <= 0) {
    // An ISO base media file (HEIC) names its brand box at bytes 4 to 7.
    if (bytes.size() > 12 && bytes.compare(4, 4, "ftyp") == 0)
      return std::unexpected(text_of("HEIC photos are not supported yet, save it as JPEG"));
    return std::unexpected(text_of("this file cannot be opened as a picture"));
  }
  std::shared_ptr<::ui::Image> picture = *decoded;
  const auto width = static_cast<std::uint32_t>(picture->width());
  const auto height = static_cast<std::uint32_t>(picture->height());
  if (std::max(width, height) > kLargestSide) {
    const double factor =
        std::min(static_cast<double>(kLargestSide) / width, static_cast<double>(kLargestSide) / height);
    const int w = std::max(1, static_cast<int>(std::lround(width * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(height * factor)));
    picture = picture->resized(w, h, ::ui::ResizeFilter::Triangle);
  }
  PhotoEdit edit;
  edit.purpose = purpose;
  edit.width = static_cast<std::uint32_t>(picture->width());
  edit.height = static_cast<std::uint32_t>(picture->height());
  edit.pixels = picture->to_rgba();
  edit.centre_x = static_cast<float>(edit.width) / 2;
  edit.centre_y = static_cast<float>(edit.height) / 2;
  edit.zoom = 1;
  edit.render_preview();
  return edit;
}

std::expected<std::string, std::string> prepare_photo(const PhotoEdit& edit) {
  const float side_f = static_cast<float>(std::min(edit.width, edit.height)) / edit.zoom;
  const float half = side_f / 2;
  const std::uint32_t x0 = saturating_unsigned(std::max(edit.centre_x - half, 0.0f));
  const std::uint32_t y0 = saturating_unsigned(std::max(edit.centre_y - half, 0.0f));
  if (x0 >= edit.width || y0 >= edit.height)
    return std::unexpected(text_of("the photo could not be prepared"));
  std::uint32_t side = saturating_unsigned(side_f);
  side = std::min({side, edit.width - x0, edit.height - y0});
  side = std::max(side, 1u);
  std::vector<std::uint8_t> square(static_cast<std::size_t>(side) * side * 4);
  for (std::uint32_t row = 0; row < side; ++row) {
    const std::size_t from = (static_cast<std::size_t>(y0 + row) * edit.width + x0) * 4;
    std::copy_n(edit.pixels.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(side) * 4,
                square.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * side * 4));
  }
  auto picture = ::ui::Image::from_rgba(static_cast<int>(side), static_cast<int>(side), square);
  if (side != kSentSide)
    picture = picture->resized(kSentSide, kSentSide, ::ui::ResizeFilter::Lanczos3);
  const std::vector<std::uint8_t> rgba = picture->to_rgba();
  QImage image(rgba.data(), kSentSide, kSentSide, kSentSide * 4, QImage::Format_RGBA8888);
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!rgb.save(&buffer, "JPG", kJpegQuality) || out.isEmpty())
    return std::unexpected(text_of("the photo could not be prepared"));
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

void prepare_and_open(PhotoPurpose purpose, std::filesystem::path path, ::ui::Context<Zel>& cx) {
  // The choice is shared by the task and its background job rather than copied into each.
  auto chosen =
      std::make_shared<const std::pair<PhotoPurpose, std::filesystem::path>>(purpose, std::move(path));
  cx.spawn([chosen](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      auto* ui_app = app.app();
      if (!ui_app)
        co_return;
      auto prepared =
          co_await ui_app->background().spawn([chosen] { return open_photo(chosen->first, chosen->second); });
      if (!prepared)
        co_return;
      (void)weak.update(
          app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.finish_photo(std::move(*prepared), cx); });
    }).detach();
}

void pick_photo(PhotoPurpose purpose, ::ui::Context<Zel>& cx) {
  if (const char* known = std::getenv("ZEL_PICK")) {
    prepare_and_open(purpose, known, cx);
    return;
  }
  cx.spawn([purpose](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      auto* ui_app = app.app();
      if (!ui_app)
        co_return;
      ::ui::PathPrompt prompt;
      prompt.title = text_of("Choose a photo");
      auto awaited = co_await ::ui::prompt_for_paths(*ui_app, std::move(prompt));
      // A cancelled or failed choice, or none, ends the task quietly; of several, the first is taken.
      if (!awaited || !*awaited || !**awaited || (**awaited)->empty())
        co_return;
      std::filesystem::path path = (**awaited)->front();
      (void)weak.update(app, [&](Zel&, ::ui::Context<Zel>& cx) { prepare_and_open(purpose, path, cx); });
    }).detach();
}

}  // namespace zel_app::ui::photo
