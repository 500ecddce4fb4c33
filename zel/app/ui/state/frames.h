#pragma once

// Call video frames made into images the window can draw, once per buffer,
// and the one-key JSON object of the team settings' switches.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/json/value.h"
#include "lib/ui/image.h"

namespace zel_app::ui::state {

// A decoded call video frame: four bytes a pixel, for one tile of a call.
struct CallFrame {
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;
  std::uint64_t source = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The images of the call's tiles: a tile redraws every frame, and a frame is copied only when its
// buffer changed. Replaced images wait in `retired` until the call views let them go.
class FrameImages {
 public:
  // Nothing when the buffer is shorter than width x height x 4 bytes.
  std::shared_ptr<::ui::Image> image_of(const CallFrame& frame);
  std::vector<std::shared_ptr<::ui::Image>> take_retired() { return std::exchange(retired_, {}); }
  std::size_t retired_count() const { return retired_.size(); }

 private:
  // The buffer is held weakly: a buffer freed and another made at its address is a new buffer.
  std::unordered_map<std::uint64_t,
                     std::pair<std::weak_ptr<const std::vector<std::uint8_t>>, std::shared_ptr<::ui::Image>>>
      cache_;
  std::vector<std::shared_ptr<::ui::Image>> retired_;
};

// {key: value}: the body of a team settings switch ("may_create", "mention_team", ...).
json::Value json_flag_object(std::string_view key, bool value);

}  // namespace zel_app::ui::state
