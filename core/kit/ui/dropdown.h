#pragma once

// Dropdowns and split buttons: a component-library button that opens a kit
// popup menu in the library's popover beside it. The menu is built when the
// popover first shows its content, kept while the popover stays open and
// dropped when the menu is dismissed, so that the next opening builds it
// afresh from the data of that moment. The trigger keeps a focus handle of its
// own, in whose key context the menu looks up the shortcuts it shows.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"
#include "lib/widgets/button.h"

namespace core_ui::popup::dropdown {

struct DropdownMenuState {
  std::optional<ui::Entity<menu::PopupMenu>> menu;
};

// Gives the element its builder makes a focus handle kept under `id`.
class TriggerFocus : public ui::Element {
 public:
  using Build = std::function<ui::AnyElement(ui::FocusHandle, ui::Window&, ui::App&)>;
  TriggerFocus(ui::ElementId id, Build build) : id_(std::move(id)), build_(std::move(build)) {}
  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  Build build_;
  ui::FocusHandle focus_;
  ui::AnyElement child_;
};

class DropdownMenuPopover {
 public:
  DropdownMenuPopover(widgets::Button trigger, ui::Corner anchor, menu::MenuBuilder builder);
  // Consumes the dropdown.
  ui::AnyElement render(ui::Window& window, ui::App& app) &&;
  const ui::ElementId& id() const { return id_; }

 private:
  std::optional<widgets::Button> trigger_;
  ui::ElementId id_;
  std::shared_ptr<const menu::MenuBuilder> builder_;
  ui::Corner anchor_;
};

// "dropdown-menu:{trigger's id}".
DropdownMenuPopover dropdown_menu(widgets::Button trigger, ui::Corner anchor, menu::MenuBuilder builder);

}  // namespace core_ui::popup::dropdown

namespace core_ui::popup::split {

// A main button joined to a narrow arrow button that opens a dropdown menu.
struct Split {
  widgets::Button main;
  ui::ElementId id;
  std::string tip;
  menu::MenuBuilder builder;
  widgets::ButtonVariant variant = widgets::ButtonVariant::Secondary;
  ui::Corner anchor = ui::Corner::TopRight;

  // Consumes the split.
  ui::AnyElement render(ui::Window& window, ui::App& app) &&;
};

}  // namespace core_ui::popup::split
