// Dragging a selection across 2,000 selectable texts of one window: a pointer
// move with the button held, the next frame's display list (layout, prepaint,
// paint, with every covered text highlighted) and its pixels. The goal is
// under 4 ms per frame.
//
// Usage: selection_bench [frames]   (runs offscreen; prints ms per frame)

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/kit/ui/labels.h"
#include "core/kit/ui/motion.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/executor.h"
#include "lib/widgets/text_selection.h"
#include "lib/widgets/theme.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication qapp(argc, argv);
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  core_ui::motion::motion_state().reduced = true;
  std::vector<std::string> texts;
  for (int i = 0; i < 2'000; ++i)
    texts.push_back("word " + std::to_string(i));
  ui::WindowOptions o;
  o.headless = true;
  o.size = {1400, 1000};
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    auto grid = ui::div().size_full().flex_row().flex_wrap().gap(4).p(4).text_size(10);
    for (const auto& t : texts)
      grid.child(core_ui::text::Label::words(t));
    return widgets::handle_selection_actions(std::move(grid));
  }));
  window->draw(true);
  window->draw(true);

  const ui::Point start{6, 8};
  window->dispatch_mouse_move({start, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Left, start, {}, 1});
  window->draw(true);
  std::vector<double> frame, pixels;
  for (int i = 0; i < frames; ++i) {
    // Down and across the whole window and back, so the covered range grows and shrinks.
    const float t = static_cast<float>(i % 50) / 49.f;
    const float f = (i / 50) % 2 == 0 ? t : 1 - t;
    const ui::Point at{40 + f * 1300, 20 + f * 950};
    const auto t0 = Clock::now();
    window->dispatch_mouse_move({at, ui::MouseButton::Left, {}});
    window->draw();
    const auto t1 = Clock::now();
    (void)ui::detail::render_image(window->display_list(), window->viewport_size(), 1);
    const auto t2 = Clock::now();
    frame.push_back(ms(t1 - t0));
    pixels.push_back(ms(t2 - t0));
  }
  window->dispatch_mouse_up({ui::MouseButton::Left, {700, 500}, {}, 1});
  const std::size_t covered = widgets::selected_text(*window, app).size();
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "dragging a selection across 2,000 texts: %.2f ms per frame to the display list, %.2f ms with its "
      "pixels "
      "(one QPainter raster of the window) (median of %d; %zu bytes selected at the end; goal under 4 ms)\n",
      median(frame), median(pixels), frames, covered);
  return 0;
}
