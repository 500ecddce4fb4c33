// Frame cost of the UI framework: layout + prepaint + paint (building the
// display list) of a 2,000-element chat screen at 1340x880 (its sidebar rows
// and reaction chips are accessible buttons), then of scrolling
// a 10,000-row list of rows of varying height; the QPainter raster time of
// the same frames is printed beside it.
//
// "pixels" gives frames to pixels at scale 1 and 2: a whole frame (built, laid
// out, painted and rastered in bands on several threads) and a hover-change
// frame (rastered only where it differs from the frame before), each beside
// the whole single-threaded QPainter repaint that every frame used to cost.
//
// Usage: ui_bench [frames] [screen|resize|list|pixels|hover|raster]   (runs offscreen; prints ms per frame;
// the second argument runs one part alone, for profiling)

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "lib/ui/detail/painter.h"
#include "lib/ui/element.h"
#include "lib/ui/image.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<ui::Image> avatar(int seed) {
  std::vector<std::uint8_t> px(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    px[i * 4 + 0] = static_cast<std::uint8_t>(seed * 37 + i % 64);
    px[i * 4 + 1] = static_cast<std::uint8_t>(seed * 91 + i / 64);
    px[i * 4 + 2] = static_cast<std::uint8_t>(seed * 13);
    px[i * 4 + 3] = 255;
  }
  return ui::Image::from_rgba(64, 64, px);
}

const char* kWords[] = {"deploy", "the", "review", "looks",  "good",  "tomorrow", "meeting",
                        "moved",  "to",  "three",  "please", "check", "numbers",  "in",
                        "sheet",  "and", "send",   "notes",  "after", "lunch"};

std::string sentence(int seed, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    if (i)
      s += ' ';
    s += kWords[(seed * 7 + i * 3) % 20];
  }
  return s;
}

ui::AnyElement message(int i, const std::vector<std::shared_ptr<ui::Image>>& avatars) {
  const ui::Rgba muted = ui::rgb(0x6b7280);
  return ui::div()
      .id(ui::ElementId("msg", i))
      .flex_row()
      .gap(10)
      .px(16)
      .py(6)
      .border_b(1)
      .border_color(ui::rgba(0xe5e7ebff))
      .hover([](auto& s) { s.bg(ui::rgba(0x0000000a)); })
      .child(ui::img(avatars[static_cast<std::size_t>(i) % avatars.size()])
                 .size(36)
                 .rounded_full()
                 .flex_shrink_0())
      .child(ui::div()
                 .flex_col()
                 .flex_1()
                 .min_w(0)
                 .gap(2)
                 .child(ui::div()
                            .flex_row()
                            .gap(8)
                            .items_center()
                            .child(ui::text("Person " + std::to_string(i % 17)).font_weight(600))
                            .child(ui::text(std::to_string(9 + i % 8) + ":" + std::to_string(10 + i % 50))
                                       .text_size(11)
                                       .text_color(muted)))
                 .child(ui::text(sentence(i, 6 + i % 23)))
                 .child(ui::div().flex_row().gap(4).child(
                     ui::div()
                         .role(ui::Role::Button)
                         .px(6)
                         .py(1)
                         .rounded(10)
                         .border(1)
                         .border_color(ui::rgb(0xd1d5db))
                         .bg(ui::white())
                         .shadow({ui::rgba(0x0000001a), {0, 1}, 2, 0})
                         .child(ui::text("+" + std::to_string(1 + i % 5)).text_size(11)))));
}

