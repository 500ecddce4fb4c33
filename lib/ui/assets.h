#pragma once

// Asset sources (icons and other bundled files) looked up by exact path, in
// layers: the first source that has a path wins; listings merge.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace ui {

class Image;

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Nothing when the source has no such path.
  virtual std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(
      std::string_view path) = 0;
  virtual std::expected<std::vector<std::string>, std::string> list(std::string_view prefix) = 0;
};

// A source over data compiled into the program (handed out without copying).
class StaticAssets final : public AssetSource {
 public:
  void add(std::string path, std::span<const std::uint8_t> bytes) { files_[std::move(path)] = bytes; }
  void add(std::string path, std::string_view text) {
    files_[std::move(path)] = {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(
      std::string_view path) override;
  std::expected<std::vector<std::string>, std::string> list(std::string_view prefix) override;

 private:
  std::map<std::string, std::span<const std::uint8_t>, std::less<>> files_;
};

class Assets {
 public:
  // Sources in lookup order.
  void push_source(std::shared_ptr<AssetSource> source) { sources_.push_back(std::move(source)); }
  std::expected<std::optional<std::span<const std::uint8_t>>, std::string> load(std::string_view path);
  // Sorted and without duplicates.
  std::expected<std::vector<std::string>, std::string> list(std::string_view prefix);
  // The SVG at `path` rasterised as an alpha mask of `width` x `height` device
  // pixels; kept per path and size. Nothing when missing or unreadable.
  std::shared_ptr<const Image> svg_mask(const std::string& path, int width, int height);
  // A raster asset decoded once.
  std::shared_ptr<const Image> image(const std::string& path);

 private:
  std::vector<std::shared_ptr<AssetSource>> sources_;
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<const Image>> masks_;
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> images_;
};

}  // namespace ui
