#pragma once

// Which parts of a window a new frame changes. Each drawing command of the
// display list is reduced to a hash of what it draws (with the clips and
// layers around it) and the rectangle it may touch; a frame's damage is where
// commands appear, disappear, or change their order against the frame before.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lib/ui/scene.h"

namespace ui::detail {

class DamageTracker {
 public:
  // The rectangles of `list` (logical pixels, rounded out to device pixels)
  // whose pixels may differ from the last frame given. A first frame, or one
  // of another size or scale, is damaged whole.
  std::vector<Bounds> track(const DisplayList& list, Size viewport, float scale);
  // The next frame is damaged whole (the pixels were lost).
  void invalidate() { valid_ = false; }

 private:
  struct Entry {
    std::uint64_t hash;
    Bounds bounds;
  };
  std::vector<Entry> prev_;
  // Texts and images of the last frame, kept so that their addresses, which
  // the hashes use, are not reused by new ones.
  std::vector<std::shared_ptr<const void>> keep_;
  Size viewport_;
  float scale_ = 0;
  bool valid_ = false;
};

// The rectangle a drawing command may touch, antialiased edges included; none
// for the commands that open and close clips and layers.
std::optional<Bounds> command_reach(const DisplayCmd& cmd);

// Joins rectangles into at most `most`, merging those that overlap or lie close.
std::vector<Bounds> merge_rects(std::vector<Bounds> rects, std::size_t most);

}  // namespace ui::detail
