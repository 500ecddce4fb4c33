#include "core/kit/ui/menu.h"

#include <algorithm>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/motion.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/icon.h"
#include "lib/widgets/kbd.h"
#include "lib/widgets/scrollbar.h"
#include "lib/widgets/theme.h"

namespace core_ui::popup::menu {
namespace {

using TC = widgets::ThemeColor;

constexpr float kDefaultMaxWidth = 500;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

const std::optional<std::string>& icon_of(const PopupMenuEntry& e) {
  static const std::optional<std::string> none;
  return std::visit(Overloaded{[](const Separator&) -> const std::optional<std::string>& { return none; },
                               [](const Label&) -> const std::optional<std::string>& { return none; },
                               [](const auto& x) -> const std::optional<std::string>& { return x.icon; }},
                    e);
}

bool is_checked(const PopupMenuEntry& e) {
  if (auto* i = std::get_if<Item>(&e))
    return i->checked;
  if (auto* i = std::get_if<ElementItem>(&e))
    return i->checked;
  return false;
}

}  // namespace

PopupMenu::PopupMenu(ui::FocusHandle focus) : focus_handle(std::move(focus)) {}

PopupMenu popup_menu(ui::App&) {
  return PopupMenu(ui::FocusHandle());
}

ui::Entity<PopupMenu> build_popup_menu(const MenuBuilder& builder, ui::Window& window, ui::App& app) {
  return app.new_entity<PopupMenu>([&](ui::Context<PopupMenu>& cx) {
    PopupMenu empty = popup_menu(cx.app());
    return builder ? builder(std::move(empty), window, cx) : std::move(empty);
  });
}

// ---- filling

PopupMenu PopupMenu::entry(PopupMenuEntry e) && {
  entries.push_back(std::move(e));
  return std::move(*this);
}

PopupMenu PopupMenu::separator() && {
  if (!entries.empty() && !std::holds_alternative<Separator>(entries.back()))
    entries.push_back(Separator{});
  return std::move(*this);
}

PopupMenu PopupMenu::label(std::string text) && {
  return std::move(*this).entry(Label{std::move(text)});
}

PopupMenu PopupMenu::item(std::string label, ClickHandler on_click, bool disabled) && {
  Item i;
  i.label = std::move(label);
  i.on_click = std::move(on_click);
  i.disabled = disabled;
  return std::move(*this).entry(std::move(i));
}

PopupMenu PopupMenu::action_item(std::string label,
                                 std::shared_ptr<const ui::Action> action,
                                 bool disabled) && {
  Item i;
  i.label = std::move(label);
  i.action = std::move(action);
  i.disabled = disabled;
  return std::move(*this).entry(std::move(i));
}

PopupMenu PopupMenu::submenu(std::string label, ui::Entity<PopupMenu> menu, bool disabled) && {
  return std::move(*this).entry(Submenu{std::nullopt, std::move(label), nullptr, disabled, std::move(menu)});
}

// ---- focus hand-over

void PopupMenu::set_shortcut_focus(std::optional<ui::FocusHandle> handle, ui::App& app) {
  shortcut_focus = handle;
  for (auto& e : entries)
    if (auto* s = std::get_if<Submenu>(&e))
      s->menu.update(app, [&](PopupMenu& m, ui::Context<PopupMenu>&) { m.set_shortcut_focus(handle, app); });
}

void PopupMenu::set_restore_focus(std::optional<ui::FocusHandle> handle, ui::App& app) {
  dismiss_focus = handle;
  for (auto& e : entries)
    if (auto* s = std::get_if<Submenu>(&e))
      s->menu.update(app, [&](PopupMenu& m, ui::Context<PopupMenu>&) { m.set_restore_focus(handle, app); });
}

void PopupMenu::set_dismiss_focus_fallback(std::optional<ui::FocusHandle> handle, ui::App& app) {
  dismiss_focus_fallback = handle;
  for (auto& e : entries)
    if (auto* s = std::get_if<Submenu>(&e))
      s->menu.update(
          app, [&](PopupMenu& m, ui::Context<PopupMenu>&) { m.set_dismiss_focus_fallback(handle, app); });
}

std::optional<ui::FocusHandle> PopupMenu::action_target(const ui::App& app) const {
  if (action_context)
    return action_context;
  for (auto up = parent; up;) {
    auto p = up->upgrade();
    if (!p)
      break;
    const PopupMenu& m = p->read(app);
    if (m.action_context)
      return m.action_context;
    up = m.parent;
  }
  return dismiss_focus ? dismiss_focus : dismiss_focus_fallback;
}

// ---- selection

bool PopupMenu::selectable(std::size_t index) const {
  return std::visit(Overloaded{[](const Separator&) { return false; }, [](const Label&) { return false; },
                               [](const auto& x) { return !x.disabled; }},
                    entries[index]);
}

void PopupMenu::select(std::optional<std::size_t> index, ui::Context<PopupMenu>& cx) {
  if (index == selected_index)
    return;
  selected_index = index;
  open_submenu_index.reset();
  if (index)
    scroll_handle.scroll_to_item(*index);
  cx.notify();
}

void PopupMenu::select_next(ui::Context<PopupMenu>& cx) {
  const std::size_t n = entries.size();
  std::optional<std::size_t> target;
  const std::size_t start = selected_index ? *selected_index + 1 : 0;
  for (std::size_t k = 0; k < n && !target; ++k)
    if (const std::size_t i = (start + k) % n; selectable(i))
      target = i;
  select(target.value_or(0), cx);
}

void PopupMenu::select_prev(ui::Context<PopupMenu>& cx) {
  const std::size_t n = entries.size();
  std::optional<std::size_t> target;
  const std::size_t start = selected_index ? *selected_index + n - 1 : n - 1;
  for (std::size_t k = 0; k < n && !target; ++k)
    if (const std::size_t i = (start + n - k) % n; selectable(i))
      target = i;
  select(target.value_or(0), cx);
}

void PopupMenu::open_submenu(ui::Window& window, ui::Context<PopupMenu>& cx) {
  open_submenu_index.reset();
  if (!selected_index)
    return;
  auto* s = std::get_if<Submenu>(&entries[*selected_index]);
  if (!s)
    return;
  s->menu.update(cx.app(), [&](PopupMenu& sub, ui::Context<PopupMenu>& scx) {
    if (!sub.selected_index)
      sub.select_next(scx);
    sub.focus_handle.focus(window);
    scx.notify();
  });
  cx.notify();
}

bool PopupMenu::leave_submenu(ui::App& app) {
  if (!selected_index || open_submenu_index != selected_index)
    return false;
  auto* s = std::get_if<Submenu>(&entries[*selected_index]);
  if (!s)
    return false;
  s->menu.update(app, [](PopupMenu& sub, ui::Context<PopupMenu>& scx) {
    sub.selected_index.reset();
    scx.notify();
  });
  return true;
}

bool PopupMenu::return_to_parent(ui::Window& window, ui::Context<PopupMenu>& cx) {
  auto p = parent ? parent->upgrade() : std::nullopt;
  if (!p)
    return false;
  selected_index.reset();
  cx.notify();
  p->update(cx.app(), [&](PopupMenu& m, ui::Context<PopupMenu>& pcx) {
    m.open_submenu_index = m.selected_index;
    if (window.is_window_active() && !m.focus_handle.is_focused(window)) {
      m.focus_handle.focus(window);
      window.refresh();
    }
    pcx.notify();
  });
  return true;
}

bool PopupMenu::select_right(ui::Window& window, ui::Context<PopupMenu>& cx) {
  bool acted = false;
  if (!is_flipped()) {
    const bool had_submenu = selected_index && std::holds_alternative<Submenu>(entries[*selected_index]);
    open_submenu(window, cx);
    acted = had_submenu;
  } else {
    acted = leave_submenu(cx.app());
  }
  if (auto p = parent ? parent->upgrade() : std::nullopt; p && p->read(cx.app()).is_flipped())
    acted = return_to_parent(window, cx) || acted;
  return acted;
}

bool PopupMenu::select_left(ui::Window& window, ui::Context<PopupMenu>& cx) {
  bool acted = false;
  if (is_flipped()) {
    const bool had_submenu = selected_index && std::holds_alternative<Submenu>(entries[*selected_index]);
    open_submenu(window, cx);
    acted = had_submenu;
  } else {
    acted = leave_submenu(cx.app());
  }
  if (auto p = parent ? parent->upgrade() : std::nullopt; p && !p->read(cx.app()).is_flipped())
    acted = return_to_parent(window, cx) || acted;
  return acted;
}

// ---- choosing and closing

void PopupMenu::confirm(ui::Window& window, ui::Context<PopupMenu>& cx) {
  if (!selected_index)
    return;
  const PopupMenuEntry& row = entries[*selected_index];
  const ClickHandler* on_click = nullptr;
  const std::shared_ptr<const ui::Action>* action = nullptr;
  if (auto* i = std::get_if<Item>(&row)) {
    on_click = &i->on_click;
    action = &i->action;
  } else if (auto* e = std::get_if<ElementItem>(&row)) {
    on_click = &e->on_click;
    action = &e->action;
  } else {
    return;
  }
  if (*on_click) {
    const ClickHandler handler = *on_click;  // the handler may refill the menu
    handler(ui::ClickEvent{}, window, cx.app());
  } else if (*action) {
    const std::shared_ptr<const ui::Action> chosen = *action;
    if (auto target = action_target(cx.app()))
      target->focus(window);
    window.dispatch_action(*chosen);
  }
  dismiss(window, cx);
}

void PopupMenu::dismiss(ui::Window& window, ui::Context<PopupMenu>& cx) {
  selected_index.reset();
  cx.emit(Dismissed{});
  cx.notify();
  const bool focus_moved_away = window.focused() && !focus_handle.contains_focused(window);
  if (!focus_moved_away && window.is_window_active()) {
    const auto before = window.focused();
    if (dismiss_focus)
      dismiss_focus->focus(window);
    else if (dismiss_focus_fallback)
      dismiss_focus_fallback->focus(window);
    if (window.focused() != before)
      window.refresh();
  }
  if (auto p = parent ? parent->upgrade() : std::nullopt)
    p->update(cx.app(), [&](PopupMenu& m, ui::Context<PopupMenu>& pcx) { m.dismiss(window, pcx); });
}

// ---- pointer on rows

void PopupMenu::item_hovered(std::size_t index,
                             bool submenu,
                             bool hovered,
                             ui::Window& window,
                             ui::Context<PopupMenu>& cx) {
  if (hovered) {
    if (selected_index && *selected_index != index && open_submenu_index != selected_index) {
      if (auto* s = std::get_if<Submenu>(&entries[*selected_index]);
          s && s->menu.read(cx.app()).focus_handle.contains_focused(window))
        focus_handle.focus(window);
    }
    if (selected_index != index)
      open_submenu_index.reset();
    selected_index = index;
  } else if (!submenu && selected_index == index && !window.last_input_was_keyboard()) {
    selected_index.reset();
  }
  cx.notify();
}

void PopupMenu::item_clicked(std::size_t index, ui::Window& window, ui::Context<PopupMenu>& cx) {
  window.stop_propagation();
  window.prevent_default();
  selected_index = index;
  confirm(window, cx);
}

// ---- drawing

std::optional<ui::AnyElement> render_icon(bool has_icon,
                                          bool checked,
                                          const std::optional<std::string>& icon) {
  if (!has_icon)
    return std::nullopt;
  const float size = widgets::icon_px(widgets::ControlSize::XSmall);
  if (icon)
    return ui::AnyElement(ui::svg().path(*icon).size(size).flex_none());
  if (checked)
    return ui::AnyElement(widgets::icon(widgets::IconName::Check, widgets::ControlSize::XSmall).flex_none());
  return ui::AnyElement(ui::div().size(size).flex_none());
}

ui::AnyElement PopupMenu::shortcut_for(const ui::Action& action,
                                       ui::Window& window,
                                       const ui::App& app) const {
  const ui::KeyBinding* found = nullptr;
  const std::optional<ui::FocusHandle> places[] = {action_target(app), shortcut_focus, dismiss_focus,
                                                   focus_handle};
  for (const auto& place : places) {
    if (!place)
      continue;
    if (auto b = window.bindings_for_action(action, *place); !b.empty()) {
      found = b.front();
      break;
    }
  }
  if (!found)
    found = window.keymap().highest_binding_for_action(action);
  if (!found)
    return {};
  return widgets::kbd(*found);
}

item::MenuItemElement PopupMenu::render_item(std::size_t index,
                                             const PopupMenuEntry& row,
                                             bool has_left_icon,
                                             bool check_on_right,
                                             ui::Window& window,
                                             ui::Context<PopupMenu>& cx) {
  const widgets::Theme& theme = widgets::theme(cx.app());
  const bool selected = selected_index == index;
  const bool small = size == MenuSize::Small;
  const float row_height = small ? 20 : 26;
  const float radius = looks::zoomed(small ? 4 : 6);
  const bool checked = is_checked(row);
  const bool right_check = check_on_right && checked;
  const bool left_check = !check_on_right && checked;
  auto right_check_icon = [&]() -> ui::AnyElement {
    if (!right_check)
      return {};
    return widgets::icon(widgets::IconName::Check, widgets::ControlSize::XSmall).flex_none();
  };
  const ui::Rgba muted = theme.color(TC::MutedForeground);

  const bool is_submenu = std::holds_alternative<Submenu>(row);
  item::MenuItemElement el{ui::ElementId(static_cast<std::int64_t>(index))};
  el.selected = selected;
  el.refinement.relative_pos().text_size(ui::rems(0.875f)).py(0).px(8).rounded(radius).items_center();
  const auto weak = cx.weak_entity();
  el.on_hover = [weak, index, is_submenu](bool hovered, ui::Window& w, ui::App& a) {
    (void)weak.update(a, [&](PopupMenu& m, ui::Context<PopupMenu>& mcx) {
      m.item_hovered(index, is_submenu, hovered, w, mcx);
    });
  };
  auto clicked = [weak, index](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
    (void)weak.update(a, [&](PopupMenu& m, ui::Context<PopupMenu>& mcx) { m.item_clicked(index, w, mcx); });
  };

  std::visit(
      Overloaded{
          [&](const Separator&) {
            el.refinement.h(ui::auto_size())
                .p(0)
                .my(ui::rems(0.125f))
                .mx(ui::rems(-0.25f))
                .border_b(2)
                .border_color(theme.color(TC::Border));
            el.disabled = true;
          },
          [&](const Label& l) {
            el.disabled = true;
            el.accessible_name = l.text;
            el.refinement.cursor(ui::CursorStyle::Arrow);
            auto line =
                ui::div().flex_row().cursor(ui::CursorStyle::Arrow).items_center().gap_x(ui::rems(0.25f));
            if (auto icon = render_icon(has_left_icon, false, std::nullopt))
              line.child(std::move(*icon));
            el.child(std::move(line).child(ui::div().flex_1().child(ui::text(l.text))));
          },
          [&](const ElementItem& e) {
            if (!e.disabled)
              el.on_click = clicked;
            el.disabled = e.disabled;
            auto line = ui::div().flex_row().flex_1().min_h(row_height).items_center().gap_x(ui::rems(0.25f));
            if (auto icon = render_icon(has_left_icon, left_check, e.icon))
              line.child(std::move(*icon));
            if (e.build)
              line.child(e.build(window, cx.app()));
            if (right_check)
              line.child(ui::div().ml(ui::rems(0.75f)).child(right_check_icon()));
            el.child(std::move(line));
          },
          [&](const Item& i) {
            const bool show_link = show_link_icons && i.link;
            ui::AnyElement shortcut = i.action ? shortcut_for(*i.action, window, cx.app()) : ui::AnyElement();
            if (!i.disabled)
              el.on_click = clicked;
            el.disabled = i.disabled;
            el.accessible_name = i.label;
            el.refinement.h(row_height).gap_x(ui::rems(0.25f));
            if (auto icon = render_icon(has_left_icon, left_check, i.icon))
              el.child(std::move(*icon));
            auto body = ui::div().flex_row().w_full().gap(ui::rems(0.75f)).items_center().justify_between();
            if (show_link) {
              body.child(
                  ui::div()
                      .flex_row()
                      .w_full()
                      .justify_between()
                      .gap(ui::rems(0.375f))
                      .child(ui::text(i.label))
                      .child(widgets::icon(widgets::IconName::ExternalLink, widgets::ControlSize::XSmall)
                                 .text_color(muted)));
            } else {
              body.child(ui::text(i.label));
            }
            body.child(right_check_icon());
            body.child(std::move(shortcut));
            el.child(std::move(body));
          },
          [&](const Submenu& s) {
            el.refinement.items_start();
            el.disabled = s.disabled;
            el.accessible_name = s.label;
            auto chevron = [&] {
              return widgets::icon(widgets::IconName::ChevronRight, widgets::ControlSize::XSmall)
                  .flex_none()
                  .text_color(muted);
            };
            auto line = ui::div().flex_row().min_h(row_height).w_full().items_center();
            if (!s.label_builder) {
              line.gap_x(ui::rems(0.25f));
              if (auto icon = render_icon(has_left_icon, false, s.icon))
                line.child(std::move(*icon));
              line.child(ui::div()
                             .flex_row()
                             .flex_1()
                             .gap(ui::rems(0.5f))
                             .items_center()
                             .justify_between()
                             .child(ui::text(s.label))
                             .child(chevron()));
            } else {
              line.child(ui::div().flex_1().min_w(0).child(s.label_builder(window, cx.app())))
                  .child(chevron());
            }
            el.child(std::move(line));
            if (selected && open_submenu_index != index) {
              const bool bottom = (overflow_flags & 2) != 0;
              const ui::Corner corner =
                  bottom ? (is_flipped() ? ui::Corner::BottomRight : ui::Corner::BottomLeft)
                         : (is_flipped() ? ui::Corner::TopRight : ui::Corner::TopLeft);
              auto block = ui::div().id("submenu").block_mouse().relative_pos().left(submenu_offset);
              if (bottom)
                block.bottom(0);
              else
                block.top(ui::rems(-0.25f));
              el.child(ui::deferred(ui::anchored().anchor(corner).snap_to_window_with_margin(4).child(
                                        std::move(block).child(ui::view(s.menu))))
                           .priority(static_cast<int>(layer) + 1));
            }
          },
      },
      row);
  return el;
}

ui::AnyElement PopupMenu::render(ui::Window& window, ui::Context<PopupMenu>& cx) {
  ui::App& app = cx.app();
  const widgets::Theme& theme = widgets::theme(app);
  const ui::Size viewport = window.viewport_size();
  const float widest = max_width.value_or(kDefaultMaxWidth);
  overflow_flags = 0;
  if (bounds.origin.x + widest > viewport.width)
    overflow_flags |= 1;
  if (bounds.origin.y + bounds.size.height > viewport.height)
    overflow_flags |= 2;
  submenu_offset = is_flipped() ? -16 : bounds.size.width - 8;

  bool has_left_icon = false;
  for (auto& e : entries) {
    if (auto* s = std::get_if<Submenu>(&e)) {
      s->menu.update(app, [&](PopupMenu& sub, ui::Context<PopupMenu>&) {
        // A submenu kept by the opener across openings belongs to the menu that shows it now.
        if (!sub.parent || !sub.parent->upgrade()) {
          sub.parent = cx.weak_entity();
          sub.layer = layer;
        }
      });
    }
    if (icon_of(e) || (!trailing_checks && is_checked(e)))
      has_left_icon = true;
  }

  const auto weak = cx.weak_entity();
  auto list = ui::div()
                  .id("items")
                  .flex_col()
                  .p(ui::rems(0.25f))
                  .gap_y(ui::rems(0.125f))
                  .min_w(min_width ? ui::px(*min_width) : ui::rems(8))
                  .max_w(widest);
  if (scrollable) {
    list.max_h(max_height.value_or(std::min(viewport.height / 2, 450.f)))
        .overflow_y_scroll()
        .track_scroll(scroll_handle);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + 1 == entries.size() && std::holds_alternative<Separator>(entries[i]))
      break;
    list.child(render_item(i, entries[i], has_left_icon, trailing_checks, window, cx).render(window, app));
  }

