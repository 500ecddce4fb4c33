// Typing latency of the component library's text area: a key event in a text
// area holding 10,000 lines, through the key dispatch and the input bridge to
// the next frame's display list (layout, prepaint, paint) and its pixels.
// The goal is under 4 ms per key.
//
// Usage: widgets_bench [keys]   (runs offscreen; prints ms per key)

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/ui/detail/painter.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/widgets/text_input.h"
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
  const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  std::string text;
  for (int i = 0; i < 10'000; ++i)
    text += "line " + std::to_string(i) + " of the notes we keep for the weekly review\n";
  auto state = app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
    auto s = widgets::InputState::multi_line();
    s.set_value(text);
    s.move_to(s.value().size() / 2, false);
    return s;
  });
  ui::WindowOptions o;
  o.headless = true;
  o.size = {900, 700};
  auto* window = app.window(ui::open_window(app, o, [state](ui::Window&, ui::App&) {
    return ui::div().size_full().p(10).child(
        widgets::text_input(state).height(660).refine(ui::Refinement().w_full()));
  }));
  window->draw(true);
  widgets::edit_input(state, app, [&](widgets::InputState& s) { s.focus_handle().focus(*window); });
  window->draw(true);

  std::vector<double> frame, pixels;
  for (int i = 0; i < keys; ++i) {
    const std::string ch(1, static_cast<char>('a' + i % 26));
    const auto t0 = Clock::now();
    window->dispatch_key_down({ui::Keystroke{{}, ch, ch, std::nullopt}});
    window->draw();
    const auto t1 = Clock::now();
    (void)ui::detail::render_image(window->display_list(), window->viewport_size(), 1);
    const auto t2 = Clock::now();
    frame.push_back(ms(t1 - t0));
    pixels.push_back(ms(t2 - t0));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "typing in a 10,000-line text area: %.2f ms per key to the display list, %.2f ms with its pixels (one "
      "QPainter raster of the window) "
      "(median of %d; goal under 4 ms)\n",
      median(frame), median(pixels), keys);
  return 0;
}
