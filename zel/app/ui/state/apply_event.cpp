// The push events of the live socket applied to the root state.

#include <algorithm>

#include "core/i18n/i18n.h"
#include "zel/app/ui/state/shown.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

namespace {

namespace c = zel_model::net::command;
namespace live = zel_model::live;

constexpr std::size_t kToastChars = 140;
constexpr auto kRingExpiry = std::chrono::seconds(31);

// Cut after `limit` characters (not bytes) with an ellipsis appended.
std::string cut_text(std::string_view text, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue;
    if (chars == limit)
      return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
    ++chars;
  }
  return std::string(text);
}

bool wants_attention(zel_model::Notify notify) {
  return notify == zel_model::Notify::Interrupt;
}

struct Apply {
  Zel& zel;
  ::ui::Context<Zel>& cx;

  std::string thread_title(std::int64_t thread, const zel_model::Who& author) const {
    for (const auto& row : zel.inbox) {
      if (row.thread != thread)
        continue;
      if (zel.is_chat_space(row.space))
        return row.space_name;
      return row.title.empty() ? row.space_name : row.title;
    }
    return author.name;
  }

  void page_of_space(std::int64_t space) const {
    if (zel.is_chat_space(space)) {
      zel.send(c::LoadSpaceChat{space, std::nullopt});
    } else {
      zel.send(c::LoadSpaceFeed{space, std::nullopt});
    }
  }

  bool is_open_space(std::int64_t space) const {
    return zel.place.kind == PlaceKind::Space && zel.place.id == space;
  }

  void operator()(live::Message& m) {
    zel.typing_by_thread.erase(m.thread);
    const auto me = zel.my_id();
    const bool mine = me ? m.author.id == *me : m.author.id == 0;
    if (mine && m.files.empty()) {
      auto it = std::find_if(zel.outbox.begin(), zel.outbox.end(), [&](const Outgoing& out) {
        return out.thread == m.thread && out.body == m.body;
      });
      if (it != zel.outbox.end())
        zel.outbox.erase(it);
    }
    if (wants_attention(m.notify) && !zel.in_quiet_hours()) {
      zel.flash_window(cx);
      const bool call_notice = m.body == "Hovor" && m.files.empty();
      if (!mine && !call_notice && !zel.on_screen(m.thread)) {
        zel.show_toast(Toast{ToastKind::Message,
                             m.author.name,
                             thread_title(m.thread, m.author),
                             cut_text(m.body, kToastChars),
                             m.thread,
                             true,
                             {}},
                       cx);
      }
    }
    if (zel.open_thread && zel.open_thread->id == m.thread) {
      auto& messages = zel.open_thread->messages;
      const bool known = std::any_of(messages.begin(), messages.end(),
                                     [&](const zel_model::Msg& msg) { return msg.id == m.id; });
      if (!known) {
        zel_model::Msg msg;
        msg.id = m.id;
        msg.author = m.author;
        msg.body = m.body;
        msg.at = m.at;
        msg.files = m.files;
        if (m.screen)
          msg.screen = *m.screen;
        msg.machine = m.machine;
        msg.action = m.action;
        msg.event = m.event;
        msg.about = m.about;
        msg.mentions_me = me && std::any_of(m.mentions.begin(), m.mentions.end(),
                                            [&](const zel_model::UserId& u) { return u.value == *me; });
        messages.push_back(std::move(msg));
        if (zel.open_thread->waiting_on && zel.open_thread->waiting_on->id == m.author.id) {
          zel.open_thread->state = "open";
          zel.open_thread->waiting_on.reset();
        }
        zel.send(c::MarkThreadSeen{m.thread});
      }
    }
    if (zel.replies_by_thread.contains(m.thread))
      zel.send(c::ReloadThread{m.thread});
    for (const auto& [space, chat] : zel.popped_out) {
      auto expanded = zel.expanded_threads.find(space);
      if (expanded != zel.expanded_threads.end() && expanded->second != m.thread)
        continue;
      zel.send(c::LoadSpaceChat{space, std::nullopt});
    }
    zel.queue_refresh_set();
  }

  void operator()(live::ThreadState& e) {
    if (zel.open_thread && zel.open_thread->id == e.thread) {
      zel.open_thread->state = e.state;
      zel.open_thread->waiting_on = e.who;
    }
    zel.queue_refresh_set();
  }

  void operator()(live::Presence& e) {
    if (e.online) {
      zel.online_people.insert(e.who.id);
    } else {
      zel.online_people.erase(e.who.id);
    }
  }

  void operator()(live::Typing& e) {
    if (zel.my_id() == e.who.id)
      return;
    zel.typing_by_thread[e.thread] = Typing{e.who.name, cx->now()};
  }