ui::AnyElement screen(const std::vector<std::shared_ptr<ui::Image>>& avatars, int messages) {
  auto sidebar = ui::div()
                     .id("sidebar")
                     .role(ui::Role::Group)
                     .flex_col()
                     .w(260)
                     .h_full()
                     .bg(ui::rgb(0xf3f4f6))
                     .border_r(1)
                     .border_color(ui::rgb(0xe5e7eb))
                     .py(8);
  for (int i = 0; i < 40; ++i) {
    sidebar.child(
        ui::div()
            .id(ui::ElementId("space", i))
            .role(ui::Role::Button)
            .selected(i == 3)
            .flex_row()
            .items_center()
            .gap(8)
            .px(12)
            .h(30)
            .rounded(6)
            .hover([](auto& s) { s.bg(ui::rgba(0x0000000f)); })
            .child(ui::img(avatars[static_cast<std::size_t>(i) % avatars.size()]).size(18).rounded(4))
            .child(ui::text("space " + std::to_string(i)).truncate()));
  }
  auto list = ui::div().id("messages").flex_col().flex_1().min_h(0).overflow_y_scroll();
  for (int i = 0; i < messages; ++i)
    list.child(message(i, avatars));
  return ui::div()
      .size_full()
      .flex_row()
      .bg(ui::white())
      .font_family("DejaVu Sans")
      .text_size(13)
      .text_color(ui::rgb(0x111827))
      .child(std::move(sidebar))
      .child(ui::div()
                 .flex_col()
                 .flex_1()
                 .min_w(0)
                 .child(ui::div()
                            .h(48)
                            .px(16)
                            .flex_row()
                            .items_center()
                            .border_b(1)
                            .border_color(ui::rgb(0xe5e7eb))
                            .shadow({ui::rgba(0x00000014), {0, 2}, 8, 0})
                            .child(ui::text("# general").font_weight(700)))
                 .child(std::move(list))
                 .child(ui::div()
                            .m(12)
                            .h(64)
                            .rounded(10)
                            .border(1)
                            .border_color(ui::rgb(0xd1d5db))
                            .shadow({ui::rgba(0x0000001f), {0, 4}, 12, -2})
                            .shadow({ui::rgba(0x3b82f640), {0, 0}, 0, 1})));
}

struct Stats {
  double mean, min, p50, p95;
};
Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v)
    sum += x;
  return {sum / static_cast<double>(v.size()), v.front(), v[v.size() / 2], v[v.size() * 95 / 100]};
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void report(const char* what,
            const std::vector<double>& frame,
            const std::vector<double>& raster,
            std::size_t elements) {
  const Stats f = stats(frame), r = stats(raster);
  std::printf(
      "%-34s %6zu elements  frame %6.2f ms (min %.2f, p50 %.2f, p95 %.2f)   raster %6.2f ms (p50 %.2f)\n",
      what, elements, f.mean, f.min, f.p50, f.p95, r.mean, r.p50);
}