  const ui::Rgba ring = theme.color(TC::PrimaryBackground).with_alpha(0.10f);
  auto outer = ui::div()
                   .id("popup-menu")
                   .flex_col()
                   .key_context("PopupMenu")
                   .track_focus(focus_handle)
                   .relative_pos()
                   .bg(theme.color(TC::PopoverBackground))
                   .text_color(theme.color(TC::PopoverForeground))
                   .rounded(theme.radius)
                   .shadows({{ring, {0, 0}, 0, 1},
                             {ui::Rgba{0, 0, 0, 0.10f}, {0, 4}, 3, -1},
                             {ui::Rgba{0, 0, 0, 0.10f}, {0, 2}, 2, -2}})
                   .on_action<widgets::overlay::SelectNext>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::SelectNext&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) {
                         w.stop_propagation();
                         m.select_next(mcx);
                       }))
                   .on_action<widgets::overlay::SelectPrev>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::SelectPrev&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) {
                         w.stop_propagation();
                         m.select_prev(mcx);
                       }))
                   .on_action<widgets::overlay::SelectRight>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::SelectRight&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) {
                         if (!m.select_right(w, mcx) && !m.parent)
                           w.propagate();
                       }))
                   .on_action<widgets::overlay::SelectLeft>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::SelectLeft&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) {
                         if (!m.select_left(w, mcx) && !m.parent)
                           w.propagate();
                       }))
                   .on_action<widgets::overlay::Confirm>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::Confirm&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) { m.confirm(w, mcx); }))
                   .on_action<widgets::overlay::Cancel>(
                       cx.listener([](PopupMenu& m, const widgets::overlay::Cancel&, ui::Window& w,
                                      ui::Context<PopupMenu>& mcx) { m.dismiss(w, mcx); }))
                   .on_mouse_down_out([weak](const ui::MouseDownEvent& e, ui::Window& w, ui::App& a) {
                     (void)weak.update(a, [&](PopupMenu& m, ui::Context<PopupMenu>& mcx) {
                       if (auto p = m.parent ? m.parent->upgrade() : std::nullopt;
                           p && p->read(a).bounds.contains(e.position))
                         return;
                       if (m.selected_index && m.open_submenu_index != m.selected_index) {
                         if (std::holds_alternative<Submenu>(m.entries[*m.selected_index]))
                           return;  // its open submenu answers the press
                       }
                       m.dismiss(w, mcx);
                     });
                   })
                   .child(std::move(list));
  if (scrollable)
    outer.child(widgets::scrollbar("scrollbar", scroll_handle));
  outer.child(ui::canvas(
                  [weak](const ui::Bounds& b, ui::Window&, ui::App& a) {
                    (void)weak.update(a, [&](PopupMenu& m, ui::Context<PopupMenu>&) { m.bounds = b; });
                  },
                  nullptr)
                  .absolute()
                  .size_full());
  return motion::with_animation(std::move(outer), "popup-menu-pops", motion::kPop, 4);
}

}  // namespace core_ui::popup::menu
