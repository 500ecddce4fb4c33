#pragma once

// The kit's scrolling log of rows (a conversation's messages, a channel's
// posts): rows are keyed, so the caller hands over the full key list on every
// render; the log starts at and keeps to its newest row, brings a row into view
// by id even before it exists, tells the caller once per oldest row that the
// user reached the top, and shows the follow-newest button over itself.
//
// Every render of the owner calls, in order: `set_owner`, `set_keys`,
// `on_top` (optional) and `render`. UI thread only.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/kit/ui/follow.h"
#include "core/kit/ui/row_keys.h"
#include "lib/base/check.h"
#include "lib/ui/element.h"

namespace core_ui::log {

using RowBuilder = std::function<ui::AnyElement(std::size_t index, ui::Window&, ui::App&)>;
using TopCallback = std::function<void(ui::Window&, ui::App&)>;

// Applies a key change to a list state: the spliced or re-measured range only.
void apply_change(const KeyChange& change, ui::ListState& list);

class LogView {
 public:
  // Empty, following its end, with 600 px (zoomed) drawn beyond the viewport.
  LogView();

  // What the log shows; another owner drops the rows, their heights and the
  // scroll position, and follows the end again. A pending target survives.
  void set_owner(std::uint64_t owner);
  // One key per row in display order; then tries the pending target once.
  void set_keys(std::span<const RowKey> keys);
  // Brings the row to the top of the viewport; one that does not exist yet is
  // kept as the target of the next `set_keys`.
  void scroll_to_key(std::uint64_t id);
  // Brings the row to the top; false, changing nothing, when no row has the id.
  bool reveal_key(std::uint64_t id);
  void jump_to_newest();
  // Called once per oldest row when the view reaches the top (the owner then
  // loads older rows). Replaces an earlier callback.
  void on_top(TopCallback callback);
  // The list with the follow-newest button ("log-newest", "chat-newest", ...) over it.
  ui::AnyElement render(std::string_view id, RowBuilder rows, ui::Window& window, ui::App& app);

  follow::Follow& follow() { return follow_; }
  const follow::Follow& follow() const { return follow_; }
  const ui::ListState& list() const { return list_; }
  std::span<const RowKey> keys() const { return *keys_; }
  std::optional<std::uint64_t> owner() const { return owner_; }
  std::optional<std::uint64_t> pending() const { return pending_; }

 private:
  std::optional<std::size_t> find(std::uint64_t id) const;
  void scroll_to_row(std::size_t row);

  ui::ListState list_;
  follow::Follow follow_;
  std::shared_ptr<std::vector<RowKey>> keys_ = std::make_shared<std::vector<RowKey>>();
  std::shared_ptr<std::shared_ptr<const TopCallback>> top_callback_ =
      std::make_shared<std::shared_ptr<const TopCallback>>();
  std::shared_ptr<std::optional<std::uint64_t>> top_key_ = std::make_shared<std::optional<std::uint64_t>>();
  std::optional<std::uint64_t> owner_;
  std::optional<std::uint64_t> pending_;
  base::ThreadId ui_thread_;
};

}  // namespace core_ui::log
