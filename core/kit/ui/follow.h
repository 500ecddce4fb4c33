#pragma once

// The follow-newest button: watches a scroller whose newest content is at its
// end and, when new content arrives below while the user is away from the end,
// shows a round button over the scroller's bottom right corner that jumps to
// it. Scrolling up alone never shows it: the anchor is the smallest maximum
// offset seen since the user left the end, and the button shows while the
// maximum offset is more than 8 px past it. UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "lib/base/check.h"
#include "lib/ui/element.h"

namespace core_ui::follow {

// What is watched: a framework list, or a scrollable element's scroll handle.
using ScrollSource = std::variant<ui::ScrollHandle, ui::ListState>;

struct Metrics {
  float max = 0;     // the largest scroll offset, px
  float offset = 0;  // how far down it is now, px
};
Metrics metrics(const ScrollSource& source);

class Follow {
 public:
  explicit Follow(ScrollSource source);

  // Within 8 px of the end (not scaled by the zoom).
  bool is_near_end() const;
  // On every render of the owner: the button arriving or shown, the button
  // fading out, or the invisible probe alone.
  ui::AnyElement render(std::string_view id, ui::Window& window, ui::App& app);
  ui::Div newest_button(std::string_view id) const;
  // Zero-sized; on each paint it asks for one redraw when the button should
  // change, so the owner's render makes the change.
  ui::AnyElement probe() const;

  bool shown() const { return *shown_; }
  std::uint32_t generation() const { return generation_; }
  std::optional<float> anchor() const { return *anchor_; }
  const ScrollSource& source() const { return *source_; }

 private:
  // Shared with the probe and the button's click.
  std::shared_ptr<const ScrollSource> source_;
  std::shared_ptr<std::optional<float>> anchor_ = std::make_shared<std::optional<float>>();
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
  std::shared_ptr<bool> dirty_ = std::make_shared<bool>(false);
  std::optional<ui::Clock::time_point> changed_at_;
  std::uint32_t generation_ = 0;
  base::ThreadId ui_thread_;
};

}  // namespace core_ui::follow
