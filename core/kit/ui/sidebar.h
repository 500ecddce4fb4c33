#pragma once

// The navigation sidebar: a column with an optional header, a scrolling list
// of entries (usually sections) and an optional footer, folding to a narrow
// rail and back with the "fold" motion; the arrow keys move the focus through
// the list. Sections are titled, foldable groups of rows whose fold flag,
// when their caller does not give one, comes back the way the user left it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/menu.h"
#include "lib/ui/element.h"

namespace core_ui::sidebar {

// The fold memory: the sidebar's placement record of this thread, whose
// extra lines hold "fold.{name}" = "1" or "0". Kept in memory only, unless an
// owner was given, whose placement file ("window-{window}-sidebar.txt") it was
// read from and is written to at every change.
void remember_fold(std::string_view section, bool folded);
bool remembered_fold(std::string_view section);
// Remembers and, with an owner, saves.
void store_fold_state(std::string_view section, bool folded);
void load_sidebar_placement(std::string app, std::string window);

struct Sidebar {
  std::vector<ui::AnyElement> children;
  std::string id;
  looks::ChromeColours chrome = looks::chrome_colours();  // as of building
  ui::AnyElement header;
  ui::AnyElement footer;
  std::optional<looks::CustomColours> colours;
  float width = 260;
  bool folded = false;
  bool see_through = false;

  // Consumes the sidebar.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

// The width of a folded sidebar.
inline constexpr float kFoldedWidth = 56;

struct Section {
  std::optional<std::uint64_t> count;
  std::vector<ui::AnyElement> rows;
  std::string key;
  std::string title;
  looks::Colour title_colour = 0;
  looks::Colour line_colour = 0;
  ui::Hsla row_colour;
  ui::AnyElement trailing;
  std::shared_ptr<const std::function<std::vector<popup::menu::PopupMenuEntry>()>> menu;
  std::shared_ptr<const std::function<void(bool folded, ui::Window&, ui::App&)>> on_toggle;
  bool large_header = false;
  looks::Colour large_title_colour = 0;
  bool separator = false;
  std::optional<bool> folded;

  // Consumes the section.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

}  // namespace core_ui::sidebar
