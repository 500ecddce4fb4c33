#pragma once

// The row of a popup menu: a horizontal strip holding what the menu puts in
// it, drawn in the popup text colour, highlighted while hovered or selected,
// muted and inert while disabled. An enabled row with a click handler keeps a
// left press from reaching what lies beneath.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/ui/element.h"

namespace core_ui::popup::item {

class MenuItemElement {
 public:
  using ClickFn = std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)>;
  using HoverFn = std::function<void(bool, ui::Window&, ui::App&)>;

  explicit MenuItemElement(ui::ElementId id) : id(std::move(id)) {}
  MenuItemElement&& child(ui::AnyElement c) {
    children.push_back(std::move(c));
    return std::move(*this);
  }
  // Laid over the row's own style (the selection and disabled colours still win).
  MenuItemElement&& refine(ui::Refinement r) {
    refinement.merge(r);
    return std::move(*this);
  }

  // Consumes the row.
  ui::Div render(ui::Window& window, ui::App& app) &&;

  ui::Refinement refinement;
  std::vector<ui::AnyElement> children;
  ui::ElementId id;
  std::optional<std::string> accessible_name;
  ClickFn on_click;
  HoverFn on_hover;
  bool disabled = false;
  bool selected = false;
};

}  // namespace core_ui::popup::item
