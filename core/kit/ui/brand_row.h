#pragma once

// The kit's selectable navigation row: a one- or two-line entry with a
// label, optional detail lines, a leading picture, trailing text or elements,
// an element shown only while the row is hovered, an optional context menu
// and a "chosen" highlight that fades in and out with the "slide" motion.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"

namespace core_ui::brand {

class Row {
 public:
  using ClickFn = std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)>;
  // The colours are the look's chrome colours of this moment.
  Row(ui::ElementId id, std::string label);

  Row detail(std::string text) &&;
  Row extra_line(ui::AnyElement e) &&;
  Row extra_line_2(ui::AnyElement e) &&;
  Row leading(ui::AnyElement e) &&;
  Row trailing(ui::AnyElement e) &&;
  Row trailing_text(std::string text) &&;
  Row trailing_below(ui::AnyElement e) &&;
  Row hover_swap(ui::AnyElement e) &&;
  Row on_click(ClickFn f) &&;
  Row menu(popup::menu::MenuBuilder builder) &&;
  Row raised(looks::ChromeColours colours, looks::Colour fill, float shadow) &&;
  Row hover_fill(ui::Hsla colour) &&;
  Row strong(bool on = true) &&;
  Row quiet(bool on = true) &&;
  Row alert(bool on = true) &&;
  Row chosen(bool on = true) &&;
  Row faded(bool on = true) &&;
  Row centred(bool on = true) &&;

  // Consumes the row.
  ui::AnyElement render(ui::Window& window, ui::App& app) &&;

 private:
  ui::ElementId id_;
  std::string label_;
  std::optional<std::string> detail_;
  ui::AnyElement extra_line_, extra_line_2_, leading_, trailing_, trailing_below_, hover_swap_;
  std::optional<std::string> trailing_text_;
  std::shared_ptr<const ClickFn> on_click_;
  std::shared_ptr<const popup::menu::MenuBuilder> menu_builder_;
  looks::ChromeColours colours_;
  std::optional<looks::ChromeColours> raised_colours_;
  looks::Colour raised_fill_ = 0;
  float raised_shadow_ = 0;
  std::optional<ui::Hsla> hover_fill_;
  bool strong_ = false, quiet_ = false, alert_ = false, chosen_ = false, faded_ = false, centred_ = false;
};

}  // namespace core_ui::brand
