#include "lib/widgets/tooltip.h"

#include <memory>

#include "lib/widgets/theme.h"

namespace widgets {
namespace {
// Long texts wrap rather than run across the window.
constexpr float kMaxWidth = 320;
}  // namespace

ui::AnyElement Tooltip::render(ui::Window&, ui::App& app) {
  const Theme& t = theme(app);
  auto body = ui::div()
                  .max_w(kMaxWidth)
                  .px(8)
                  .py(4)
                  .rounded(t.radius)
                  .border(1)
                  .border_color(t.color(ThemeColor::Border))
                  .bg(t.color(ThemeColor::PopoverBackground))
                  .text_color(t.color(ThemeColor::PopoverForeground))
                  .text_size(t.font_size - 2)
                  .font_family(t.font_family)
                  .child(ui::text(text_));
  body.shadow({ui::Rgba{0, 0, 0, 0.16f}, {0, 2}, 6, 0});
  return body;
}

ui::Window::TooltipBuilder tooltip_builder(std::string text) {
  // Shared: the builder is copied with the element each frame it is offered.
  auto shared = std::make_shared<const std::string>(std::move(text));
  return [shared](ui::Window&, ui::App&) { return ui::AnyElement(tooltip(*shared)); };
}

}  // namespace widgets
