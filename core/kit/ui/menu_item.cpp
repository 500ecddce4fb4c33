#include "core/kit/ui/menu_item.h"

#include "lib/widgets/theme.h"

namespace core_ui::popup::item {

ui::Div MenuItemElement::render(ui::Window&, ui::App& app) && {
  const widgets::Theme& theme = widgets::theme(app);
  using TC = widgets::ThemeColor;
  auto row = ui::div()
                 .id(id)
                 .role(ui::Role::MenuItem)
                 .flex_row()
                 .gap_x(ui::rems(0.25f))
                 .py(ui::rems(0.25f))
                 .px(ui::rems(0.5f))
                 .text_size(ui::rems(1))
                 .text_color(theme.color(TC::PopoverForeground))
                 .relative_pos()
                 .items_center()
                 .justify_between()
                 .refine(refinement);
  if (accessible_name)
    row.accessible_name(*accessible_name);
  if (on_hover)
    row.on_hover(std::move(on_hover));
  if (disabled) {
    row.disabled().text_color(theme.color(TC::MutedForeground));
  } else {
    const ui::Rgba bg = theme.color(TC::AccentBackground);
    const ui::Rgba fg = theme.color(TC::AccentForeground);
    row.hover([&](ui::Refinement& r) { r.bg(bg).text_color(fg); });
    if (selected)
      row.selected().bg(bg).text_color(fg);
    if (on_click) {
      row.on_mouse_down(ui::MouseButton::Left,
                        [](const ui::MouseDownEvent&, ui::Window& w, ui::App&) { w.stop_propagation(); })
          .on_click(std::move(on_click));
    }
  }
  for (auto& c : children)
    row.child(std::move(c));
  return row;
}

}  // namespace core_ui::popup::item
