#include "core/kit/ui/field.h"

#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/text_menus.h"
#include "core/kit/ui/touch.h"
#include "core/kit/ui/washes.h"
#include "lib/widgets/text_input.h"

namespace core_ui::field {
namespace {

// A compact field sits in a surface of its own: the input draws no border or
// background, and a single line keeps a 14 px text whatever the zoom.
ui::AnyElement library_input(const ui::Entity<widgets::InputState>& state, bool compact, bool multi) {
  auto input = widgets::text_input(state);
  ui::Refinement r;
  r.w_full();
  if (compact) {
    input.appearance(false);
    if (!multi) {
      r.text_size(14);
      input.size(widgets::ControlSize::Small);
    }
  }
  return std::move(input).refine(std::move(r));
}

}  // namespace

std::shared_ptr<const Frame::MenuFn> edit_menu_for(ui::Entity<widgets::InputState> state, bool masked) {
  return std::make_shared<const Frame::MenuFn>(
      [state = std::move(state), masked](popup::menu::PopupMenu menu, ui::Window&,
                                         ui::Context<popup::menu::PopupMenu>& cx) {
        const widgets::InputState& s = state.read(cx.app());
        return text::edit_menu(std::move(menu), cx.app(), s.focus_handle(), !s.selected_range().empty(),
                               masked, !s.value().empty());
      });
}

Frame Frame::make(ui::ElementId id, ui::Entity<widgets::InputState> state, bool masked, bool compact) {
  auto input = library_input(state, compact, false);
  return Frame(std::move(id), std::move(input), edit_menu_for(std::move(state), masked), true);
}

Frame Frame::plain(ui::ElementId id, ui::Entity<widgets::InputState> state) {
  auto input = library_input(state, false, false);
  return Frame(std::move(id), std::move(input), edit_menu_for(std::move(state), false), false);
}

Frame Frame::area(ui::ElementId id, ui::Entity<widgets::InputState> state, bool compact) {
  auto input = library_input(state, compact, true);
  return Frame(std::move(id), std::move(input), edit_menu_for(std::move(state), false), true);
}

ui::AnyElement Frame::render(ui::Window& window, ui::App& app) {
  auto block = ui::div().id(id).relative_pos().w_full().child(std::move(input));
  if (touch) {
    const looks::Washes w = looks::main_text_washes();
    auto [state, wash] = row::touch_wash(id, w.hover, looks::press_wash_of(w.hover), window, app);
    block = row::with_touch_listeners(std::move(block), state)
                .child(ui::div().absolute().inset(0).rounded(looks::zoomed(8)).bg(wash));
  }
  const auto builder = menu;
  return popup::context::with_context_menu(std::move(block), [builder](auto m, ui::Window& w, auto& cx) {
    return (*builder)(std::move(m), w, cx);
  });
}

ui::LayoutId Frame::request_layout(ui::Window& window, ui::App& app) {
  child_ = render(window, app);
  return child_.request_layout(window, app);
}

void Frame::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
}

void Frame::paint(const ui::Bounds&, ui::Window& window, ui::App& app) {
  child_.paint(window, app);
}

}  // namespace core_ui::field
