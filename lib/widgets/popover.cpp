#include "lib/widgets/popover.h"

#include <memory>

#include "lib/widgets/bindings.h"
#include "lib/widgets/focus.h"
#include "lib/widgets/theme.h"

namespace widgets {
namespace {

struct PopoverState {
  bool open = false;
  std::optional<std::uint64_t> return_to;  // the focus before opening
  ui::FocusHandle panel;
  std::shared_ptr<Popover::OpenChangeFn> on_change;
};

std::shared_ptr<PopoverState>& state_of(ui::Window& window, std::uint64_t global) {
  return window.element_state<std::shared_ptr<PopoverState>>(global, [] {
    auto s = std::make_shared<PopoverState>();
    s->panel.tab_stop(false);
    return s;
  });
}

void set_open(const std::shared_ptr<PopoverState>& s, bool open, ui::Window& window, ui::App& app) {
  if (s->on_change && *s->on_change)
    (*s->on_change)(open, window, app);
  if (s->open == open)
    return;
  s->open = open;
  if (open) {
    s->return_to = window.focused();
    remember_focusable(window, s->panel);
    s->panel.focus(window);
  } else {
    return_focus(window, s->return_to);
  }
  window.refresh();
}

}  // namespace

ui::Div floating_panel(const ui::App& app) {
  const Theme& t = theme(app);
  auto panel =
      ui::div()
          .flex_col()
          .p(4)
          .rounded(t.radius_lg)
          .border(1)
          .border_color(t.color(ThemeColor::Border))
          .bg(t.color(ThemeColor::PopoverBackground))
          .text_color(t.color(ThemeColor::PopoverForeground))
          .text_size(t.font_size)
          .font_family(t.font_family)
          .block_mouse()
          // Drawn in a layer of its own, outside the root's dispatch path: Tab is handled here too.
          .on_action<focus::Next>([](const focus::Next&, ui::Window& w, ui::App&) { w.focus_next(); })
          .on_action<focus::Prev>([](const focus::Prev&, ui::Window& w, ui::App&) { w.focus_prev(); });
  panel.shadow({ui::Rgba{0, 0, 0, 0.18f}, {0, 6}, 16, 0});
  return panel;
}

void Popover::dismiss(ui::Window& window, ui::App& app, const ui::ElementId& id) {
  dismiss_global(window, app, window.global_id_of(id));
}

void Popover::dismiss_global(ui::Window& window, ui::App& app, std::uint64_t global) {
  set_open(state_of(window, global), false, window, app);
}

ui::AnyElement Popover::render(ui::Window& window, ui::App& app) {
  auto state = state_of(window, window.global_id_of(id_));
  state->on_change = std::make_shared<OpenChangeFn>(on_open_change_);
  if (controlled_ && *controlled_ != state->open) {
    // The caller decides: follow it without calling back.
    auto quiet = std::exchange(state->on_change, nullptr);
    set_open(state, *controlled_, window, app);
    state->on_change = quiet;
  }
  auto root = ui::div().id(id_).relative_pos().flex_none();
  const std::weak_ptr<PopoverState> weak = state;
  auto toggle = [weak](ui::Window& w, ui::App& a) {
    if (auto s = weak.lock())
      set_open(s, !s->open, w, a);
  };
  root.child(ui::div()
                 .id("trigger")
                 .on_click([toggle](const ui::ClickEvent&, ui::Window& w, ui::App& a) { toggle(w, a); })
                 .on_key_down([toggle](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
                   const auto& k = e.keystroke;
                   if (k.modifiers.any() || (k.key != "enter" && k.key != "space" && k.key != "down"))
                     return;
                   toggle(w, a);
                   w.stop_propagation();
                 })
                 .child(std::move(trigger_)));
  if (state->open && content_) {
    auto panel = floating_panel(app)
                     .id("panel")
                     .key_context("Popover")
                     .track_focus(state->panel)
                     .trap_focus()
                     .on_action<overlay::Cancel>([weak](const overlay::Cancel&, ui::Window& w, ui::App& a) {
                       if (auto s = weak.lock())
                         set_open(s, false, w, a);
                     })
                     .on_mouse_down_out([weak](const ui::MouseDownEvent&, ui::Window& w, ui::App& a) {
                       // A press on the trigger toggles it closed itself.
                       if (auto s = weak.lock(); s && s->open)
                         w.app().defer_in(w.handle(), [s](ui::Window& w2, ui::App& a2) {
                           if (s->open)
                             set_open(s, false, w2, a2);
                         });
                       (void)a;
                     })
                     .child(content_(window, app));
    auto at = ui::div().absolute().top(ui::relative(1)).mt(4);
    if (anchor_ == ui::Corner::TopRight || anchor_ == ui::Corner::BottomRight)
      at.right(0);
    else
      at.left(0);
    if (anchor_ == ui::Corner::BottomLeft || anchor_ == ui::Corner::BottomRight)
      at.top(0).mt(-4);
    root.child(std::move(at).child(
        ui::deferred(ui::anchored().anchor(anchor_).snap_to_window_with_margin(8).child(std::move(panel)))
            .priority(1)));
  }
  return root;
}

}  // namespace widgets
