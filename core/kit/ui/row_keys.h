#pragma once

// Keyed rows: the caller hands over the whole key list on every render and
// only the changed middle range reaches the framework's list, so the measured
// heights of every other row stay cached.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace core_ui::log {

struct RowKey {
  std::uint64_t id = 0;       // the row's identity; look-ups compare this half only
  std::uint64_t version = 0;  // a digest of what the row shows
  bool operator==(const RowKey&) const = default;
};

namespace key_change {
struct Unchanged {
  bool operator==(const Unchanged&) const = default;
};
// Rows [start, end) keep their ids; some of their versions differ.
struct Remeasure {
  std::size_t start = 0, end = 0;
  bool operator==(const Remeasure&) const = default;
};
// `remove` old rows from `at` on are replaced by `insert` new ones.
struct Splice {
  std::size_t at = 0, remove = 0, insert = 0;
  bool operator==(const Splice&) const = default;
};
}  // namespace key_change
using KeyChange = std::variant<key_change::Unchanged, key_change::Remeasure, key_change::Splice>;

// The smallest change from `old_keys` to `new_keys`: a common prefix and
// suffix (never overlapping in the shorter list) around one middle range.
KeyChange diff_keys(std::span<const RowKey> old_keys, std::span<const RowKey> new_keys);

}  // namespace core_ui::log
