#pragma once

// The photo editor's working record: the chosen picture, the square the user
// frames in it, and the round preview drawn of that square.

#include <cstdint>
#include <memory>
#include <vector>

#include "lib/ui/image.h"

namespace zel_app::ui::state {

// Whose picture the photo becomes: the user's own, or a team's.
struct PhotoPurpose {
  std::uint8_t kind = 0;  // 0 the user's own photo, 2 a team's picture
  std::int64_t team = 0;
  bool operator==(const PhotoPurpose&) const = default;
};

struct PhotoEdit {
  PhotoPurpose purpose;
  std::vector<std::uint8_t> pixels;  // RGBA, rows top to bottom
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float centre_x = 0;
  float centre_y = 0;
  float zoom = 1;  // kept between 1 and 4 by the editor
  std::shared_ptr<::ui::Image> preview;

  // Keeps the framing square inside the picture.
  void clamp_centre();
  // The 300 x 300 preview: the square's inscribed circle with a white ring, the rest dimmed.
  std::shared_ptr<::ui::Image> render_preview();
};

}  // namespace zel_app::ui::state
