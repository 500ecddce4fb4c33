#include "core/kit/ui/dropdown.h"

#include "lib/base/check.h"
#include "lib/widgets/popover.h"

namespace core_ui::popup::dropdown {

ui::LayoutId TriggerFocus::request_layout(ui::Window& window, ui::App& app) {
  BASE_CHECK(build_) << "TriggerFocus is laid out once";
  window.push_id(id_);
  focus_ = window.element_state<ui::FocusHandle>(window.global_id(), [] { return ui::FocusHandle(); });
  auto build = std::exchange(build_, nullptr);
  child_ = build(focus_, window, app);
  const ui::LayoutId id = child_.request_layout(window, app);
  window.pop_id();
  return id;
}

void TriggerFocus::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  window.push_id(id_);
  child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  window.pop_id();
}

void TriggerFocus::paint(const ui::Bounds&, ui::Window& window, ui::App& app) {
  window.push_id(id_);
  window.begin_dispatch_node();
  window.set_focus(focus_);
  child_.paint(window, app);
  window.end_dispatch_node();
  window.pop_id();
}

DropdownMenuPopover::DropdownMenuPopover(widgets::Button trigger,
                                         ui::Corner anchor,
                                         menu::MenuBuilder builder)
    : id_("dropdown-menu:" + trigger.element_id().debug()),
      builder_(std::make_shared<const menu::MenuBuilder>(std::move(builder))),
      anchor_(anchor) {
  trigger_.emplace(std::move(trigger));
}

DropdownMenuPopover dropdown_menu(widgets::Button trigger, ui::Corner anchor, menu::MenuBuilder builder) {
  return DropdownMenuPopover(std::move(trigger), anchor, std::move(builder));
}

namespace {

// The popover's content: the menu of this opening, built on its first frame.
ui::AnyElement menu_content(const ui::Entity<DropdownMenuState>& state,
                            const std::shared_ptr<const menu::MenuBuilder>& builder,
                            const ui::FocusHandle& trigger_focus,
                            std::uint64_t popover,
                            ui::Window& window,
                            ui::App& app) {
  if (const auto& cached = state.read(app).menu)
    return ui::view(*cached);
  auto built = menu::build_popup_menu(*builder, window, app);
  built.update(app, [&](menu::PopupMenu& m, ui::Context<menu::PopupMenu>&) {
    m.set_shortcut_focus(trigger_focus, app);
  });
  state.update(app, [&](DropdownMenuState& s, ui::Context<DropdownMenuState>&) { s.menu = built; });
  built.read(app).focus_handle.focus(window);
  const ui::WindowHandle handle = window.handle();
  const ui::WeakEntity<DropdownMenuState> weak = state.downgrade();
  app.subscribe<menu::Dismissed>(
         built,
         [weak, handle, popover](ui::Entity<menu::PopupMenu>, const menu::Dismissed&, ui::App& a) {
           if (ui::Window* w = a.window(handle))
             widgets::Popover::dismiss_global(*w, a, popover);
           (void)weak.update(a,
                             [](DropdownMenuState& s, ui::Context<DropdownMenuState>&) { s.menu.reset(); });
         })
      .detach();
  return ui::view(built);
}

}  // namespace

ui::AnyElement DropdownMenuPopover::render(ui::Window&, ui::App&) && {
  ui::ElementId id = id_;
  auto body = [self = std::make_shared<DropdownMenuPopover>(std::move(*this))](
                  ui::FocusHandle focus, ui::Window& window, ui::App&) -> ui::AnyElement {
    auto state = window.use_keyed_state<DropdownMenuState>(self->id_, [] { return DropdownMenuState{}; });
    const ui::ElementId popover_id("popover:" + self->id_.debug());
    const std::uint64_t popover = window.global_id_of(popover_id);
    auto builder = self->builder_;
    return widgets::popover(popover_id)
        .trigger(std::move(*self->trigger_))
        .anchor(self->anchor_)
        .content([state, builder, focus, popover](ui::Window& w, ui::App& a) {
          return menu_content(state, builder, focus, popover, w, a);
        });
  };
  return TriggerFocus(std::move(id), std::move(body));
}

}  // namespace core_ui::popup::dropdown

namespace core_ui::popup::split {

ui::AnyElement Split::render(ui::Window& window, ui::App& app) && {
  ui::Refinement square;
  square.border_l(0).rounded_tl(0).rounded_bl(0);
  auto arrow = widgets::button("popup")
                   .icon(widgets::IconName::ChevronDown)
                   .tooltip(tip)
                   .variant(variant)
                   .refine(std::move(square));
  return ui::div()
      .id(id)
      .flex_row()
      .child(std::move(main))
      .child(dropdown::dropdown_menu(std::move(arrow), anchor, std::move(builder)).render(window, app));
}

}  // namespace core_ui::popup::split
