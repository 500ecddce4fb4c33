#include "core/kit/ui/chart_labels.h"

#include "core/kit/ui/labels.h"
#include "core/kit/ui/looks.h"

namespace core_ui::chart {
namespace {

constexpr float kSurface = 170;  // px: the drawing surface's height

ui::Rgba secondary_text() {
  const auto& s = looks::look_state();
  if (s.on_ground.load()) {
    if (s.high_contrast.load())
      return looks::to_rgba(0xD8D8D8);
    return looks::to_rgba(looks::look_snapshot().ground.muted);
  }
  return looks::to_rgba(looks::token_colour(looks::Token::TextMuted));
}

ui::Length zoomed_px(float px) {
  return ui::px(looks::zoomed(px));
}

}  // namespace

float x_fraction(std::size_t i, std::size_t n, bool bars) {
  if (bars)
    return (static_cast<float>(i) + 0.5f) / static_cast<float>(n == 0 ? 1 : n);
  if (n < 2)
    return 0.5f;
  return static_cast<float>(i) / static_cast<float>(n - 1);
}

ui::Div chart_x_labels(ui::Div plot_area, const std::vector<std::string>& xs, std::size_t step, bool bars) {
  step = std::max<std::size_t>(step, 1);
  for (std::size_t i = 0; i < xs.size(); i += step) {
    plot_area.child(ui::div()
                        .absolute()
                        .top(zoomed_px(174))
                        .left(ui::relative(x_fraction(i, xs.size(), bars)))
                        .ml(zoomed_px(-40))
                        .w(zoomed_px(80))
                        .flex()
                        .justify_center()
                        .text_size(zoomed_px(12))
                        .font_family("JetBrains Mono")
                        .text_color(secondary_text())
                        .child(text::Label::words(xs[i])));
  }
  return plot_area;
}

ui::Div chart_series_labels(ui::Div plot_area,
                            const std::vector<std::vector<std::optional<double>>>& ys,
                            const std::vector<std::string>& names,
                            std::size_t n,
                            bool bars,
                            double lo,
                            double hi) {
  if (bars || names.size() > 4)
    return plot_area;
  for (std::size_t k = 0; k < ys.size(); ++k) {
    const auto& series = ys[k];
    std::optional<std::size_t> last;
    for (std::size_t e = series.size(); e-- > 0;) {
      if (series[e]) {
        last = e;
        break;
      }
    }
    // A series past the last name is left without a label.
    if (!last || k >= names.size())
      continue;
    const auto t = static_cast<float>((*series[*last] - lo) / (hi - lo));
    plot_area.child(ui::div()
                        .absolute()
                        .left(ui::relative(x_fraction(*last, n, false)))
                        .ml(zoomed_px(8))
                        .top(zoomed_px((1 - t) * kSurface - 8))
                        .text_size(zoomed_px(12))
                        .text_color(secondary_text())
                        .whitespace_nowrap()
                        .child(text::Label::words(names[k])));
  }
  return plot_area;
}

}  // namespace core_ui::chart
