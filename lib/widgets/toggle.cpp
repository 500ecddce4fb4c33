#include "lib/widgets/toggle.h"

#include "lib/widgets/focus.h"

namespace widgets::detail {

ui::Div toggle_row(ToggleRow row,
                   ui::Window& window,
                   const Theme& t,
                   const std::function<ui::AnyElement(bool ring, const std::string& group)>& mark) {
  const ui::FocusHandle focus = focus_handle_for(window, row.id, !row.disabled);
  const bool ring = !row.disabled && shows_focus_ring(window, focus);
  const std::string group = "toggle:" + std::to_string(window.global_id_of(row.id));
  auto root = ui::div()
                  .id(row.id)
                  .flex_row()
                  .items_center()
                  .gap(8)
                  .flex_none()
                  .text_size(t.font_size)
                  .font_family(t.font_family)
                  .text_color(t.color(ThemeColor::Foreground))
                  .role(row.role)
                  .toggled(row.on)
                  .disabled(row.disabled)
                  .track_focus(focus)
                  .child(mark(ring, row.disabled ? std::string() : group));
  if (!row.label.empty())
    root.child(ui::text(row.label));
  if (row.disabled) {
    root.opacity(0.5f);
  } else if (row.changed) {
    auto changed = row.changed;
    const bool next = !row.on;
    root.group(group)
        .cursor_pointer()
        .on_click([changed, next](const ui::ClickEvent&, ui::Window& w, ui::App& a) { changed(next, w, a); })
        .on_key_down([changed, next](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
          if (e.keystroke.modifiers.any() || e.keystroke.key != "space")
            return;
          changed(next, w, a);
          w.stop_propagation();
        });
  }
  return root;
}

}  // namespace widgets::detail
