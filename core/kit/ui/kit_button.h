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
#include "lib/widgets/button.h"

namespace core_ui::button {

struct ColourSet {
  std::uint32_t kind = 0;  // bit 0: `fill` is given
  looks::Colour fill = 0;
  float fill_opacity = 1;
  looks::Colour ink = 0;
  bool bold = false;
};

enum class TriState : std::uint8_t { Off, On, Unset };

// The button's kind, kept in `Button::variant`: the look gives each its size,
// padding and colours.
enum class ButtonKind : std::uint8_t { Plain = 0, Quiet = 1, Primary = 2, Secondary = 3, Toolbar = 4 };

// A colour override of the pointer feel: the washes of a colour of the
// caller's, or no feel at all.
struct ButtonTint {
  enum class Mode : std::uint8_t { None, Colour, NoWash } mode = Mode::None;
  looks::Colour colour = 0;
  static ButtonTint none() { return {}; }
  static ButtonTint of(looks::Colour c) { return {Mode::Colour, c}; }
  static ButtonTint no_wash() { return {Mode::NoWash, 0}; }
};

// The colours of the kit's own pointer feel over a button.
struct FeelColours {
  ui::Hsla foreground, hover, press;
};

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
  ButtonTint tint;
  bool badge_alert = false;  // the badge in the alert colour
  bool danger = false;       // a destructive action: no feel

  // The button with its pointer feel and its count badge. Consumes the button.
  ui::AnyElement render(ui::Window& window, ui::App& app);
  // The feel the button gets now, if any.
  std::optional<FeelColours> feel_colours() const;
  // The look's conversion (see `button_look`). Consumes the button.
  widgets::Button look(ui::Window& window, ui::App& app);
};

// The look's conversion of the record into the component library's button
// (its colours can still be replaced). Consumes the button.
widgets::Button button_look(Button&& b, ui::Window& window, ui::App& app);
// The kit's feel on a converted button: the overlay of the pointer state of
// `id` is its background in every state.
widgets::Button feel(widgets::Button button,
                     const ui::ElementId& id,
                     const FeelColours& colours,
                     ui::Window& window,
                     ui::App& app);
// The badge's text: the count up to 99, then "99+".
std::string badge_text(std::uint64_t count);

// Labelled buttons: the label is the message's translation (the message id
// itself without one); `text_button_plain_label` shows its text unchanged.
Button text_button(std::string_view name,
                   ButtonKind kind,
                   ui::AnyElement decoration,
                   std::string_view message);
Button text_button_keyed(std::string_view name,
                         std::int64_t index,
                         ButtonKind kind,
                         ui::AnyElement decoration,
                         std::string_view message);
Button text_button_owned_id(std::string name,
                            ButtonKind kind,
                            ui::AnyElement decoration,
                            std::string_view message);
Button text_button_plain_label(std::string_view name,
                               ButtonKind kind,
                               ui::AnyElement decoration,
                               std::string text);

// "{label}, {count}" with counts from 100 on as "99+"; the label alone without a count.
std::string button_name(const Button& b);
// The tooltip text the button shows, if any.
std::optional<std::string> tooltip_text(const Button& b);

}  // namespace core_ui::button
