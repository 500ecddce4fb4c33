#pragma once

// The command palette: a query box over a list of items (a title, a second
// line and an icon) that narrows as the user types. Up and Down move the
// highlighted item, Enter or a click chooses it, Escape dismisses the
// palette. The caller keeps the state entity for as long as the palette is
// open, hands it the items on every render and hears the query, the choice
// and the dismissal through callbacks.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ui/app.h"
#include "lib/widgets/component.h"
#include "lib/widgets/input_state.h"

namespace widgets {

struct PaletteItem {
  std::string title;
  std::string subtitle;
  std::string icon;  // an asset path, drawn in the secondary colour; empty: none
};

class CommandPaletteState {
 public:
  explicit CommandPaletteState(ui::App& app);

  const ui::Entity<InputState>& query() const { return query_; }
  // The highlighted item among those that match, 0 for the first.
  std::size_t highlighted() const { return highlighted_; }
  // Puts the keyboard focus into the query box.
  void focus(ui::Window& window, ui::App& app) const;

  // Render state.
  std::size_t highlighted_ = 0;
  std::string last_query_;
  std::vector<std::size_t> shown_;  // the matching items of the last render, by index
  ui::ScrollHandle scroll_;

 private:
  ui::Entity<InputState> query_;
};

// Whether `item` matches `query`: every word of the query is found in the
// title or the second line, ignoring case and accents ("zpravy" finds "Zprávy").
bool palette_item_matches(std::string_view query, const PaletteItem& item);
// The indexes of the matching items, in their order.
std::vector<std::size_t> palette_matches(std::string_view query, const std::vector<PaletteItem>& items);

class CommandPalette : public Component {
 public:
  using QueryFn = std::function<void(const std::string& query, ui::Window&, ui::App&)>;
  using ChosenFn = std::function<void(std::size_t index, ui::Window&, ui::App&)>;
  using WindowFn = std::function<void(ui::Window&, ui::App&)>;
  using HeaderFn = std::function<ui::AnyElement(ui::Window&, ui::App&)>;

  CommandPalette(ui::Entity<CommandPaletteState> state, std::vector<PaletteItem> items)
      : state_(std::move(state)), items_(std::move(items)) {}
  CommandPalette&& placeholder(std::string text) {
    placeholder_ = std::move(text);
    return std::move(*this);
  }
  CommandPalette&& header(HeaderFn f) {
    header_ = std::move(f);
    return std::move(*this);
  }
  // Told the whole query after each change, once the change is done.
  CommandPalette&& on_query_changed(QueryFn f) {
    on_query_ = std::move(f);
    return std::move(*this);
  }
  // Told the index of the chosen item in the list given to the palette.
  CommandPalette&& on_chosen(ChosenFn f) {
    on_chosen_ = std::move(f);
    return std::move(*this);
  }
  CommandPalette&& on_dismissed(WindowFn f) {
    on_dismissed_ = std::move(f);
    return std::move(*this);
  }

  // Height of one item's row, in logical pixels.
  static constexpr float kRowHeight = 48;
  // Rows shown before the list scrolls.
  static constexpr std::size_t kVisibleRows = 8;

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::Entity<CommandPaletteState> state_;
  std::vector<PaletteItem> items_;
  std::string placeholder_;
  HeaderFn header_;
  QueryFn on_query_;
  ChosenFn on_chosen_;
  WindowFn on_dismissed_;
};

inline CommandPalette command_palette(ui::Entity<CommandPaletteState> state, std::vector<PaletteItem> items) {
  return CommandPalette(std::move(state), std::move(items));
}

}  // namespace widgets
