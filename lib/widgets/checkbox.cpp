#include "lib/widgets/checkbox.h"

#include "lib/widgets/icon.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/toggle.h"

namespace widgets {

ui::AnyElement Checkbox::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const bool on = checked_;
  return detail::toggle_row(
      {id_, label_, checked_, disabled_, on_click_, ui::Role::CheckBox}, window, t,
      [&](bool ring, const std::string& group) {
        auto box =
            ui::div()
                .size(16)
                .flex_none()
                .flex_row()
                .items_center()
                .justify_center()
                .rounded(t.radius / 2)
                .border(1)
                .border_color(on ? t.color(ThemeColor::PrimaryBackground) : t.color(ThemeColor::InputBorder))
                .bg(on ? t.color(ThemeColor::PrimaryBackground) : t.color(ThemeColor::Background))
                .text_color(t.color(ThemeColor::PrimaryForeground));
        if (!group.empty() && !on)
          box.group_hover(group,
                          [&](ui::Refinement& r) { r.border_color(t.color(ThemeColor::MutedForeground)); });
        if (!group.empty() && on)
          box.group_hover(group,
                          [&](ui::Refinement& r) { r.bg(t.color(ThemeColor::PrimaryHoverBackground)); });
        if (ring)
          box.border(2).border_color(t.color(ThemeColor::Ring));
        if (on)
          box.child(icon(IconName::Check, ControlSize::XSmall));
        return ui::AnyElement(std::move(box));
      });
}

}  // namespace widgets
