#include "lib/ui/assets.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "lib/ui/detail/qt_image.h"

namespace ui {

std::expected<std::optional<std::span<const std::uint8_t>>, std::string> StaticAssets::load(
    std::string_view path) {
  auto it = files_.find(path);
  if (it == files_.end())
    return std::optional<std::span<const std::uint8_t>>();
  return std::optional(it->second);
}

std::expected<std::vector<std::string>, std::string> StaticAssets::list(std::string_view prefix) {
  std::vector<std::string> out;
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

std::expected<std::optional<std::span<const std::uint8_t>>, std::string> Assets::load(std::string_view path) {
  for (auto& source : sources_) {
    auto found = source->load(path);
    if (!found)
      return std::unexpected(found.error());
    if (*found)
      return found;
  }
  return std::optional<std::span<const std::uint8_t>>();
}

std::expected<std::vector<std::string>, std::string> Assets::list(std::string_view prefix) {
  std::vector<std::string> out;
  for (auto& source : sources_) {
    auto part = source->list(prefix);
    if (!part)
      return std::unexpected(part.error());
    out.insert(out.end(), part->begin(), part->end());
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::shared_ptr<const Image> Assets::svg_mask(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0)
    return nullptr;
  const auto key = std::tuple(path, width, height);
  if (auto it = masks_.find(key); it != masks_.end())
    return it->second;
  auto bytes = load(path);
  std::shared_ptr<const Image> mask;
  if (bytes && *bytes) {
    QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>((*bytes)->data()),
                                     static_cast<qsizetype>((*bytes)->size())));
    if (renderer.isValid()) {
      QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::transparent);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      renderer.render(&p);
      p.end();
      mask = std::make_shared<detail::QtImage>(std::move(img));
    }
  }
  masks_[key] = mask;
  return mask;
}

std::shared_ptr<const Image> Assets::image(const std::string& path) {
  if (auto it = images_.find(path); it != images_.end())
    return it->second;
  std::shared_ptr<const Image> decoded;
  if (auto bytes = load(path); bytes && *bytes) {
    if (auto img = Image::decode(**bytes))
      decoded = *img;
  }
  images_[path] = decoded;
  return decoded;
}

}  // namespace ui
