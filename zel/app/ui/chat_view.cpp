#include "zel/app/ui/chat_view.h"

#include <fmt/format.h>

#include <ctime>

#include "core/kit/ui/kit_button.h"
#include "core/kit/ui/log_view.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/message_actions.h"
#include "zel/app/ui/message_card.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/receipts.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

// FNV-1a over the parts of a row that change what it shows.
struct Hasher {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 0x100000001b3ull;
    }
  }
  template <class T>
  void pod(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(std::string_view s) {
    pod(s.size());
    bytes(s.data(), s.size());
  }
};

std::uint64_t message_hash(const zel_model::Msg& msg) {
  Hasher h;
  h.pod(msg.id);
  h.pod(msg.author.id);
  h.text(msg.author.name);
  h.text(msg.body);
  h.text(msg.title);
  h.pod(msg.at);
  h.pod(msg.edited_at.value_or(-1));
  h.pod(msg.deleted);
  h.pod(msg.machine);
  h.pod(msg.action);
  h.text(msg.event);
  h.pod(msg.replies);
  h.pod(msg.pinned_by.has_value());
  h.pod(msg.reply_to.has_value());
  for (const auto& r : msg.reactions) {
    h.text(r.emoji);
    h.pod(r.count);
    h.pod(r.mine);
  }
  for (const auto& f : msg.files)
    h.pod(f.id);
  h.pod(msg.seen.size());
  h.pod(msg.poll ? msg.poll->voters + 1 : 0);
  h.pod(msg.screen.has_value());
  h.pod(msg.call.has_value());
  h.pod(msg.game.has_value());
  h.pod(msg.meeting.has_value());
  return h.value;
}

// Which unsent messages a list shows after its messages.
std::vector<const state::Outgoing*> pending_of(const Zel& zel, ListKind kind, const ThreadView& view) {
  std::vector<const state::Outgoing*> out;
  if (kind == ListKind::Posts)
    return out;
  for (const auto& entry : zel.outbox) {
    if (entry.sent)
      continue;
    const bool ours =
        kind == ListKind::Open ? entry.thread == view.id : (!entry.thread && entry.space == view.space);
    if (ours)
      out.push_back(&entry);
  }
  return out;
}

bool has_lead(ListKind kind, const ThreadView& view) {
  return (kind != ListKind::Popped && view.more) || (view.messages->empty() && !view.more);
}

std::optional<std::size_t> last_of_mine(const Zel& zel, const std::vector<zel_model::Msg>& messages) {
  const std::int64_t me = zel.my_id().value_or(0);
  for (std::size_t i = messages.size(); i-- > 0;) {
    if (messages[i].author.id == me)
      return i;
  }
  return std::nullopt;
}

}  // namespace

