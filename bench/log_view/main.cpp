// Scrolling the kit's log view of 10,000 message-like rows (a name line and a
// body that wraps to one to four lines): a wheel step, the next frame's
// display list (layout, prepaint, paint) and its pixels. The goal is under
// 4 ms per frame.
//
// Usage: log_view_bench [frames]   (runs offscreen; prints ms per frame)

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing/frames.h"
#include "core/kit/ui/log_view.h"
#include "core/kit/ui/motion.h"

namespace {

std::string body(std::size_t i) {
  static const std::string words =
      "we moved the weekly review to thursday so that the notes from the planning call are in before it "
      "and the numbers for the quarter can be checked by everyone who asked for them last time";
  return words.substr(0, 40 + (i * 37) % (words.size() - 40));
}

}  // namespace

int main(int argc, char** argv) {
  const auto gui = bench::offscreen_gui(argc, argv);
  const int frames = bench::count_argument(argc, argv, 200);

  core_ui::motion::motion_state().reduced = true;
  core_ui::log::LogView log;
  std::vector<core_ui::log::RowKey> keys;
  for (std::uint64_t i = 0; i < 10'000; ++i)
    keys.push_back({i + 1, i * 7919});
  bench::FrameBench b({900, 700}, [&](ui::Window& w, ui::App& a) {
    log.set_owner(1);
    log.set_keys(keys);
    return log.render(
        "log-newest",
        [](std::size_t i, ui::Window&, ui::App&) {
          return ui::AnyElement(ui::div()
                                    .flex_col()
                                    .px(16)
                                    .py(6)
                                    .gap(2)
                                    .child(ui::text("Person " + std::to_string(i % 23)).font_weight(600))
                                    .child(ui::text(body(i))));
        },
        w, a);
  });

  const float start = log.list().scroll_offset();
  const bench::FrameTimes t = b.run(frames, [&](int i) {
    const float step = (i / 50) % 2 == 0 ? 40.f : -40.f;  // up the log, then back down
    b.window().dispatch_mouse_move({{450, 350}, std::nullopt, {}});
    b.window().dispatch_scroll_wheel({{450, 350}, {0, step}, true, {}});
  });
  if (std::abs(log.list().scroll_offset() - start) < 1 && frames >= 50) {
    std::fprintf(stderr, "the log did not scroll\n");
    return 1;
  }
  std::printf(
      "scrolling a log of 10,000 message rows: %.2f ms per frame to the display list, %.2f ms with its "
      "pixels (median of %d; goal under 4 ms)\n",
      t.frame_ms, t.pixels_ms, frames);
  return 0;
}