// Draws `frames` frames (after 10 to warm up), each after `step(i)`, and reports them.
template <class Step>
void run_frames(ui::Window& w, QImage& target, int frames, const char* what, Step step) {
  std::vector<double> frame, raster;
  for (int i = 0; i < frames + 10; ++i) {
    step(i);
    const auto t0 = Clock::now();
    w.draw(true);
    const auto t1 = Clock::now();
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    ui::detail::paint_display_list(p, w.display_list());
    p.end();
    const auto t2 = Clock::now();
    if (i >= 10)
      frame.push_back(ms(t1 - t0)), raster.push_back(ms(t2 - t1));
  }
  report(what, frame, raster, w.layout_engine().node_count());
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;
  const std::string only = argc > 2 ? argv[2] : "";
  if (qgetenv("QT_QPA_PLATFORM").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication qapp(qt_argc, argv);
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  std::vector<std::shared_ptr<ui::Image>> avatars;
  for (int i = 0; i < 12; ++i)
    avatars.push_back(avatar(i));

  ui::WindowOptions options;
  options.headless = true;
  options.size = {1340, 880};
  QImage target(1340, 880, QImage::Format_ARGB32_Premultiplied);

  // A screen of about 2,000 elements, drawn again and again with the pointer moving over it.
  if (only.empty() || only == "screen") {
    const int messages = 180;
    auto* w = app.window(
        ui::open_window(app, options, [&](ui::Window&, ui::App&) { return screen(avatars, messages); }));
    w->set_profiling(true);
    run_frames(*w, target, frames, "2,000-element screen", [&](int i) {
      w->dispatch_mouse_move(
          ui::MouseMoveEvent{{static_cast<float>(300 + i % 700), static_cast<float>(100 + (i * 7) % 700)}});
    });
    const auto& s = w->frame_samples();
    std::vector<double> l, pp, pt;
    for (std::size_t i = 10; i < s.size(); ++i)
      l.push_back(ms(s[i].layout)), pp.push_back(ms(s[i].prepaint)), pt.push_back(ms(s[i].paint));
    std::vector<double> sum;
    for (std::size_t i = 0; i < l.size(); ++i)
      sum.push_back(l[i] + pp[i] + pt[i]);
    const Stats lpp = stats(sum);
    std::printf(
        "%-34s layout %.2f ms, prepaint %.2f ms, paint %.2f ms (means); together %.2f ms (min %.2f, p50 "
        "%.2f)\n",
        "  of which", stats(l).mean, stats(pp).mean, stats(pt).mean, lpp.mean, lpp.min, lpp.p50);
  }

  // Frames to pixels at scale 1 and 2.
  if (only.empty() || only == "pixels") {
    for (const float scale : {1.f, 2.f}) {
      ui::WindowOptions o = options;
      o.scale_factor = scale;
      auto* w =
          app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) { return screen(avatars, 180); }));
      QImage pixels(static_cast<int>(1340 * scale), static_cast<int>(880 * scale),
                    QImage::Format_ARGB32_Premultiplied);
      auto to_pixels = [&] {
        ui::detail::raster(pixels, w->display_list(), scale, w->damage(), 0xffffffffu);
      };
      std::vector<double> whole, whole_raster, hover, hover_raster, old_raster, damaged;
      for (int i = 0; i < frames + 10; ++i) {
        // The whole frame: nothing taken from the pixels before.
        w->invalidate_pixels();
        const auto t0 = Clock::now();
        w->draw(true);
        const auto t1 = Clock::now();
        to_pixels();
        const auto t2 = Clock::now();
        // The pointer moves from one sidebar row to the next: two rows change their hover.
        w->dispatch_mouse_move(ui::MouseMoveEvent{{100, static_cast<float>(20 + (i % 2) * 30)}});
        const auto t3 = Clock::now();
        w->draw();
        const auto t4 = Clock::now();
        to_pixels();
        const auto t5 = Clock::now();
        double area = 0;
        for (const auto& b : w->damage())
          area += b.size.width * b.size.height;
        // What a frame cost before: the whole window rastered on one thread.
        {
          QPainter p(&pixels);
          p.setRenderHint(QPainter::Antialiasing);
          p.scale(scale, scale);
          ui::detail::paint_display_list(p, w->display_list());
        }
        const auto t6 = Clock::now();
        if (i < 10)
          continue;
        whole.push_back(ms(t2 - t0)), whole_raster.push_back(ms(t2 - t1));
        hover.push_back(ms(t5 - t3)), hover_raster.push_back(ms(t5 - t4));
        old_raster.push_back(ms(t6 - t5)), damaged.push_back(area / (1340.0 * 880.0) * 100);
      }
      const double old = stats(old_raster).p50;
      const Stats a = stats(whole), b = stats(hover);
      std::printf(
          "whole frame to pixels, scale %.0f      %6.2f ms (p50 %.2f, p95 %.2f; raster %.2f)   old whole "
          "repaint %.2f ms raster alone, ratio %.2f\n",
          scale, a.mean, a.p50, a.p95, stats(whole_raster).p50, old,
          a.p50 / (stats(whole).p50 - stats(whole_raster).p50 + old));
      std::printf(
          "hover-change frame to pixels, scale %.0f %6.2f ms (p50 %.2f, p95 %.2f; raster %.2f, %.1f%% of the "
          "window)   ratio %.3f\n",
          scale, b.mean, b.p50, b.p95, stats(hover_raster).p50, stats(damaged).p50,
          b.p50 / (b.p50 - stats(hover_raster).p50 + old));
    }
  }

  // Single-thread raster CPU time of the screen's display list by kind of
  // command (clips and layers always kept), at scale 1 and 2 (for profiling).
  if (only == "raster") {
    auto* w = app.window(
        ui::open_window(app, options, [&](ui::Window&, ui::App&) { return screen(avatars, 180); }));
    w->draw(true);
    const auto& all = w->display_list();
    const char* kinds[] = {"quads", "shadows", "texts", "images", "mono images", "paths"};
    for (const float scale : {1.f, 2.f}) {
      QImage pixels(static_cast<int>(1340 * scale), static_cast<int>(880 * scale),
                    QImage::Format_ARGB32_Premultiplied);
      for (int kind = -1; kind < 6; ++kind) {
        ui::DisplayList l;
        int n = 0;
        for (const auto& c : all.cmds) {
          const int k = static_cast<int>(c.index());
          if (kind < 0 || k == kind || k >= 6) {
            l.cmds.push_back(c);
            n += k < 6;
          }
        }
        if (n == 0)
          continue;
        std::vector<double> t;
        for (int i = 0; i < frames; ++i) {
          timespec a, b;
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
          QPainter p(&pixels);
          p.setRenderHint(QPainter::Antialiasing);
          p.scale(scale, scale);
          ui::detail::paint_display_list(p, l);
          p.end();
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
          t.push_back(static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 +
                      static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6);
        }
        std::printf("raster at scale %.0f, %-12s %4d commands  %.2f ms CPU (p50)\n", scale,
                    kind < 0 ? "all" : kinds[kind], n, stats(t).p50);
      }
    }
  }

  // Hover-change frames alone (for profiling).
  if (only == "hover") {
    auto* w = app.window(
        ui::open_window(app, options, [&](ui::Window&, ui::App&) { return screen(avatars, 180); }));
    std::vector<double> hover;
    for (int i = 0; i < frames + 10; ++i) {
      w->dispatch_mouse_move(ui::MouseMoveEvent{{100, static_cast<float>(20 + (i % 2) * 30)}});
      const auto t0 = Clock::now();
      w->draw();
      ui::detail::raster(target, w->display_list(), 1, w->damage(), 0xffffffffu);
      if (i >= 10)
        hover.push_back(ms(Clock::now() - t0));
    }
    const Stats h = stats(hover);
    std::printf("hover-change frame to pixels, scale 1 %6.2f ms (p50 %.2f, p95 %.2f)\n", h.mean, h.p50,
                h.p95);
  }

  // The same screen while the window is resized a pixel a frame: nothing can be
  // taken over whole from the frame before.
  if (only.empty() || only == "resize") {
    const int messages = 180;
    auto* w = app.window(
        ui::open_window(app, options, [&](ui::Window&, ui::App&) { return screen(avatars, messages); }));
    run_frames(*w, target, frames, "2,000-element screen, resizing", [&](int i) {
      w->set_viewport({static_cast<float>(1340 - i % 200), 880}, 1);
    });
  }

  // Scrolling a list of 10,000 rows of varying heights, 40 px per frame.
  if (only.empty() || only == "list") {
    ui::ListState state(10000, ui::ListAlignment::Top, 200);
    auto* w = app.window(ui::open_window(app, options, [&](ui::Window&, ui::App&) {
      return ui::div()
          .size_full()
          .flex_col()
          .bg(ui::white())
          .font_family("DejaVu Sans")
          .text_size(13)
          .child(ui::list(state, [&](std::size_t i, ui::Window&,
                                     ui::App&) { return message(static_cast<int>(i), avatars); })
                     .flex_1()
                     .min_h(0));
    }));
    w->draw(true);
    run_frames(*w, target, frames, "scrolling 10,000 varied rows", [&](int) {
      w->dispatch_scroll_wheel(ui::ScrollWheelEvent{{600, 400}, {0, -40}, true, {}});
    });
    std::printf("%-34s scrolled to %.0f px of %.0f measured\n", "", state.scroll_offset(),
                state.total_height());
  }
  return 0;
}
