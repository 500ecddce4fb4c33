#pragma once

// Stable numbers for displayable keys, and the text selection scope a
// selectable text belongs to, by the window's registered regions.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/ui/app.h"

namespace core_ui::keys {

// A key's number by its debug text: the first text ever seen gets 1, the next
// new one 2; equal texts (of keys of any type) share a number. Any thread.
std::uint64_t intern_key_id(std::string_view debug_text);

}  // namespace core_ui::keys

namespace core_ui::region {

// The two regions each window registered (0: none), by window handle.
struct Windows {
  std::map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> pairs;
};

// The region the current element is built in: a per-thread stack.
void push_region(std::uint64_t id);
void pop_region();
std::uint64_t current_region();

std::pair<std::uint64_t, std::uint64_t> region_pair(ui::WindowHandle window, const ui::App& app);
// Nothing inside one of the window's two regions; else the one shared scope.
std::optional<std::uint64_t> selection_scope(ui::WindowHandle window, const ui::App& app);
// Scope ids handed out by a process-wide counter.
std::uint64_t next_scope_id();

}  // namespace core_ui::region
