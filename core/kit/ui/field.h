#pragma once

// The kit's frame around one text input of the component library: full
// width, an optional hover and press wash over the whole field, and the
// kit's edit menu on a right press. Built, rendered and dropped every frame;
// its pointer and menu state live under its id.

#include <functional>
#include <memory>

#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"
#include "lib/widgets/input_state.h"

namespace core_ui::field {

class Frame : public ui::Element {
 public:
  using MenuFn = popup::menu::MenuBuilder;

  // A single-line field with pointer feedback; `compact` draws the smaller input.
  static Frame make(ui::ElementId id, ui::Entity<widgets::InputState> state, bool masked, bool compact);
  // A single-line field without pointer feedback (a search box).
  static Frame plain(ui::ElementId id, ui::Entity<widgets::InputState> state);
  // A multi-line text area with pointer feedback; never treated as masked.
  static Frame area(ui::ElementId id, ui::Entity<widgets::InputState> state, bool compact);

  // Consumes the frame.
  ui::AnyElement render(ui::Window& window, ui::App& app);

  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

  ui::ElementId id;
  ui::AnyElement input;
  std::shared_ptr<const MenuFn> menu;
  bool touch = true;

 private:
  Frame(ui::ElementId id, ui::AnyElement input, std::shared_ptr<const MenuFn> menu, bool touch)
      : id(std::move(id)), input(std::move(input)), menu(std::move(menu)), touch(touch) {}
  ui::AnyElement child_;
};

// The edit menu of the input behind `state`: its focus handle becomes the
// menu's action context; cut and copy need a selection and an unmasked input.
std::shared_ptr<const Frame::MenuFn> edit_menu_for(ui::Entity<widgets::InputState> state, bool masked);

}  // namespace core_ui::field
