// Scrolling the kit's log view of 10,000 message-like rows (a name line and a
// body that wraps to one to four lines): a wheel step, the next frame's
// display list (layout, prepaint, paint) and its pixels. The goal is under
// 4 ms per frame.
//
// Usage: log_view_bench [frames]   (runs offscreen; prints ms per frame)

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kit/ui/log_view.h"
#include "core/kit/ui/motion.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/executor.h"
#include "lib/widgets/theme.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string body(std::size_t i) {
  static const std::string words =
      "we moved the weekly review to thursday so that the notes from the planning call are in before it "
      "and the numbers for the quarter can be checked by everyone who asked for them last time";
  return words.substr(0, 40 + (i * 37) % (words.size() - 40));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication qapp(argc, argv);
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  core_ui::motion::motion_state().reduced = true;
  core_ui::log::LogView log;
  std::vector<core_ui::log::RowKey> keys;
  for (std::uint64_t i = 0; i < 10'000; ++i)
    keys.push_back({i + 1, i * 7919});
  ui::WindowOptions o;
  o.headless = true;
  o.size = {900, 700};
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window& w, ui::App& a) {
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
  }));
  window->draw(true);
  window->draw(true);

  const float start = log.list().scroll_offset();
  std::vector<double> frame, pixels;
  for (int i = 0; i < frames; ++i) {
    const float step = (i / 50) % 2 == 0 ? 40.f : -40.f;  // up the log, then back down
    const auto t0 = Clock::now();
    window->dispatch_mouse_move({{450, 350}, std::nullopt, {}});
    window->dispatch_scroll_wheel({{450, 350}, {0, step}, true, {}});
    window->draw();
    const auto t1 = Clock::now();
    (void)ui::detail::render_image(window->display_list(), window->viewport_size(), 1);
    const auto t2 = Clock::now();
    frame.push_back(ms(t1 - t0));
    pixels.push_back(ms(t2 - t0));
  }
  if (std::abs(log.list().scroll_offset() - start) < 1 && frames >= 50) {
    std::fprintf(stderr, "the log did not scroll\n");
    return 1;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "scrolling a log of 10,000 message rows: %.2f ms per frame to the display list, %.2f ms with its "
      "pixels (median of %d; goal under 4 ms)\n",
      median(frame), median(pixels), frames);
  return 0;
}
