#pragma once

// The scrolling list of a conversation: a row for older messages (or the
// empty state) on top, the messages, and the user's unsent messages at the
// end. Only the rows in view are built; each row carries a content hash so
// that only changed rows are measured again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/kit/ui/row_keys.h"
#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

// Which conversation a list shows.
enum class ListKind : std::uint8_t {
  Posts = 0,   // a channel's posts
  Chat = 1,    // the open chat space's messages
  Popped = 2,  // a popped-out chat, by its space id
  Open = 3,    // the open conversation
};

// The conversation a list kind shows, as the list reads it.
struct ThreadView {
  std::int64_t id = 0;
  std::int64_t space = 0;
  std::int64_t domain = 0;
  bool more = false;
  const std::vector<zel_model::Msg>* messages = nullptr;
  std::optional<std::int64_t> first_unread;
};
std::optional<ThreadView> thread_view(const state::Zel& zel, ListKind kind, std::int64_t id);

// The key of the leading row, and the bit that keeps unsent messages' keys apart from message ids.
inline constexpr std::uint64_t kLeadKey = ~std::uint64_t{0};
inline constexpr std::uint64_t kPendingBit = std::uint64_t{1} << 62;

// The rows of a conversation, in display order: the key and a digest of what the row shows.
std::vector<core_ui::log::RowKey> conversation_row_list(const state::Zel& zel,
                                                        ListKind kind,
                                                        const ThreadView& view);

// The day of an instant in the user's zone, counted from 1970-01-01.
std::int64_t local_day(const state::Zel& zel, std::int64_t at);
// "9:05" in the user's zone.
std::string clock_text(const state::Zel& zel, std::int64_t at);
// "Today", "Yesterday" or "18. 12. 2026".
std::string day_text(const state::Zel& zel, std::int64_t at);
std::string date_text(const state::Zel& zel, std::int64_t at);
// A line across with the day's text in the middle.
::ui::AnyElement day_divider(const state::Zel& zel, std::int64_t at, const Zoom& z);
// Whether two instants fall on the same day in the user's zone.
bool same_day(const state::Zel& zel, std::int64_t a, std::int64_t b);
// A message directly under one of the same author within 300 s on the same day shows no header.
bool grouped_with(const state::Zel& zel, const zel_model::Msg& previous, const zel_model::Msg& msg);

// Queues the request for the page before the oldest loaded message; nothing when there is none.
void load_older(state::Zel& zel, ListKind kind, std::int64_t id);

// The list element of the conversation the kind shows.
::ui::AnyElement conversation_rows(const ::ui::Entity<state::Zel>& root,
                                   ListKind kind,
                                   std::int64_t id,
                                   ::ui::Window& window,
                                   ::ui::App& app);

}  // namespace zel_app::ui
