#include "lib/widgets/scrollbar.h"

#include "lib/widgets/theme.h"

namespace widgets {
namespace {
constexpr float kWidth = 10;
}  // namespace

ui::AnyElement Scrollbar::render(ui::Window&, ui::App& app) {
  const Theme& t = theme(app);
  auto bar = handle_ ? ui::scrollbar(id_, *handle_) : ui::scrollbar(id_, *list_);
  bar.thumb_colors(t.color(ThemeColor::ScrollbarThumbBackground),
                   t.color(ThemeColor::ScrollbarThumbHoverBackground));
  // The framework's bar fills this track, which takes its place in the row.
  return ui::div()
      .relative_pos()
      .w(kWidth)
      .h_full()
      .flex_none()
      .bg(t.color(ThemeColor::ScrollbarBackground))
      .child(std::move(bar));
}

}  // namespace widgets
