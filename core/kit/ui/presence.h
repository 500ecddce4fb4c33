#pragma once

// Presence as the kit draws it, and the tree rows of the list of teams and channels.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lib/ui/element.h"

namespace core_ui::presence {

enum class KitPresence : std::uint8_t {
  Available = 0,
  Busy = 1,
  DoNotDisturb = 2,
  BeRightBack = 3,
  Away = 4,
  Offline = 5
};

// The server's word (trimmed, case-sensitive); anything else is Available.
KitPresence kit_presence_from_text(std::string_view text);
// A dot of `diameter` logical pixels at zoom 100; offline is a ring.
ui::AnyElement kit_presence_dot(KitPresence presence, float diameter);

}  // namespace core_ui::presence

namespace core_ui::tree {

enum class Disclosure : std::uint8_t { Collapsed = 0, Expanded = 1, Leaf = 2 };

struct TreeRow {
  std::uint64_t depth = 0;
  float indent_step = 16;
  float chevron_box = 20;
  float chevron_icon = 12;
  std::string key;
  Disclosure disclosure = Disclosure::Leaf;
  std::shared_ptr<std::function<void(bool expanded, ui::Window&, ui::App&)>> on_toggle;
  std::uint32_t flags = 0;  // bit 0: the chevron box shows `hover` while hovered
  ui::Hsla hover;
  ui::AnyElement content;
};

// Lengths at zoom 100, for tests and callers that lay rows out themselves.
float row_indent(std::uint64_t depth, float indent_step);
float chevron_radius(float chevron_box);

ui::AnyElement tree_row(TreeRow row);

}  // namespace core_ui::tree
