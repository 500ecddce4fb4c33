#include "core/kit/ui/presence.h"

#include <cmath>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/settings_file.h"

namespace core_ui::presence {

KitPresence kit_presence_from_text(std::string_view text) {
  const std::string_view t = settings::trim(text);
  if (t == "busy")
    return KitPresence::Busy;
  if (t == "do-not-disturb")
    return KitPresence::DoNotDisturb;
  if (t == "be-right-back")
    return KitPresence::BeRightBack;
  if (t == "away")
    return KitPresence::Away;
  if (t == "offline")
    return KitPresence::Offline;
  return KitPresence::Available;
}

ui::AnyElement kit_presence_dot(KitPresence p, float diameter) {
  using looks::Token;
  const float side = looks::zoomed(diameter);
  auto dot = ui::div().size(side).flex_none().rounded(looks::zoomed(999));
  switch (p) {
    case KitPresence::Available:
      dot.bg(looks::to_rgba(looks::resolve(Token::Available)));
      break;
    case KitPresence::Busy:
      dot.bg(looks::to_rgba(looks::resolve(Token::Busy)));
      break;
    case KitPresence::DoNotDisturb:
      dot.bg(looks::to_rgba(looks::resolve(Token::DoNotDisturb)));
      break;
    case KitPresence::BeRightBack:
    case KitPresence::Away:
      dot.bg(looks::to_rgba(looks::resolve(Token::Away)));
      break;
    case KitPresence::Offline:
      // A ring: the window's fill inside a border of 2 pixels at every zoom.
      dot.bg(looks::to_rgba(looks::resolve(Token::Fill)))
          .border(2)
          .border_color(looks::to_rgba(looks::resolve(Token::Offline)));
      break;
  }
  return dot;
}

}  // namespace core_ui::presence

namespace core_ui::tree {

float row_indent(std::uint64_t depth, float indent_step) {
  return (static_cast<float>(depth) * indent_step + 4) * looks::zoomed(1);
}

float chevron_radius(float chevron_box) {
  return std::min(10.f, std::max(4.f, std::floor(chevron_box * 0.25f)));
}

ui::AnyElement tree_row(TreeRow row) {
  auto out = ui::div()
                 .id(row.key)
                 .flex_row()
                 .items_center()
                 .gap(looks::zoomed(4))
                 .pl(row_indent(row.depth, row.indent_step))
                 .text_color(looks::main_text_hsla());
  if (row.disclosure != Disclosure::Leaf) {
    const bool expanded = row.disclosure == Disclosure::Expanded;
    const float box = looks::zoomed(row.chevron_box);
    auto chevron = ui::div()
                       .id("chev-" + row.key)
                       .size(box)
                       .flex_none()
                       .flex_row()
                       .items_center()
                       .justify_center()
                       .rounded(looks::zoomed(chevron_radius(row.chevron_box)))
                       .child(ui::svg()
                                  .path(expanded ? "icons/chevron-down.svg" : "icons/chevron-right.svg")
                                  .size(looks::zoomed(row.chevron_icon))
                                  .text_color(looks::to_rgba(looks::resolve(looks::Token::TextMuted))));
    if (row.flags & 1) {
      const ui::Rgba hover = row.hover;
      chevron.hover([hover](ui::Refinement& r) { r.bg(hover); });
    }
    if (row.on_toggle) {
      auto toggle = row.on_toggle;
      // The click toggles without reaching the row beneath (which would select it).
      chevron
          .on_mouse_down(ui::MouseButton::Left,
                         [](const ui::MouseDownEvent&, ui::Window& w, ui::App&) { w.stop_propagation(); })
          .on_click([toggle, expanded](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
            w.stop_propagation();
            (*toggle)(!expanded, w, a);
          });
    }
    out.child(std::move(chevron));
  }
  out.child(std::move(row.content));
  return out;
}

}  // namespace core_ui::tree
