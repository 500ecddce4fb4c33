#include "zel/app/ui/state/frames.h"

#include <limits>

namespace zel_app::ui::state {

std::shared_ptr<::ui::Image> FrameImages::image_of(const CallFrame& frame) {
  if (auto found = cache_.find(frame.source); found != cache_.end() && frame.pixels) {
    const auto& kept = found->second.first;
    if (!kept.expired() && !kept.owner_before(frame.pixels) && !frame.pixels.owner_before(kept))
      return found->second.second;
  }
  // Sizes come from the media threads: the product is checked, never trusted.
  const std::uint64_t needed = std::uint64_t{frame.width} * frame.height * 4;
  const std::size_t have = frame.pixels ? frame.pixels->size() : 0;
  if (needed > have || frame.width > static_cast<std::uint32_t>(std::numeric_limits<int>::max() / 4) ||
      frame.height > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    return nullptr;
  auto image = ::ui::Image::from_rgba(
      static_cast<int>(frame.width), static_cast<int>(frame.height),
      frame.pixels ? std::span<const std::uint8_t>(*frame.pixels) : std::span<const std::uint8_t>());
  auto& slot = cache_[frame.source];
  if (slot.second)
    retired_.push_back(std::move(slot.second));
  slot = {frame.pixels, image};
  return image;
}

json::Value json_flag_object(std::string_view key, bool value) {
  json::Value out = json::Value::object();
  out[std::string(key)] = value;
  return out;
}

}  // namespace zel_app::ui::state
