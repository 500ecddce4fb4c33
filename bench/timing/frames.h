#pragma once

// The frame benchmarks of the UI libraries: an offscreen window of the
// component library, a step of input per frame, and the median time from the
// input to the next frame's display list and to its pixels (one QPainter
// raster of the window).

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "lib/ui/app.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/executor.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace bench {

// Qt without a display; made first in `main`.
inline std::unique_ptr<QGuiApplication> offscreen_gui(int& argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return std::make_unique<QGuiApplication>(argc, argv);
}

// The count of frames (or keys) asked for on the command line, else `otherwise`.
inline int count_argument(int argc, char** argv, int otherwise) {
  return argc > 1 ? std::max(1, std::atoi(argv[1])) : otherwise;
}

struct FrameTimes {
  double frame_ms = 0;   // input to display list
  double pixels_ms = 0;  // input to pixels
};

class FrameBench {
 public:
  using Build = std::function<ui::AnyElement(ui::Window&, ui::App&)>;

  // A headless window of `size` over `build`, drawn twice so that every cache is warm.
  FrameBench(ui::Size size, Build build) : app_(std::make_shared<ui::ManualDispatcher>()) {
    widgets::init(app_);
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    window_ = app_.window(ui::open_window(app_, o, std::move(build)));
    window_->draw(true);
    window_->draw(true);
  }

  ui::App& app() { return app_; }
  ui::Window& window() { return *window_; }

  // Runs `step(i)` (the frame's input) and a draw `frames` times.
  FrameTimes run(int frames, const std::function<void(int)>& step) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> frame, pixels;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = Clock::now();
      step(i);
      window_->draw();
      const auto t1 = Clock::now();
      (void)ui::detail::render_image(window_->display_list(), window_->viewport_size(), 1);
      const auto t2 = Clock::now();
      frame.push_back(ms(t1 - t0));
      pixels.push_back(ms(t2 - t0));
    }
    return {median(std::move(frame)), median(std::move(pixels))};
  }

 private:
  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }

  ui::App app_;
  ui::Window* window_ = nullptr;
};

}  // namespace bench