  void operator()(live::MessageEdited& e) {
    for_each_copy(zel, e.id, [&](zel_model::Msg& msg) {
      msg.body = e.body;
      msg.edited_at = e.edited_at;
    });
    zel.send(c::LoadInbox{});
    zel.reload_open_space();
  }

  void operator()(live::MessageDeleted& e) {
    const std::string deleted(core_i18n::tr("message was deleted"));
    for_each_copy(zel, e.id, [&](zel_model::Msg& msg) {
      msg.body = deleted;
      msg.deleted = true;
      msg.reactions.clear();
    });
    zel.reload_open_space();
  }

  void operator()(live::ViewChanged& e) {
    for_each_copy(zel, e.id, [&](zel_model::Msg& msg) { msg.screen = e.screen; });
  }

  void operator()(live::Reacted& e) {
    if (wants_attention(e.notify) && !zel.in_quiet_hours())
      zel.flash_window(cx);
    const bool mine = zel.my_id() == e.who.id;
    for_each_copy(zel, e.message, [&](zel_model::Msg& msg) {
      auto it = std::find_if(msg.reactions.begin(), msg.reactions.end(),
                             [&](const zel_model::Reaction& r) { return r.emoji == e.emoji; });
      if (e.on) {
        if (it == msg.reactions.end()) {
          msg.reactions.push_back(zel_model::Reaction{e.emoji, 0, false, {}});
          it = msg.reactions.end() - 1;
        }
        const bool counted = std::any_of(it->who.begin(), it->who.end(),
                                         [&](const zel_model::Who& w) { return w.id == e.who.id; });
        if (!counted) {
          it->who.push_back(e.who);
          ++it->count;
          if (mine)
            it->mine = true;
        }
      } else if (it != msg.reactions.end()) {
        auto who = std::find_if(it->who.begin(), it->who.end(),
                                [&](const zel_model::Who& w) { return w.id == e.who.id; });
        if (who != it->who.end()) {
          it->who.erase(who);
          if (it->count > 0)
            --it->count;
        }
        if (mine)
          it->mine = false;
        if (it->count == 0)
          msg.reactions.erase(it);
      }
    });
    zel.send(c::LoadActivity{zel.activity_filter});
    if (zel.place.kind == PlaceKind::Calls)
      zel.send(c::LoadCalls{zel.calls_filter});
  }

  void operator()(live::SpacesChanged&) { zel.send(c::LoadMe{}); }

  void operator()(live::Pinned& e) {
    for_each_copy(zel, e.message, [&](zel_model::Msg& msg) { msg.pinned_by = e.who; });
  }

  void operator()(live::StatusChanged& e) {
    const Presence presence = parse_presence(e.status);
    if (zel.my_id() == e.who.id && zel.account) {
      auto& settings = zel.account->settings;
      zel.my_presence = presence;
      if (e.status != "in-call" && e.status != settings.status) {
        settings.status = e.status;
        settings.status_until.reset();
      }
      if (e.note != settings.note) {
        settings.note = e.note;
        settings.note_until.reset();
      }
      if (!e.ooo && settings.ooo && settings.ooo->to <= zel.clock.unix_now())
        settings.ooo.reset();
    }
    for (auto& [domain, people] : zel.people_by_domain) {
      for (auto& person : people) {
        if (person.id != e.who.id)
          continue;
        person.status = e.status;
        person.label = std::string(presence_label(presence));
        person.note = e.note;
        person.ooo = e.ooo;
      }
    }
  }

  void operator()(live::TopicChanged& e) {
    if (zel.open_thread && zel.open_thread->space == e.space)
      zel.open_thread->topic = e.topic;
  }

  void operator()(live::CallChanged& e) {
    if (!e.tile) {
      if (zel.open_thread && zel.open_thread->id == e.thread)
        zel.send(c::LoadThread{e.thread});
      zel.send(c::LoadInbox{});
      zel.reload_activity();
      zel.reload_open_space();
      return;
    }
    const zel_model::CallTile& tile = *e.tile;
    for_each_shown_message(zel, [&](zel_model::Msg& msg) {
      if (msg.call && msg.call->id == tile.id)
        msg.call = tile;
    });
    if (zel.pending_ring && zel.pending_ring->call == tile.id) {
      zel.pending_ring.reset();
      const auto me = zel.my_id();
      const auto took_part = [&](const std::vector<zel_model::Who>& people) {
        return std::any_of(people.begin(), people.end(), [&](const zel_model::Who& w) { return me == w.id; });
      };
      if (tile.state == "missed" && !took_part(tile.joined) && !took_part(tile.here)) {
        zel.show_toast(Toast{ToastKind::MissedCall,
                             tile.started_by.name,
                             std::string(core_i18n::tr("Missed call")),
                             "",
                             e.thread,
                             false,
                             {}},
                       cx);
      }
    }
    if (zel.current_call && zel.current_call->id == tile.id) {
      zel.current_call->meeting = tile.kind == "meeting";
      zel.current_call->own = zel.my_id() == tile.started_by.id;
      if (tile.is_over())
        zel.current_call.reset();
    }
    if (zel.open_thread && zel.open_thread->id == e.thread)
      zel.send(c::LoadThread{e.thread});
    zel.queue_refresh_set();
  }

