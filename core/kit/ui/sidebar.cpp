#include "core/kit/ui/sidebar.h"

#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/focus.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/placement.h"
#include "core/kit/ui/washes.h"

namespace core_ui::sidebar {
namespace {

struct FoldMemory {
  placement::WindowPlacement record;
  std::optional<std::pair<std::string, std::string>> owner;  // application, window
};

FoldMemory& fold_memory() {
  thread_local FoldMemory memory;
  return memory;
}

ui::Rgba opaque(looks::Colour c) {
  return looks::to_rgba(c);
}

// Folds or unfolds: remembered, told to the caller, drawn again.
void toggle(const std::string& key,
            bool now_folded,
            const std::shared_ptr<const std::function<void(bool, ui::Window&, ui::App&)>>& on_toggle,
            ui::Window& window,
            ui::App& app) {
  const bool folded = !now_folded;
  store_fold_state(key, folded);
  if (on_toggle && *on_toggle)
    (*on_toggle)(folded, window, app);
  if (!window.is_drawing())
    window.refresh();
}

}  // namespace

void remember_fold(std::string_view section, bool folded) {
  fold_memory().record.put_digit(placement::fold_key(section), folded ? 1 : 0);
}

bool remembered_fold(std::string_view section) {
  const auto& extras = fold_memory().record.extras;
  auto it = extras.find(placement::fold_key(section));
  return it != extras.end() && it->second == "1";
}

void store_fold_state(std::string_view section, bool folded) {
  remember_fold(section, folded);
  const FoldMemory& m = fold_memory();
  if (m.owner)
    placement::save_window_placement(m.owner->first, m.owner->second, "sidebar", m.record);
}

void load_sidebar_placement(std::string app, std::string window) {
  FoldMemory& m = fold_memory();
  m.record = placement::read_window_placement(app, window, "sidebar");
  m.owner.emplace(std::move(app), std::move(window));
}

ui::AnyElement Sidebar::render(ui::Window& window, ui::App& app) {
  const looks::ChromeColours& c = colours ? colours->chrome : chrome;
  auto [first, end] = roving::Stops::stop(id, window, app);
  const float target = looks::zoomed(folded ? kFoldedWidth : width);
  const float current =
      motion::animated_value(window, ui::ElementId::child(ui::ElementId(id), "width"), target, motion::kFold);
  const auto& look = looks::look_state();
  const bool backdrop_shows =
      see_through && !look.high_contrast && look.system_transparency && look.transparency > 0;
  const bool line = !colours && !backdrop_shows;

  auto outer =
      ui::div().role(ui::Role::Group).flex_col().flex_none().h_full().w(current).text_color(opaque(c.text));
  if (current != target)
    outer.overflow_hidden();
  if (!see_through)
    outer.bg(opaque(c.panel));
  if (line)
    outer.border_r(1).border_color(opaque(c.line));
  if (!header.empty())
    outer.child(ui::div().flex_none().child(std::move(header)));
  auto list = ui::div()
                  .id(id + "-list")
                  .track_focus(first)
                  .relative_pos()
                  .flex_col()
                  .flex_1()
                  .min_h(0)
                  .overflow_y_scroll()
                  .p(looks::zoomed(8))
                  .gap(looks::zoomed(2))
                  .on_key_down(roving::roving_keys_column(first, end));
  if (colours)
    list.px(looks::zoomed(10));
  for (auto& child : children)
    list.child(std::move(child));
  list.child(roving::Stops::end_marker(id, end));
  outer.child(std::move(list));
  if (!footer.empty())
    outer.child(ui::div().flex_none().child(std::move(footer)));
  return outer;
}

ui::AnyElement Section::render(ui::Window&, ui::App&) {
  auto z = [](float px) { return looks::zoomed(px); };
  auto box = ui::div().id("section-" + key).flex_col().flex_none().gap(z(2));
  if (separator) {
    box.child(ui::div().h(1).mx(z(8)).my(z(6)).bg(opaque(line_colour)));
    for (auto& r : rows)
      box.child(std::move(r));
    return box;
  }
  const bool shown_folded = folded.value_or(remembered_fold(key));
  const looks::Washes washes = looks::washes_of(row_colour);
  const ui::Rgba hover = washes.hover, press = washes.press;
  const looks::Colour text = large_header ? large_title_colour : title_colour;
  auto head_row =
      ui::div()
          .id("fold-" + key)
          .role(ui::Role::Button)
          .accessible_name(title)
          .flex_row()
          .flex_1()
          .min_w(0)
          .rounded(z(7))
          .pl(z(8))
          .pr(z(8))
          .pt(z(large_header ? 14 : 10))
          .pb(z(large_header ? 4 : 3))
          .gap(z(4))
          .items_center()
          .text_size(z(12))
          .text_color(opaque(text))
          .cursor_pointer()
          .hover([&](ui::Refinement& r) { r.bg(hover); })
          .active([&](ui::Refinement& r) { r.bg(press); })
          .on_click(
              [key = key, shown_folded, on = on_toggle](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                toggle(key, shown_folded, on, w, a);
              })
          .child(ui::svg()
                     .path(shown_folded ? "icons/chevron-right.svg" : "icons/chevron-down.svg")
                     .size(z(12))
                     .flex_none())
          .child(
              ui::div().when(!large_header, [](ui::Div& d) { d.font_weight(600); }).child(ui::text(title)));
  if (count) {
    auto number = ui::div().child(ui::text(std::to_string(*count)));
    if (large_header)
      number.pl(z(4));
    else
      number.font_weight(400);
    head_row.child(std::move(number));
  }
  auto head = ui::div()
                  .id("head-" + key)
                  .flex_row()
                  .items_center()
                  .on_key_down([key = key, shown_folded, on = on_toggle](const ui::KeyDownEvent& e,
                                                                         ui::Window& w, ui::App& a) {
                    const std::string& k = e.keystroke.key;
                    if (e.keystroke.modifiers.any() || (k != "left" && k != "right"))
                      return;
                    w.stop_propagation();
                    if ((k == "left") != shown_folded)
                      toggle(key, shown_folded, on, w, a);
                  })
                  .child(std::move(head_row));
  if (!trailing.empty())
    head.child(ui::div().flex_none().pr(z(4)).child(std::move(trailing)));
  if (menu) {
    auto entries = menu;
    box.child(popup::context::with_context_menu(
        std::move(head),
        [entries](popup::menu::PopupMenu m, ui::Window&, ui::Context<popup::menu::PopupMenu>&) {
          for (auto& e : (*entries)())
            m.entries.push_back(std::move(e));
          m.min_width = 210;
          return m;
        }));
  } else {
    box.child(std::move(head));
  }
  if (!shown_folded)
    for (auto& r : rows)
      box.child(std::move(r));
  return box;
}

}  // namespace core_ui::sidebar
