#pragma once

// Decoded images (straight RGBA in, premultiplied inside), with a process-wide id.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ui {

enum class ResizeFilter : std::uint8_t { Triangle, Lanczos3 };

class Image {
 public:
  virtual ~Image() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  float scale() const { return scale_; }
  std::uint64_t id() const { return id_; }

  // Straight (not premultiplied) RGBA bytes, row by row.
  static std::shared_ptr<Image> from_rgba(int width, int height, std::span<const std::uint8_t> rgba);
  // PNG, JPEG, GIF, BMP, WebP (whatever the image plugins read).
  static std::expected<std::shared_ptr<Image>, std::string> decode(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> to_rgba() const;
  std::expected<std::vector<std::uint8_t>, std::string> encode_png() const;
  std::shared_ptr<Image> resized(int width, int height, ResizeFilter filter) const;
  // Pieces no larger than `max_side` on a side, with where each goes.
  struct Tile {
    int x = 0, y = 0;
    std::shared_ptr<Image> image;
  };
  std::vector<Tile> tiles(int max_side = 4096) const;

 protected:
  Image();
  float scale_ = 1;
  std::uint64_t id_ = 0;
};

// Premultiplies (or undoes it) straight RGBA bytes in place.
void premultiply(std::span<std::uint8_t> rgba);
void unpremultiply(std::span<std::uint8_t> rgba);

}  // namespace ui