  void operator()(live::Seen& e) {
    if (!zel.open_space_detail || zel.my_id() == e.who.id)
      return;
    auto* chat = std::get_if<zel_model::Chat>(&*zel.open_space_detail);
    if (!chat || chat->space != e.space)
      return;
    const auto me = zel.my_id();
    const auto by_name = [](const zel_model::Who& a, const zel_model::Who& b) { return a.name < b.name; };
    for (auto& msg : chat->messages) {
      if (msg.deleted || msg.author.id != me)
        continue;
      if (std::none_of(msg.seen.begin(), msg.seen.end(),
                       [&](const zel_model::Who& w) { return w.id == e.who.id; })) {
        msg.seen.push_back(e.who);
        std::sort(msg.seen.begin(), msg.seen.end(), by_name);
      }
    }
    if (std::none_of(chat->seen_by.begin(), chat->seen_by.end(),
                     [&](const zel_model::Who& w) { return w.id == e.who.id; })) {
      chat->seen_by.push_back(e.who);
    }
  }

  void operator()(live::TabsChanged& e) {
    if (zel.tabs_by_space.contains(e.space))
      zel.send(c::LoadSpaceTabs{e.space});
  }

  void operator()(live::CallRinging& e) {
    if (zel.current_call && zel.current_call->id == e.call)
      return;
    zel.pending_ring = Ring{e.from, thread_title(e.thread, e.from), e.kind, e.call, e.thread};
    const std::int64_t call = e.call;
    cx.spawn([call](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
        co_await app.timer(kRingExpiry);
        (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.expire_ring(call, cx); });
      }).detach();
  }

  void operator()(live::Nudge& e) {
    if (!wants_attention(e.notify) || zel.in_quiet_hours())
      return;
    zel.flash_window(cx);
    if (!zel.on_screen(e.thread)) {
      zel.show_toast(Toast{ToastKind::Nudge,
                           e.author.name,
                           thread_title(e.thread, e.author),
                           cut_text(e.body, kToastChars),
                           e.thread,
                           false,
                           {}},
                     cx);
    }
  }

  void operator()(live::MeetingInvited& e) {
    zel.send(c::LoadMeetings{});
    zel.send(c::LoadActivity{zel.activity_filter});
    if (zel.place.kind == PlaceKind::Calls)
      zel.send(c::LoadCalls{zel.calls_filter});
    if (!wants_attention(e.notify) || zel.in_quiet_hours())
      return;
    zel.flash_window(cx);
    zel.show_toast(Toast{ToastKind::Invitation,
                         e.from.name,
                         std::string(core_i18n::tr("Meeting invitation")),
                         e.title,
                         e.meeting,
                         false,
                         {}},
                   cx);
  }

  void operator()(live::MeetingChanged& e) {
    if (!zel.open_space_detail || zel.place.kind != PlaceKind::Space || !zel.place.id)
      return;
    for (const zel_model::Msg* msg : detail_messages(*zel.open_space_detail)) {
      if (msg->meeting && msg->meeting->id == e.meeting) {
        zel.send(c::LoadMeetings{});
        page_of_space(*zel.place.id);
        return;
      }
    }
  }

  void operator()(live::GameChanged& e) {
    if (is_open_space(e.space))
      page_of_space(e.space);
  }

  void operator()(live::PollChanged& e) {
    if (is_open_space(e.space))
      page_of_space(e.space);
    if (zel.open_thread && zel.open_thread->id == e.thread)
      zel.send(c::LoadThread{e.thread});
    if (zel.replies_by_thread.contains(e.thread))
      zel.send(c::ReloadThread{e.thread});
    if (zel.popped_out.contains(e.space))
      zel.send(c::LoadSpaceChat{e.space, std::nullopt});
  }

  void operator()(live::FilesChanged&) { zel.send(c::LoadFiles{}); }

  void operator()(live::ChatLast& e) {
    if (!zel.account)
      return;
    for (auto& domain : zel.account->domains) {
      for (auto& space : domain.spaces) {
        if (space.id == e.space)
          space.last = e.last;
      }
    }
  }
};

}  // namespace

void Zel::apply_event(zel_model::Live live, ::ui::Context<Zel>& cx) {
  std::visit(Apply{*this, cx}, static_cast<zel_model::Live::variant&>(live));
}

}  // namespace zel_app::ui::state
