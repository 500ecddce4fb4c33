#include "core/kit/ui/context_menu.h"

#include "core/i18n/i18n.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/settings_file.h"
#include "core/kit/ui/text_menus.h"
#include "lib/ui/system.h"
#include "lib/widgets/icon.h"

namespace core_ui::popup::context {
namespace {

using menu::PopupMenu;

// The menu over the whole window while the trigger's press point lies inside it.
class ContextMenuLayer : public ui::Element {
 public:
  ContextMenuLayer(std::shared_ptr<bool> shown,
                   ui::Entity<PopupMenu> menu,
                   ui::Point position,
                   ui::Corner anchor)
      : shown_(std::move(shown)), menu_(std::move(menu)), position_(position), anchor_(anchor) {}

  ui::LayoutId request_layout(ui::Window& window, ui::App&) override {
    return window.layout_engine().request_layout({}, {});
  }

  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override {
    overlay_ = ui::AnyElement();
    if (!*shown_)
      return;
    const ui::Size viewport = window.viewport_size();
    auto backdrop =
        ui::div()
            .w(viewport.width)
            .h(viewport.height)
            .on_scroll_wheel(
                [](const ui::ScrollWheelEvent&, ui::Window& w, ui::App&) { w.stop_propagation(); })
            .child(ui::anchored().position(position_).anchor(anchor_).snap_to_window_with_margin(8).child(
                ui::view(menu_)));
    overlay_ = ui::deferred(ui::anchored().position({0, 0}).child(std::move(backdrop))).priority(100);
    overlay_.layout_as_root(viewport, window, app);
    overlay_.prepaint(bounds.origin, window, app);
  }

  void paint(const ui::Bounds&, ui::Window& window, ui::App& app) override {
    if (!overlay_.empty())
      overlay_.paint(window, app);
  }

 private:
  std::shared_ptr<bool> shown_;
  ui::Entity<PopupMenu> menu_;
  ui::Point position_;
  ui::Corner anchor_;
  ui::AnyElement overlay_;
};

void context_menu_dismissed(const std::weak_ptr<ContextMenuCell>& weak,
                            const std::shared_ptr<const ToggleFn>& toggle,
                            ui::WindowHandle handle,
                            ui::App& app) {
  auto cell = weak.lock();
  if (!cell)
    return;
  cell->open = false;
  ui::Window* window = app.window(handle);
  if (!window)
    return;
  window->refresh();
  if (toggle && *toggle)
    (*toggle)(false, *window, app);
}

void build_menu(ui::Window& window,
                ui::App& app,
                const std::shared_ptr<const MenuBuilder>& builder,
                const std::shared_ptr<ContextMenuCell>& cell,
                const std::shared_ptr<const ToggleFn>& toggle,
                std::optional<ui::FocusHandle> restore) {
  static const MenuBuilder kNone;
  auto menu = menu::build_popup_menu(builder ? *builder : kNone, window, app);
  const std::optional<ui::FocusHandle> own = cell->focus;
  menu.update(app, [&](PopupMenu& m, ui::Context<PopupMenu>&) {
    m.set_shortcut_focus(own, app);
    m.set_restore_focus(restore, app);
    m.set_dismiss_focus_fallback(own, app);
  });
  const auto before = window.focused();
  menu.read(app).focus_handle.focus(window);
  if (window.focused() != before)
    window.refresh();
  const std::weak_ptr<ContextMenuCell> weak = cell;
  const ui::WindowHandle handle = window.handle();
  auto subscription = app.subscribe<menu::Dismissed>(
      menu, [weak, toggle, handle](ui::Entity<PopupMenu>, const menu::Dismissed&, ui::App& a) {
        context_menu_dismissed(weak, toggle, handle, a);
      });
  cell->menu = std::move(menu);
  cell->subscription = std::move(subscription);
  if (!window.is_drawing())
    window.refresh();
}

}  // namespace

ContextMenu&& ContextMenu::on_toggle(ToggleFn f) && {
  on_toggle_ = std::make_shared<const ToggleFn>(std::move(f));
  return std::move(*this);
}

void ContextMenu::open_at_pointer(const std::shared_ptr<ContextMenuCell>& cell,
                                  std::shared_ptr<const MenuBuilder> builder,
                                  std::shared_ptr<const ToggleFn> toggle,
                                  ui::Point at,
                                  ui::Window& window,
                                  ui::App& app) {
  std::optional<ui::FocusHandle> restore;
  if (auto focused = window.focused_handle()) {
    if (cell->menu && cell->menu->read(app).focus_handle == *focused)
      restore = cell->menu->read(app).dismiss_focus;
    else
      restore = focused;
  }
  cell->menu.reset();
  cell->subscription.reset();
  cell->position = at;
  cell->open = true;
  if (toggle && *toggle)
    (*toggle)(true, window, app);
  app.defer_in(window.handle(),
               [builder = std::move(builder), cell, toggle = std::move(toggle), restore](
                   ui::Window& w, ui::App& a) { build_menu(w, a, builder, cell, toggle, restore); });
}

ui::LayoutId ContextMenu::request_layout(ui::Window& window, ui::App& app) {
  window.push_id(id_);
  auto& state =
      window.element_state<ContextMenuState>(window.global_id(), [] { return ContextMenuState::make(); });
  cell_ = state.cell;
  if (!cell_->focus)
    cell_->focus.emplace();
  const auto menu = cell_->menu;
  const ui::Point position = cell_->position;
  const bool open = cell_->open;
  shown_ = std::make_shared<bool>(false);
  ui::AnyElement layer;
  if (open && menu && menu->read(app).row_count() > 0)
    layer = ContextMenuLayer(shown_, *menu, position, anchor_);
  child_ = take_(std::move(layer));
  const ui::LayoutId id = child_.request_layout(window, app);
  window.pop_id();
  return id;
}

void ContextMenu::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  window.push_id(id_);
  const ui::Point p = cell_->position;
  *shown_ = bounds.contains(p);
  child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  hitbox_ = window.insert_hitbox(bounds);
  window.pop_id();
}

