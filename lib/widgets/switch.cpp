#include "lib/widgets/switch.h"

#include "lib/widgets/theme.h"
#include "lib/widgets/toggle.h"

namespace widgets {

ui::AnyElement Switch::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const bool on = on_;
  return detail::toggle_row({id_ + "-switch", label_, on_, disabled_, on_change_}, window, t,
                            [&](bool ring, const std::string& group) {
                              auto track = ui::div()
                                               .w(36)
                                               .h(20)
                                               .flex_none()
                                               .flex_row()
                                               .items_center()
                                               .p(2)
                                               .rounded_full()
                                               .bg(on ? t.color(ThemeColor::PrimaryBackground)
                                                      : t.color(ThemeColor::SwitchBackground))
                                               .when(on, [](ui::Div& d) { d.justify_end(); })
                                               .child(ui::div()
                                                          .size(16)
                                                          .rounded_full()
                                                          .bg(t.color(ThemeColor::SwitchThumbBackground))
                                                          .shadow({ui::Rgba{0, 0, 0, 0.2f}, {0, 1}, 2, 0}));
                              if (!group.empty()) {
                                const ui::Rgba hover = on ? t.color(ThemeColor::PrimaryHoverBackground)
                                                          : t.color(ThemeColor::MutedForeground);
                                track.group_hover(group, [hover](ui::Refinement& r) { r.bg(hover); });
                              }
                              if (ring)
                                track.border(2).border_color(t.color(ThemeColor::Ring)).p(0);
                              return ui::AnyElement(std::move(track));
                            });
}

}  // namespace widgets
