#pragma once

// The kit's button: a plain record the views fill each frame and render into
// the component library's button in the look's colours, with its accessible
// name (counts included) and tooltip text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"

namespace core_ui::button {

struct ColourSet {
  std::uint32_t kind = 0;  // bit 0: `fill` is given
  looks::Colour fill = 0;
  float fill_opacity = 1;
  looks::Colour ink = 0;
  bool bold = false;
};

enum class TriState : std::uint8_t { Off, On, Unset };

struct Button {
  Button(ui::ElementId id, std::string label, ui::AnyElement content)
      : content(std::move(content)), id(std::move(id)), label(std::move(label)) {}

  std::optional<std::uint64_t> badge;
  ui::Refinement style;  // laid over everything else
  ui::AnyElement content;
  std::vector<ui::AnyElement> children;
  std::optional<looks::Colour> text_colour;
  std::optional<std::pair<float, float>> size;
  ui::ElementId id;
  std::string label;
  std::optional<std::string> keys;
  std::optional<std::string> tip;
  std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)> on_click;
  std::optional<ColourSet> colours;
  bool disabled = false;
  bool raised_off_a = false;
  bool raised_off_b = false;
  bool hide_label = false;
  bool further = false;
  TriState three = TriState::Unset;
  std::uint8_t variant = 0;

  // Consumes the button.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

// "{label}, {count}" with counts from 100 on as "99+"; the label alone without a count.
std::string button_name(const Button& b);
// The tooltip text the button shows, if any.
std::optional<std::string> tooltip_text(const Button& b);

}  // namespace core_ui::button
