#include "core/kit/ui/long_list.h"

#include <algorithm>

#include "core/kit/ui/log_view.h"
#include "lib/base/check.h"

namespace core_ui::long_list {
namespace {

void forget_if_gone(std::optional<std::uint64_t>& kept, std::span<const RowKey> keys) {
  if (kept && std::ranges::find(keys, *kept, &RowKey::id) == keys.end())
    kept.reset();
}

}  // namespace

LongList::LongList(ui::ListState varied) : handle_(std::move(varied)) {}
LongList::LongList(ui::ScrollHandle same) : handle_(std::move(same)) {}

LongList LongList::same() {
  return LongList(ui::ScrollHandle());
}

void LongList::set_keys(std::span<const RowKey> keys) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  // A `same` list reads its row count from the keys when it is drawn.
  if (auto* list = std::get_if<ui::ListState>(&handle_))
    log::apply_change(log::diff_keys(*keys_, keys), *list);
  keys_->assign(keys.begin(), keys.end());
  forget_if_gone(*kept_id_, keys);
  forget_if_gone(*kept_id_2_, keys);
}

ui::AnyElement LongList::element(RowBuilder rows) const {
  BASE_CHECK_ON_THREAD(ui_thread_);
  const auto* list = std::get_if<ui::ListState>(&handle_);
  BASE_CHECK(list) << "`element` is for rows of different heights; a `same` list draws with `uniform`";
  return ui::list(*list,
                  [drawn = drawn_, rows = std::move(rows)](std::size_t i, ui::Window& w, ui::App& a) {
                    ++*drawn;
                    return rows(i, w, a);
                  })
      .size_full();
}

ui::AnyElement LongList::uniform(std::string_view id, RowBuilder rows) const {
  BASE_CHECK_ON_THREAD(ui_thread_);
  const auto* handle = std::get_if<ui::ScrollHandle>(&handle_);
  BASE_CHECK(handle) << "`uniform` is for rows of one height; a `varied` list draws with `element`";
  return ui::uniform_list(ui::ElementId(std::string(id)), keys_->size(),
                          [drawn = drawn_, rows = std::move(rows)](std::size_t begin, std::size_t end,
                                                                   ui::Window& w, ui::App& a) {
                            std::vector<ui::AnyElement> out;
                            out.reserve(end - begin);
                            for (std::size_t i = begin; i < end; ++i)
                              out.push_back(rows(i, w, a));
                            *drawn += out.size();
                            return out;
                          })
      .track_scroll(*handle)
      .size_full();
}

}  // namespace core_ui::long_list
