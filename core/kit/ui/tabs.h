#pragma once

// The kit's tab strip: a row of tabs of which one may be selected, drawn from
// a record the caller builds on every render. Four looks, three colour modes
// (the look's chrome colours, a custom set, high contrast), a roving focus
// group for the arrow keys, and a selection surface that fades from the old
// tab to the new one. Tabs may carry a context menu, a drag decoration and a
// close button; a segmented strip in high contrast or with custom colours is
// handed to the component library's tab bar instead.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"

namespace core_ui::tabs {

enum class TabsLook : std::uint8_t { Strip = 0, Inline = 1, Segmented = 2, Spread = 3 };

using WindowFn = std::function<void(ui::Window&, ui::App&)>;

struct TabEntry {
  explicit TabEntry(std::string label) : label(std::move(label)) {}

  std::string label;
  std::optional<std::string> badge;
  std::optional<std::string> tip;
  ui::AnyElement icon;
  // The tab's context menu; the tab strip's trigger calls it at every opening.
  std::shared_ptr<const popup::menu::MenuBuilder> menu;
  // Makes the tab closable (close button, middle click, Delete).
  std::shared_ptr<const WindowFn> on_close;
  // Decorates the tab for dragging: (container, label) -> container.
  std::function<ui::Div(ui::Div, std::string)> carry;
  // Shown instead of the label.
  ui::AnyElement content;
};

struct Tabs {
  // `selected` past the last tab counts as none.
  static Tabs make(std::string id,
                   std::optional<std::size_t> selected,
                   std::vector<TabEntry> tabs,
                   std::function<void(std::size_t, ui::Window&, ui::App&)> on_select);

  std::optional<std::size_t> selected;
  std::vector<TabEntry> tabs;
  std::optional<float> height;  // none: 36, or 54 for Spread
  std::string id;
  std::shared_ptr<const std::function<void(std::size_t, ui::Window&, ui::App&)>> on_select;
  ui::AnyElement start;
  ui::AnyElement end;
  std::optional<looks::CustomColours> colours;
  TabsLook look = TabsLook::Strip;

  // Consumes the strip.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

// A strip of the values of a small choice: the first entry equal to `current`
// is selected (the first tab when none is), and a click hands the entry's
// value to `choose`. The messages pass through the translation look-up.
ui::AnyElement choice_tabs(std::string id,
                           const std::vector<std::pair<std::uint8_t, std::string_view>>& choices,
                           std::uint8_t current,
                           std::function<void(std::uint8_t, ui::Window&, ui::App&)> choose,
                           ui::Window& window,
                           ui::App& app);

}  // namespace core_ui::tabs

namespace core_ui::keys {

using KeyHandler = std::function<void(const ui::KeyDownEvent&, ui::Window&, ui::App&)>;
// Left and Right choose side 0 and 1 of a two-sided switch; the change
// handler hears only real changes, but the keys are taken either way.
KeyHandler switch_keys(std::shared_ptr<const std::function<void(int side, ui::Window&, ui::App&)>> on_change,
                       int side);
// Delete calls the entry's delete handler.
KeyHandler delete_key(std::shared_ptr<const std::function<void(ui::Window&, ui::App&)>> on_delete);

}  // namespace core_ui::keys
