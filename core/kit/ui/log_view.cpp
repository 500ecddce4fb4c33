#include "core/kit/ui/log_view.h"

#include <algorithm>

#include "core/kit/ui/looks.h"

namespace core_ui::log {

void apply_change(const KeyChange& change, ui::ListState& list) {
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, key_change::Splice>)
          list.splice(c.at, c.at + c.remove, c.insert);
        else if constexpr (std::is_same_v<C, key_change::Remeasure>)
          list.remeasure(c.start, c.end);
      },
      change);
}

LogView::LogView()
    : list_(0, ui::ListAlignment::Top, looks::zoomed(600)), follow_(follow::ScrollSource(list_)) {
  list_.set_following_end(true);
  list_.scroll_to_end();
}

void LogView::set_owner(std::uint64_t owner) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  if (owner_ == owner)
    return;
  owner_ = owner;
  list_.reset(0);
  keys_->clear();
  top_key_->reset();
  list_.set_following_end(true);
  list_.scroll_to_end();
}

void LogView::set_keys(std::span<const RowKey> keys) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  apply_change(diff_keys(*keys_, keys), list_);
  keys_->assign(keys.begin(), keys.end());
  if (auto target = std::exchange(pending_, std::nullopt)) {
    if (auto row = find(*target))
      scroll_to_row(*row);
  }
}

std::optional<std::size_t> LogView::find(std::uint64_t id) const {
  auto it = std::ranges::find(*keys_, id, &RowKey::id);
  if (it == keys_->end())
    return std::nullopt;
  return static_cast<std::size_t>(it - keys_->begin());
}

void LogView::scroll_to_row(std::size_t row) {
  const std::size_t n = list_.item_count();
  if (row < n && list_.following_end())
    list_.set_following_end(false);
  list_.scroll_to_row(std::min(row, n));
}

void LogView::scroll_to_key(std::uint64_t id) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  if (auto row = find(id))
    scroll_to_row(*row);
  else
    pending_ = id;
}

bool LogView::reveal_key(std::uint64_t id) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  auto row = find(id);
  if (!row)
    return false;
  scroll_to_row(*row);
  return true;
}

void LogView::jump_to_newest() {
  BASE_CHECK_ON_THREAD(ui_thread_);
  list_.set_following_end(true);
  list_.scroll_to_end();
}

void LogView::on_top(TopCallback callback) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  *top_callback_ = std::make_shared<const TopCallback>(std::move(callback));
  list_.set_scroll_handler([keys = keys_, top_key = top_key_, top_callback = top_callback_](
                               ui::ListState::VisibleRange shown, ui::Window& window, ui::App& app) {
    if (keys->empty() || shown.begin != 0)
      return;
    const std::uint64_t first = keys->front().id;
    if (*top_key == first)
      return;
    *top_key = first;
    // A copy: the callback may replace itself through `on_top`.
    if (std::shared_ptr<const TopCallback> callback = *top_callback; callback && *callback)
      (*callback)(window, app);
  });
}

ui::AnyElement LogView::render(std::string_view id, RowBuilder rows, ui::Window& window, ui::App& app) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  return ui::div()
      .relative_pos()
      .flex_col()
      .size_full()
      .child(ui::list(list_, std::move(rows)).size_full())
      .child(follow_.render(id, window, app));
}

}  // namespace core_ui::log
