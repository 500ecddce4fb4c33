#pragma once

// A context menu for any element: a right press, or the start of a long press
// of a finger or pen, inside the wrapped element opens a fresh popup menu that
// the caller's builder fills, with its corner at the press point, drawn above
// the whole window (over a backdrop that swallows the mouse wheel) and kept
// 8 px inside it. The menu takes the focus while open and gives it back when
// it is dismissed. The trigger adds no box of its own: its layout is the
// wrapped element's, and its state lives under its id from frame to frame.

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <utility>

#include "core/kit/ui/menu.h"
#include "lib/base/check.h"
#include "lib/ui/element.h"

namespace core_ui::popup::context {

using ToggleFn = std::function<void(bool open, ui::Window&, ui::App&)>;
using MenuBuilder = menu::MenuBuilder;

// Shared by the trigger's listeners, the deferred menu building and the
// dismissal handler (which holds it weakly).
struct ContextMenuCell {
  std::optional<ui::Subscription> subscription;
  std::optional<ui::FocusHandle> focus;             // the trigger's own, made at its first layout
  std::optional<ui::Entity<menu::PopupMenu>> menu;  // kept after dismissal until the next opening
  ui::Point position;
  bool open = false;
};

struct ContextMenuState {
  std::shared_ptr<bool> shown = std::make_shared<bool>(false);
  std::shared_ptr<ContextMenuCell> cell = std::make_shared<ContextMenuCell>();
  std::optional<std::pair<std::string, std::string>> words;
  static ContextMenuState make() { return {}; }
};

// Whether the window's text selection takes a long press at a point (on
// selected text); set by the selectable text, none: it never does.
struct TextSelectionClaim {
  std::function<bool(const ui::Window&, ui::Point)> claims;
};

class ContextMenu : public ui::Element {
 public:
  // `Wrapped` takes children (`child(AnyElement)`) and becomes an element.
  template <class Wrapped>
  ContextMenu(Wrapped child, ui::ElementId id, std::shared_ptr<const MenuBuilder> builder)
      : id_(std::move(id)), menu_builder_(std::move(builder)) {
    auto held = std::make_shared<std::optional<Wrapped>>(std::move(child));
    take_ = [held](ui::AnyElement layer) -> ui::AnyElement {
      BASE_CHECK(held->has_value()) << "Element should exists.";
      Wrapped c = std::move(**held);
      held->reset();
      if (layer.empty())
        return ui::AnyElement(std::move(c));
      return ui::AnyElement(std::move(c).child(std::move(layer)));
    };
  }
  ContextMenu&& on_toggle(ToggleFn f) &&;
  ContextMenu&& anchor(ui::Corner corner) && {
    anchor_ = corner;
    return std::move(*this);
  }

  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

  // Opens a new menu at `at` (window coordinates): the building itself runs
  // once the event that asked for it has been dispatched.
  static void open_at_pointer(const std::shared_ptr<ContextMenuCell>& cell,
                              std::shared_ptr<const MenuBuilder> builder,
                              std::shared_ptr<const ToggleFn> toggle,
                              ui::Point at,
                              ui::Window& window,
                              ui::App& app);

 private:
  ui::ElementId id_;
  std::function<ui::AnyElement(ui::AnyElement layer)> take_;
  std::shared_ptr<const MenuBuilder> menu_builder_;
  std::shared_ptr<const ToggleFn> on_toggle_;
  ui::Corner anchor_ = ui::Corner::TopLeft;
  // per frame
  ui::AnyElement child_;
  std::shared_ptr<bool> shown_;
  std::shared_ptr<ContextMenuCell> cell_;
  ui::Hitbox hitbox_;
};

// The trigger for `child`, under "context-menu-{child's id}", or under the
// call site when the child has none.
template <class Wrapped>
ContextMenu with_context_menu(Wrapped child,
                              MenuBuilder builder,
                              std::source_location site = std::source_location::current()) {
  const auto& own = child.element_id();
  ui::ElementId id = own ? ui::ElementId("context-menu-" + own->debug()) : ui::ElementId::location(site);
  return ContextMenu(std::move(child), std::move(id),
                     std::make_shared<const MenuBuilder>(std::move(builder)));
}

}  // namespace core_ui::popup::context

namespace core_ui::text {

// A box "named-{text}" holding the text translated (the message id itself when
// the catalogue has none).
ui::AnyElement keyed_text_tr(std::string_view text);
// Fills a link's context menu: copy the selection, open the link, copy the link.
popup::menu::PopupMenu link_menu_builder(popup::menu::PopupMenu menu,
                                         ui::Window& window,
                                         ui::Context<popup::menu::PopupMenu>& cx);
// Opens a clicked link with the system's handler when it is one the program
// opens itself (https, http or mailto); any other text is ignored.
void open_link_handler(std::string_view link, ui::Window& window, ui::App& app);

}  // namespace core_ui::text
