#include "lib/widgets/tab_bar.h"

#include "lib/widgets/focus.h"
#include "lib/widgets/theme.h"

namespace widgets {

ui::AnyElement TabBar::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const float h = size_ == ControlSize::Large ? 36.f : 32.f;
  auto bar = ui::div()
                 .id(id_)
                 .flex_row()
                 .items_end()
                 .gap(4)
                 .h(h)
                 .bg(t.color(ThemeColor::TabBarBackground))
                 .border_b(1)
                 .border_color(t.color(ThemeColor::Border))
                 .font_family(t.font_family)
                 .text_size(t.font_size)
                 .role(ui::Role::TabList);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const bool on = i == selected_;
    const ui::ElementId tab_id("tab", static_cast<std::int64_t>(i));
    window.push_id(id_);
    const ui::FocusHandle focus = focus_handle_for(window, tab_id);
    const bool ring = shows_focus_ring(window, focus);
    window.pop_id();
    auto tab =
        ui::div()
            .id(tab_id)
            .flex_row()
            .items_center()
            .h_full()
            .px(12)
            .rounded_tl(t.radius)
            .rounded_tr(t.radius)
            .font_weight(on ? std::max(items_[i].weight, 600) : items_[i].weight)
            .text_color(on ? t.color(ThemeColor::TabActiveForeground) : t.color(ThemeColor::TabForeground))
            .bg(on ? t.color(ThemeColor::TabActiveBackground) : t.color(ThemeColor::TabBackground))
            .border_b(2)
            .border_color(on ? t.color(ThemeColor::PrimaryBackground) : ui::transparent_black())
            .role(ui::Role::Tab)
            .selected(on)
            .track_focus(focus)
            .cursor_pointer()
            .hover([&](ui::Refinement& r) { r.text_color(t.color(ThemeColor::TabActiveForeground)); })
            .child(std::move(items_[i].content));
    if (ring)
      tab.border(2).border_color(t.color(ThemeColor::Ring));
    if (on_click_) {
      auto click = on_click_;
      tab.on_click([click, i](const ui::ClickEvent&, ui::Window& w, ui::App& a) { click(i, w, a); })
          .on_key_down([click, i](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
            if (e.keystroke.modifiers.any() || (e.keystroke.key != "enter" && e.keystroke.key != "space"))
              return;
            click(i, w, a);
            w.stop_propagation();
          });
    }
    bar.child(std::move(tab));
  }
  bar.refine(refine_);
  return bar;
}

}  // namespace widgets
