// Dragging a selection across 2,000 selectable texts of one window: a pointer
// move with the button held, the next frame's display list (layout, prepaint,
// paint, with every covered text highlighted) and its pixels. The goal is
// under 4 ms per frame.
//
// Usage: selection_bench [frames]   (runs offscreen; prints ms per frame)

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing/frames.h"
#include "core/kit/ui/labels.h"
#include "core/kit/ui/motion.h"
#include "lib/widgets/text_selection.h"

int main(int argc, char** argv) {
  const auto gui = bench::offscreen_gui(argc, argv);
  const int frames = bench::count_argument(argc, argv, 100);

  core_ui::motion::motion_state().reduced = true;
  std::vector<std::string> texts;
  for (int i = 0; i < 2'000; ++i)
    texts.push_back("word " + std::to_string(i));
  bench::FrameBench b({1400, 1000}, [&](ui::Window&, ui::App&) {
    auto grid = ui::div().size_full().flex_row().flex_wrap().gap(4).p(4).text_size(10);
    for (const auto& t : texts)
      grid.child(core_ui::text::Label::words(t));
    return widgets::handle_selection_actions(std::move(grid));
  });
  ui::Window& window = b.window();

  const ui::Point start{6, 8};
  window.dispatch_mouse_move({start, std::nullopt, {}});
  window.dispatch_mouse_down({ui::MouseButton::Left, start, {}, 1});
  window.draw(true);
  const bench::FrameTimes t = b.run(frames, [&](int i) {
    // Down and across the whole window and back, so the covered range grows and shrinks.
    const float s = static_cast<float>(i % 50) / 49.f;
    const float f = (i / 50) % 2 == 0 ? s : 1 - s;
    window.dispatch_mouse_move({{40 + f * 1300, 20 + f * 950}, ui::MouseButton::Left, {}});
  });
  window.dispatch_mouse_up({ui::MouseButton::Left, {700, 500}, {}, 1});
  const std::size_t covered = widgets::selected_text(window, b.app()).size();
  std::printf(
      "dragging a selection across 2,000 texts: %.2f ms per frame to the display list, %.2f ms with its "
      "pixels (one QPainter raster of the window) (median of %d; %zu bytes selected at the end; goal under 4 "
      "ms)\n",
      t.frame_ms, t.pixels_ms, frames, covered);
  return 0;
}