std::int64_t local_day(const Zel& zel, std::int64_t at) {
  const std::int64_t local = at + zel.clock.utc_offset_minutes() * 60;
  return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

std::string clock_text(const Zel& zel, std::int64_t at) {
  const std::int64_t local = at + zel.clock.utc_offset_minutes() * 60;
  std::int64_t day = local % 86400;
  if (day < 0)
    day += 86400;
  return fmt::format("{}:{:02}", day / 3600, day / 60 % 60);
}

std::string date_text(const Zel& zel, std::int64_t at) {
  std::time_t t = static_cast<std::time_t>(at + zel.clock.utc_offset_minutes() * 60);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  return fmt::format("{}. {}. {}", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

std::string day_text(const Zel& zel, std::int64_t at) {
  const std::int64_t today = local_day(zel, zel.clock.unix_now());
  const std::int64_t day = local_day(zel, at);
  if (day == today)
    return tr("Today");
  if (day == today - 1)
    return tr("Yesterday");
  return date_text(zel, at);
}

AnyElement day_divider(const Zel& zel, std::int64_t at, const Zoom& z) {
  return ::ui::div()
      .flex_row()
      .items_center()
      .gap(z.px(10))
      .text_color(tok(Token::TextMuted))
      .child(::ui::div().h(1).flex_grow(1).bg(tok(Token::Line)))
      .child(::ui::text(day_text(zel, at)).text_size(z.px(12)).font_weight(600))
      .child(::ui::div().h(1).flex_grow(1).bg(tok(Token::Line)));
}

namespace {

// The time of the first loaded message carries its day when it is not today.
AnyElement message_time(const Zel& zel,
                        const zel_model::Msg& msg,
                        std::size_t index,
                        bool hover,
                        const Zoom& z) {
  std::string text = clock_text(zel, msg.at);
  if (index == 0 && local_day(zel, msg.at) != local_day(zel, zel.clock.unix_now()))
    text = day_text(zel, msg.at) + ", " + text;
  auto element = ::ui::div()
                     .flex_none()
                     .text_color(tok(Token::TextMuted))
                     .child(::ui::text(std::move(text)).text_size(z.px(12)));
  if (hover)
    element.invisible().group_hover("msg", [](auto& s) { s.visible(); });
  return element;
}

// One-to-one chats (and spaces not loaded) show short receipts and no author names; rooms and group
// chats name their authors.
bool pair_form(const Zel& zel, std::int64_t space) {
  const zel_model::Space* found = zel.find_space(space);
  if (!found)
    return true;
  if (found->kind == "direct")
    return !(found->group || found->members >= 3);
  return found->kind != "room";
}

AnyElement hover_action(std::string id,
                        Icon icon,
                        std::string_view tip,
                        ::ui::WeakEntity<Zel> root,
                        std::function<void(Zel&, ::ui::Context<Zel>&)> act,
                        const Zoom& z) {
  return ::ui::div()
      .id(::ui::ElementId(std::move(id)))
      .size(z.px(26))
      .flex()
      .items_center()
      .justify_center()
      .rounded(z.px(6))
      .cursor_pointer()
      .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
      .tooltip(tip_box(tr(tip), z))
      .on_click([root, act = std::move(act)](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
        (void)root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { act(zel, cx); });
      })
      .child(icon_element(icon, z.px(15), tok(Token::TextMuted)));
}

// The hover actions of a message row.
AnyElement message_menu(const Zel& zel,
                        const zel_model::Msg& msg,
                        ::ui::WeakEntity<Zel> root,
                        const Zoom& z) {
  const std::int64_t id = msg.id;
  auto bar = ::ui::div()
                 .absolute()
                 .top(z.px(-10))
                 .right(z.px(8))
                 .flex_row()
                 .gap(z.px(2))
                 .p(z.px(2))
                 .rounded(z.px(8))
                 .bg(tok(Token::Raised))
                 .border(1)
                 .border_color(tok(Token::Line))
                 .invisible()
                 .group_hover("msg", [](auto& s) { s.visible(); })
                 .child(hover_action(
                     fmt::format("rp-{}", id), Icon::Chat, "Reply", root,
                     [id](Zel& zel, auto& cx) { start_reply(zel, id, cx); }, z));
  if (msg.author.id == zel.my_id().value_or(-1) && !msg.poll && !msg.screen) {
    bar.child(hover_action(
        fmt::format("ed-{}", id), Icon::Pencil, "Edit", root,
        [id](Zel& zel, auto& cx) { start_edit(zel, id, cx); }, z));
  }
  bar.child(hover_action(
      fmt::format("fw-{}", id), Icon::Forward, "Forward", root,
      [id](Zel& zel, auto& cx) { start_forward(zel, id, cx); }, z));
  bar.child(hover_action(
      fmt::format("ln-{}", id), Icon::Link, "Copy link", root,
      [id](Zel& zel, auto& cx) { copy_message_link(zel, id, cx); }, z));
  return bar;
}

AnyElement chat_message_row(const Zel& zel,
                            const ::ui::WeakEntity<Zel>& root,
                            ListKind kind,
                            const ThreadView& view,
                            std::size_t index,
                            const Zoom& z) {
  const auto& messages = *view.messages;
  const zel_model::Msg& msg = messages[index];
  // The open conversation names every author, as its message view does.
  const bool pair = kind != ListKind::Open && pair_form(zel, view.space);
  const bool compact = zel.compact;
  const bool mine_last = last_of_mine(zel, messages) == index;
  bool new_day = false;
  bool grouped = false;
  if (index > 0) {
    const zel_model::Msg& previous = messages[index - 1];
    new_day = !same_day(zel, previous.at, msg.at);
    grouped = !new_day && grouped_with(zel, previous, msg);
  }
  const float avatar = compact ? 24 : 32;
  auto outer = ::ui::div().flex_col();
  if (new_day)
    outer.child(::ui::div().py(z.px(compact ? 6 : 10)).child(day_divider(zel, msg.at, z)));
  AnyElement receipt;
  if (mine_last) {
    if (auto line = read_receipt(zel, msg, pair, true, z); !line.empty())
      receipt = ::ui::div().pl(z.px(compact ? 32 : 40)).pt(z.px(2)).child(std::move(line));
  }
  if (msg.is_system_line()) {
    outer.child(
        ::ui::div().when(!grouped, [&](auto& d) { d.mt(z.px(compact ? 4 : 8)); }).child(system_line(msg, z)));
    outer.child(std::move(receipt));
    return outer;
  }

  auto left = ::ui::div().w(z.px(avatar)).flex_none().flex_row().justify_end();
  if (grouped) {
    left.child(message_time(zel, msg, index, true, z));
  } else {
    left.child(
        ::ui::div()
            .id(::ui::ElementId("face", static_cast<std::size_t>(msg.id)))
            .cursor_pointer()
            .on_click([root, who = msg.author](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
              (void)root.update(app,
                                [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.open_person_card(who, cx); });
            })
            .child(person_avatar(zel, msg.author, z.px(avatar))));
  }

  auto text = ::ui::div().flex_col().gap(z.px(2)).flex_grow(1).flex_shrink(1).min_w(0);
  if (!grouped) {
    auto header = ::ui::div().flex_row().items_center().gap(z.px(8));
    if (!(pair && !compact)) {
      header.child(
          ::ui::div()
              .id(::ui::ElementId("chat-author", index))
              .cursor_pointer()
              .text_color(tok(Token::Accent))
              .on_click([root, who = msg.author](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                (void)root.update(app,
                                  [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.open_person_card(who, cx); });
              })
              .child(::ui::text(msg.author.name).text_size(z.px(14)).font_weight(600)));
    }
    if (msg.machine) {
      header.child(
          ::ui::div().text_color(tok(Token::TextMuted)).child(::ui::text(tr("App")).text_size(z.px(12))));
    }
    header.child(message_time(zel, msg, index, false, z));
    text.child(std::move(header));
  }
  auto content = ::ui::div()
                     .id(::ui::ElementId("chat-message", static_cast<std::size_t>(msg.id)))
                     .flex_col()
                     .gap(z.px(2))
                     .w_full()
                     .min_w(0);
  if (msg.reply_to)
    content.child(quote_box(msg.reply_to->author.name, msg.reply_to->excerpt, z));
  auto card_box = ::ui::div().w_full().child(message_card(zel, msg, z));
  if (!msg.deleted) {
    const float limit = msg.call ? 440 : msg.game ? 328 : msg.poll ? 388 : msg.meeting ? 488 : 0;
    if (limit > 0)
      card_box.max_w(z.px(limit));
  }
  content.child(std::move(card_box));
  text.child(std::move(content));
  if (!msg.reactions.empty())
    text.child(reaction_row(root, msg, z));
  if (!mine_last)
    text.child(read_receipt(zel, msg, pair, false, z));

  const bool target = zel.pending_scroll && *zel.pending_scroll == msg.id;
  auto row = ::ui::div()
                 .id(::ui::ElementId("chat-msg", index))
                 .group("msg")
                 .relative_pos()
                 .flex_row()
                 .items_start()
                 .gap(z.px(8))
                 .py(z.px(1))
                 .rounded(z.px(8))
                 .hover([](auto& s) { s.bg(tok(Token::FillSelected, 0.6f)); })
                 .when(target, [](auto& d) { d.bg(tok(Token::AccentSoft)); })
                 .when(!grouped, [&](auto& d) { d.mt(z.px(compact ? 4 : 8)); })
                 .child(std::move(left))
                 .child(std::move(text));
  if (kind != ListKind::Popped && !msg.deleted)
    row.child(message_menu(zel, msg, root, z));
  outer.child(std::move(row));
  outer.child(std::move(receipt));
  return outer;
}

AnyElement pending_row(const state::Outgoing& entry, const Zoom& z) {
  return ::ui::div()
      .flex_row()
      .gap(z.px(8))
      .pl(z.px(40))
      .py(z.px(4))
      .text_color(tok(entry.failure ? Token::Alert : Token::TextMuted))
      .child(::ui::div().flex_grow(1).min_w(0).child(::ui::text(entry.body)))
      .child(::ui::text(entry.failure ? *entry.failure : tr("Sending…")).text_size(z.px(12)).flex_none());
}

AnyElement lead_row(const ::ui::WeakEntity<Zel>& root,
                    ListKind kind,
                    std::int64_t id,
                    const ThreadView& view,
                    const Zoom& z) {
  if (view.more) {
    return ::ui::div().flex_row().justify_center().child(
        ::ui::div()
            .id("older")
            .px(z.px(8))
            .py(z.px(4))
            .rounded(z.px(8))
            .cursor_pointer()
            .text_color(tok(Token::Accent))
            .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
            .on_click([root, kind, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
              (void)root.update(app, [&](Zel& zel, ::ui::Context<Zel>&) { load_older(zel, kind, id); });
            })
            .child(::ui::text(tr("Load older")).text_size(z.px(12))));
  }
  return ::ui::div()
      .flex_col()
      .items_center()
      .pt(z.px(64))
      .text_color(tok(Token::TextMuted))
      .child(
          ::ui::text(tr(kind == ListKind::Posts ? "No posts yet" : "No messages yet")).text_size(z.px(14)));
}

// The conversation's log, kept while the window draws it.
struct LogState {
  core_ui::log::LogView log;
};

}  // namespace

std::optional<ThreadView> thread_view(const Zel& zel, ListKind kind, std::int64_t id) {
  switch (kind) {
    case ListKind::Open:
      if (!zel.open_thread)
        return std::nullopt;
      return ThreadView{zel.open_thread->id,   zel.open_thread->space,     zel.open_thread->domain,
                        zel.open_thread->more, &zel.open_thread->messages, zel.open_thread->first_unread};
    case ListKind::Chat: {
      if (!zel.open_space_detail)
        return std::nullopt;
      const auto* chat = std::get_if<zel_model::Chat>(&*zel.open_space_detail);
      if (!chat)
        return std::nullopt;
      std::int64_t domain = 0;
      if (zel.account) {
        for (const auto& d : zel.account->domains) {
          for (const auto& s : d.spaces) {
            if (s.id == chat->space && domain == 0)
              domain = d.id;
          }
        }
      }
      return ThreadView{chat->thread.value_or(0), chat->space, domain, chat->more,
                        &chat->messages,          std::nullopt};
    }
    case ListKind::Popped: {
      auto found = zel.popped_out.find(id);
      if (found == zel.popped_out.end())
        return std::nullopt;
      const auto& chat = found->second;
      return ThreadView{chat.thread.value_or(0), chat.space, 0, chat.more, &chat.messages, std::nullopt};
    }
    case ListKind::Posts:
      return std::nullopt;
  }
  return std::nullopt;
}

bool same_day(const Zel& zel, std::int64_t a, std::int64_t b) {
  return local_day(zel, a) == local_day(zel, b);
}

bool grouped_with(const Zel& zel, const zel_model::Msg& previous, const zel_model::Msg& msg) {
  return same_day(zel, previous.at, msg.at) && previous.author.id == msg.author.id &&
         msg.at - previous.at < 300;
}

std::vector<core_ui::log::RowKey> conversation_row_list(const Zel& zel,
                                                        ListKind kind,
                                                        const ThreadView& view) {
  const auto& messages = *view.messages;
  const auto pending = pending_of(zel, kind, view);
  std::vector<core_ui::log::RowKey> rows;
  rows.reserve(messages.size() + pending.size() + 2);
  if (has_lead(kind, view)) {
    Hasher h;
    h.pod(view.more);
    h.pod(messages.empty());
    rows.push_back({kLeadKey, h.value});
  }
  const auto mine = last_of_mine(zel, messages);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const auto& msg = messages[i];
    Hasher h;
    h.pod(message_hash(msg));
    h.pod(i == 0 || !grouped_with(zel, messages[i - 1], msg));
    h.pod(i == 0 || !same_day(zel, messages[i - 1].at, msg.at));
    h.pod(zel.compact);
    h.pod(zel.pending_scroll == msg.id);
    h.pod(mine == i);
    h.pod(view.first_unread == msg.id);
    h.pod(zel.edit_target.composer != 255 && zel.edit_target.message == msg.id);
    rows.push_back({static_cast<std::uint64_t>(msg.id), h.value});
  }
  for (const auto* entry : pending) {
    Hasher h;
    h.pod(entry->sent);
    h.pod(entry->failure.has_value());
    h.pod(entry->thread.has_value());
    h.pod(entry->pending);
    rows.push_back({static_cast<std::uint64_t>(entry->pending) | kPendingBit, h.value});
  }
  return rows;
}

void load_older(Zel& zel, ListKind kind, std::int64_t id) {
  auto view = thread_view(zel, kind, id);
  if (!view || kind == ListKind::Popped || !view->more)
    return;
  const zel_model::Msg* first = view->messages->empty() ? nullptr : &view->messages->front();
  switch (kind) {
    case ListKind::Posts:
      zel.send(c::LoadSpaceFeed{view->space, first ? first->thread : std::nullopt});
      break;
    case ListKind::Chat:
      zel.send(c::LoadSpaceChat{view->space, first ? std::optional(first->id) : std::nullopt});
      break;
    default:
      zel.send(c::LoadOlderMessages{view->id, first ? first->id : 0});
      break;
  }
}

AnyElement conversation_rows(const ::ui::Entity<Zel>& root,
                             ListKind kind,
                             std::int64_t id,
                             ::ui::Window& window,
                             ::ui::App& app) {
  const Zel& zel = root.read(app);
  auto view = thread_view(zel, kind, id);
  if (!view)
    return {};
  const char* name = kind == ListKind::Open     ? "log-newest"
                     : kind == ListKind::Chat   ? "chat-newest"
                     : kind == ListKind::Popped ? "popped-newest"
                                                : "posts-newest";
  auto& log =
      window.element_state<LogState>(window.global_id_of(::ui::ElementId(name)), [] { return LogState{}; })
          .log;
  log.set_owner(static_cast<std::uint64_t>(kind == ListKind::Open ? view->id : view->space));
  log.set_keys(conversation_row_list(zel, kind, *view));
  if (kind != ListKind::Popped) {
    log.on_top([weak = root.downgrade(), kind, id](::ui::Window&, ::ui::App& app) {
      (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>&) { load_older(zel, kind, id); });
    });
  }
  const Zoom z = app.default_global<Zoom>();
  const float spacing = kind == ListKind::Posts ? (zel.compact ? 8 : 14) : kind == ListKind::Open ? 2 : 0;
  return ::ui::div().flex_col().flex_grow(1).flex_shrink(1).flex_basis(0).min_h(0).child(log.render(
      name,
      [root, kind, id, spacing, z](std::size_t index, ::ui::Window&, ::ui::App& app) -> AnyElement {
        const Zel& zel = root.read(app);
        auto view = thread_view(zel, kind, id);
        if (!view)
          return ::ui::div();
        const auto pending = pending_of(zel, kind, *view);
        const std::size_t lead = has_lead(kind, *view) ? 1 : 0;
        const std::size_t count = view->messages->size();
        const std::size_t total = lead + count + pending.size();
        AnyElement inner;
        if (index < lead) {
          inner = lead_row(root.downgrade(), kind, id, *view, z);
        } else if (index - lead < count) {
          inner = chat_message_row(zel, root.downgrade(), kind, *view, index - lead, z);
        } else if (index - lead - count < pending.size()) {
          inner = pending_row(*pending[index - lead - count], z);
        }
        return ::ui::div()
            .px(z.px(20))
            .when(index == 0, [&](auto& d) { d.pt(z.px(16)); })
            .pb(z.px(index + 1 == total ? 16 : spacing))
            .child(std::move(inner));
      },
      window, app));
}

}  // namespace zel_app::ui
