#pragma once

// A button: a label and/or an icon, a variant that picks its colours from the
// theme (or the caller's own colours), a size, and the selected and disabled
// states. It takes focus with Tab and is pressed with Enter or Space too.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/widgets/component.h"
#include "lib/widgets/icon.h"

namespace widgets {

enum class ButtonVariant : std::uint8_t { Primary, Secondary, Ghost, Danger, Custom };

// The custom colour variant: rest, text, hover and pressed colours.
struct ButtonColors {
  ui::Rgba color;
  ui::Rgba foreground;
  ui::Rgba hover;
  ui::Rgba active;
  bool shadow = false;
  // A 1-pixel frame shown while the pointer is over the button.
  std::optional<ui::Rgba> hover_frame;
};

class Button : public Component {
 public:
  using ClickFn = std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)>;
  explicit Button(ui::ElementId id) : id_(std::move(id)) {}

  Button&& label(std::string text) {
    return set([&] { label_ = std::move(text); });
  }
  Button&& icon(IconName name) {
    return set([&] { icon_ = name; });
  }
  Button&& child(ui::AnyElement c) {
    return set([&] { children_.push_back(std::move(c)); });
  }
  Button&& variant(ButtonVariant v) {
    return set([&] { variant_ = v; });
  }
  Button&& primary() { return variant(ButtonVariant::Primary); }
  Button&& ghost() { return variant(ButtonVariant::Ghost); }
  Button&& danger() { return variant(ButtonVariant::Danger); }
  Button&& custom(ButtonColors colors) {
    return set([&] {
      variant_ = ButtonVariant::Custom;
      colors_ = colors;
    });
  }
  Button&& size(ControlSize s) {
    return set([&] { size_ = s; });
  }
  Button&& selected(bool on = true) {
    return set([&] { selected_ = on; });
  }
  Button&& disabled(bool on = true) {
    return set([&] { disabled_ = on; });
  }
  Button&& accessible_name(std::string name) {
    return set([&] { accessible_name_ = std::move(name); });
  }
  // Shown near the pointer after it rests on the button.
  Button&& tooltip(std::string text) {
    return set([&] { tooltip_ = std::move(text); });
  }
  Button&& on_click(ClickFn f) {
    return set([&] { on_click_ = std::move(f); });
  }
  // Laid over everything the button sets (radius, borders, paddings...).
  Button&& refine(ui::Refinement r) {
    return set([&] { refine_.merge(r); });
  }
  // The last step of rendering: listeners or children added to the button's own box.
  Button&& decorate(std::function<ui::Div(ui::Div)> f) {
    return set([&] { decorate_.push_back(std::move(f)); });
  }
  const std::optional<ButtonColors>& custom_colors() const { return colors_; }

  // Height of a button of each size, in logical pixels.
  static float height(ControlSize s);
  const ui::ElementId& element_id() const { return id_; }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  template <class F>
  Button&& set(F&& f) {
    f();
    return std::move(*this);
  }
  ui::ElementId id_;
  std::string label_;
  std::optional<IconName> icon_;
  std::vector<ui::AnyElement> children_;
  ButtonVariant variant_ = ButtonVariant::Secondary;
  std::optional<ButtonColors> colors_;
  ControlSize size_ = ControlSize::Medium;
  bool selected_ = false;
  bool disabled_ = false;
  std::string accessible_name_;
  std::optional<std::string> tooltip_;
  ClickFn on_click_;
  ui::Refinement refine_;
  std::vector<std::function<ui::Div(ui::Div)>> decorate_;
};

inline Button button(ui::ElementId id) {
  return Button(std::move(id));
}

}  // namespace widgets
