#pragma once

// The kit's keyed, virtualised list for long collections that are not logs
// (files, calls, the main content pane). A `same` list has rows of one height
// and draws as a uniform list; a `varied` list measures its rows as they come
// into view. As with the log view, the caller hands over the full key list on
// every render and only the changed middle range reaches a `varied` list's
// state. It neither follows its end nor shows a follow-newest button.
// UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/kit/ui/row_keys.h"
#include "lib/base/check.h"
#include "lib/ui/element.h"

namespace core_ui::long_list {

using log::RowKey;
using RowBuilder = std::function<ui::AnyElement(std::size_t index, ui::Window&, ui::App&)>;

enum class Kind : std::uint8_t { Varied = 0, Same = 1 };

class LongList {
 public:
  // A `varied` list over a list state, or a `same` list over a scroll handle, made by the caller.
  explicit LongList(ui::ListState varied);
  explicit LongList(ui::ScrollHandle same);
  static LongList same();

  Kind kind() const { return std::holds_alternative<ui::ListState>(handle_) ? Kind::Varied : Kind::Same; }
  // One key per row in display order; kept ids whose rows are gone are cleared.
  void set_keys(std::span<const RowKey> keys);
  // The rows of a `varied` list, full width and height of the parent.
  ui::AnyElement element(RowBuilder rows) const;
  // The rows of a `same` list: a uniform list with element id `id`, as many rows as there are keys.
  ui::AnyElement uniform(std::string_view id, RowBuilder rows) const;

  std::span<const RowKey> keys() const { return *keys_; }
  // Row ids the owner remembers (a selection, a row being renamed).
  std::optional<std::uint64_t>& kept_id() { return *kept_id_; }
  std::optional<std::uint64_t>& kept_id_2() { return *kept_id_2_; }
  // Rows built by the row builder since the list was made.
  std::uint64_t drawn() const { return *drawn_; }
  const std::variant<ui::ListState, ui::ScrollHandle>& handle() const { return handle_; }

 private:
  std::variant<ui::ListState, ui::ScrollHandle> handle_;
  std::shared_ptr<std::vector<RowKey>> keys_ = std::make_shared<std::vector<RowKey>>();
  std::shared_ptr<std::optional<std::uint64_t>> kept_id_ = std::make_shared<std::optional<std::uint64_t>>();
  std::shared_ptr<std::optional<std::uint64_t>> kept_id_2_ = std::make_shared<std::optional<std::uint64_t>>();
  std::shared_ptr<std::uint64_t> drawn_ = std::make_shared<std::uint64_t>(0);
  base::ThreadId ui_thread_;
};

}  // namespace core_ui::long_list