void ContextMenu::paint(const ui::Bounds&, ui::Window& window, ui::App& app) {
  window.push_id(id_);
  const std::shared_ptr<ContextMenuCell> cell = cell_;
  const ui::Hitbox hitbox = hitbox_;
  window.on_mouse_event<ui::MouseDownEvent>(
      [cell, hitbox, builder = menu_builder_, toggle = on_toggle_](
          const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        if (phase != ui::DispatchPhase::Bubble || e.button != ui::MouseButton::Right || !hitbox.is_hovered(w))
          return;
        w.stop_propagation();
        ContextMenu::open_at_pointer(cell, builder, toggle, e.position, w, a);
      });
  window.on_mouse_event<ui::LongPressEvent>(
      [cell, hitbox, builder = menu_builder_, toggle = on_toggle_](
          const ui::LongPressEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        if (phase != ui::DispatchPhase::Bubble || e.phase != ui::LongPressEvent::Phase::Start ||
            w.default_prevented() || !hitbox.is_hovered(w))
          return;
        if (a.has_global<TextSelectionClaim>()) {
          const auto& claim = a.global<TextSelectionClaim>();
          if (claim.claims && claim.claims(w, e.position))
            return;
        }
        w.prevent_default();
        ContextMenu::open_at_pointer(cell, builder, toggle, e.position, w, a);
      });
  window.begin_dispatch_node();
  if (cell_->focus)
    window.set_focus(*cell_->focus);
  child_.paint(window, app);
  window.end_dispatch_node();
  window.pop_id();
  (void)app;
}

}  // namespace core_ui::popup::context

namespace core_ui::text {

ui::AnyElement keyed_text_tr(std::string_view text) {
  const std::string shown(core_i18n::translate(text).value_or(text));
  return ui::div().id("named-" + shown).child(ui::text(shown));
}

popup::menu::PopupMenu link_menu_builder(popup::menu::PopupMenu menu,
                                         ui::Window& window,
                                         ui::Context<popup::menu::PopupMenu>& cx) {
  const std::string copy(widgets::icon_path(widgets::IconName::Copy));
  const std::string open(widgets::icon_path(widgets::IconName::ExternalLink));
  return selectable_link_menu(std::move(menu), window, cx.app(), {copy, open, copy});
}

void open_link_handler(std::string_view link, ui::Window&, ui::App&) {
  if (!looks::is_openable_link(link))
    return;
  (void)ui::open_url(settings::trim(link));  // the desktop reports its own failures
}

}  // namespace core_ui::text
