#pragma once

// The content of custom menu rows: an icon row (icon, label, optional hint)
// and the person header at the top of the person menu (picture, name,
// subtitle and the change-photo line). Built every frame; they hold no state.

#include <functional>
#include <optional>
#include <string>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"

namespace core_shell::menu_rows {

struct IconRow {
  core_ui::looks::Colour colour = 0;  // of the label and the icon
  std::string icon;                   // an asset path, "icons/…svg"
  std::string label;
  std::optional<std::string> hint;
  bool clickable = false;
};

// 32 high (times the zoom), the icon in a 16-pixel box, the label cut with "…"
// where it does not fit, the hint at its full width after it.
ui::AnyElement menu_row_content(IconRow row);

struct PersonHeader {
  std::string display_name;
  std::optional<std::string> picture_key;
  std::optional<std::string> subtitle;
  std::function<ui::AnyElement(float size)> picture;  // the person's picture at a size, when the menu has one
  float size = 40;                                    // the picture's side before the zoom
  bool change_photo = false;
};

ui::AnyElement person_menu_header(PersonHeader header);

}  // namespace core_shell::menu_rows
