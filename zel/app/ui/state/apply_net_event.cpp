// The network engine's events applied to the root state: one event per update,
// in arrival order. Every kind has its own handler, so a new kind does not
// compile until it is handled here.

#include <algorithm>
#include <filesystem>

#include "core/i18n/i18n.h"
#include "zel/app/tasks/desktop.h"
#include "zel/app/tasks/report.h"
#include "zel/app/tasks/window_ops.h"
#include "zel/app/ui/state/helpers.h"
#include "zel/app/ui/state/shown.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

namespace {

namespace c = zel_model::net::command;
namespace ev = zel_model::net::event;

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

struct ApplyNet {
  Zel& zel;
  ::ui::Context<Zel>& cx;

  void drop_outbox_of_space(std::int64_t space) {
    std::erase_if(zel.outbox, [&](const Outgoing& out) { return out.space == space && !out.thread; });
  }
  void drop_outbox_of_thread(std::int64_t thread) {
    std::erase_if(zel.outbox, [&](const Outgoing& out) { return out.thread == thread; });
  }
  bool is_open_space(std::int64_t space) const {
    return zel.place.kind == PlaceKind::Space && zel.place.id == space;
  }

  void operator()(ev::ReportSent& e) {
    tasks::report_outcome(zel, e.failure, cx.app());
    if (!e.failure)
      zel.notice = std::string(core_i18n::tr("Report sent"));
  }
  // The event carries the logo's version; the address is made from it.
  void operator()(ev::Branding& e) {
    zel.branding_logo.reset();
    if (!e.logo)
      return;
    zel.branding_logo = branding_logo_url(zel.server_base, *e.logo);
    zel.fetch_picture(*zel.branding_logo);
  }
  void operator()(ev::GameKinds& e) { zel.game_kinds = std::move(e.kinds); }
  void operator()(ev::GameUpdated&) { zel.reload_open_space(); }
  void operator()(ev::FeedLoaded& e) {
    const std::int64_t space = e.feed.space;
    for (const auto& item : e.feed.items) {
      std::erase_if(zel.outbox,
                    [&](const Outgoing& out) { return out.space == space && out.body == item.head.body; });
    }
    if (zel.is_chat_space(space)) {
      zel.send(c::LoadSpaceChat{space, std::nullopt});
      return;
    }
    if (!is_open_space(space))
      return;
    auto* shown = zel.open_space_detail ? std::get_if<zel_model::Feed>(&*zel.open_space_detail) : nullptr;
    if (e.older && shown && shown->space == space) {
      // A further page goes after what is loaded: the feed lists the newest first.
      for (auto& item : e.feed.items)
        shown->items.push_back(std::move(item));
      shown->more = e.feed.more;
      return;
    }
    for (const auto& item : e.feed.items) {
      zel.fetch_pictures_of({item.head});
      zel.fetch_pictures_of(item.tail);
    }
    zel.open_space_detail = std::move(e.feed);
    if (!e.older) {
      zel.send(c::LoadInbox{});
      zel.reload_activity();
    }
  }
  void operator()(ev::ChatLoaded& e) {
    const std::int64_t space = e.chat.space;
    if (e.chat.thread)
      zel.expanded_threads[space] = *e.chat.thread;
    if (!e.older)
      drop_outbox_of_space(space);
    if (zel.popped_out.contains(space) && !e.older)
      zel.popped_out[space] = e.chat;
    if (!is_open_space(space))
      return;
    zel.fetch_pictures_of(e.chat.messages);
    auto* shown = zel.open_space_detail ? std::get_if<zel_model::Chat>(&*zel.open_space_detail) : nullptr;
    if (e.older && shown && shown->space == space) {
      // Older messages go before the loaded ones.
      e.chat.messages.insert(e.chat.messages.end(), std::make_move_iterator(shown->messages.begin()),
                             std::make_move_iterator(shown->messages.end()));
      shown->messages = std::move(e.chat.messages);
      shown->more = e.chat.more;
      return;
    }
    zel.open_space_detail = std::move(e.chat);
  }
  void operator()(ev::PostCreated& e) {
    if (is_open_space(e.space))
      zel.reload_open_space();
  }
  void operator()(ev::SendProgress&) {}
  void operator()(ev::SendEnded&) {}
  void operator()(ev::ThreadReloaded& e) {
    const std::int64_t thread = e.conversation->id;
    drop_outbox_of_thread(thread);
    if (auto it = zel.replies_by_thread.find(thread); it != zel.replies_by_thread.end()) {
      it->second = {*e.conversation};
    }
    if (zel.open_thread && zel.open_thread->id == thread)
      zel.open_thread = *e.conversation;
    zel.send(c::LoadInbox{});
  }
  void operator()(ev::MeLoaded& e) {
    const zel_model::Me& me = *e.me;
    if (!zel.current_domain && !me.domains.empty())
      zel.current_domain = me.domains.front().id;
    if (zel.first_account) {
      zel.first_account = false;
      zel.send(c::LoadBranding{});
      zel.send(c::LoadUpdateRing{});
      zel.send(c::LoadGameKinds{});
      zel.send(c::SendCrashReport{});
      zel.my_presence = parse_presence(me.settings.status);
    }
    zel.account = me;
    if (zel.pending_open) {
      auto link = std::move(*zel.pending_open);
      zel.pending_open.reset();
      zel.reopened = zel.open_link(link, cx) || zel.reopened;
    }
    if (!zel.reopened) {
      zel.reopened = true;
      std::optional<std::int64_t> space;
      if (zel.reopen_space && zel.find_space(*zel.reopen_space))
        space = zel.reopen_space;
      if (!space) {
        auto order = zel.spaces_in_order();
        if (!order.empty())
          space = order.front()->id;
      }
      if (space && !zel.pending_link_thread)
        zel.open_space(*space);
    }
    for (const auto& domain : me.domains)
      zel.send(c::LoadDomainPeople{domain.id});
  }
  void operator()(ev::InboxLoaded& e) {
    zel.inbox = std::move(e.rows);
    if (zel.open_thread || zel.pending_link_thread)
      return;
    if (zel.reopen_thread) {
      const std::int64_t thread = *zel.reopen_thread;
      zel.reopen_thread.reset();
      if (std::any_of(zel.inbox.begin(), zel.inbox.end(),
                      [&](const zel_model::Row& r) { return r.thread == thread; })) {
        zel.open_thread_by_id(thread);
        return;
      }
    }
    if (zel.place.kind == PlaceKind::Inbox && !zel.inbox.empty())
      zel.open_thread_by_id(zel.inbox.front().thread);
  }
  void operator()(ev::SpaceThreads& e) {
    if (is_open_space(e.space))
      zel.space_threads = std::move(e.rows);
  }
  void operator()(ev::SearchResults& e) {
    if (e.query == zel.last_search || (zel.palette && e.query == zel.palette_query))
      zel.search_results = std::move(e.rows);
  }
  void operator()(ev::ThreadLoaded& e) {
    const zel_model::Conversation& page = *e.conversation;
    if (zel.pending_link_thread == page.id)
      zel.pending_link_thread.reset();
    if (zel.side_thread_asked == page.id) {
      zel.side_thread = page;
      return;
    }
    if (zel.post_thread.pending == page.id) {
      zel.post_thread.pending.reset();
      zel.post_thread.conversation = page;
      zel.send(c::LoadInbox{});
      return;
    }
    drop_outbox_of_thread(page.id);
    const bool same = zel.open_thread && zel.open_thread->id == page.id;
    if (!same) {
      zel.bot_commands.clear();
      zel.responders.clear();
      zel.send(c::LoadThreadCommands{page.id});
      zel.send(c::LoadThreadResponders{page.id});
    }
    zel.fetch_pictures_of(page.messages);
    zel.open_thread = page;
    zel.send(c::LoadInbox{});
    zel.reload_activity();
  }
  void operator()(ev::OlderMessages& e) {
    if (!zel.open_thread || zel.open_thread->id != e.conversation->id)
      return;
    auto messages = e.conversation->messages;
    messages.insert(messages.end(), zel.open_thread->messages.begin(), zel.open_thread->messages.end());
    zel.open_thread->messages = std::move(messages);
    zel.open_thread->more = e.conversation->more;
  }
  void operator()(ev::Notice& e) { zel.notice = std::move(e.text); }
  void operator()(ev::ThreadStarted& e) {
    zel.pending_new_thread = false;
    zel.open_thread_by_id(e.thread);
    zel.reload_open_space();
  }
  void operator()(ev::OpenSpace& e) {
    zel.send(c::LoadMe{});
    zel.open_space(e.space);
  }
  void operator()(ev::FileReadyToOpen& e) { zel_app::tasks::desktop().open_file(e.path); }
  void operator()(ev::FileSaved& e) {
    const std::string name = std::filesystem::path(e.path).filename().string();
    zel.notice = core_i18n::tr("Saved to Downloads: {name}", {{"name", name}});
  }
  void operator()(ev::PictureFetched& e) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(e.bytes.data());
    auto image = ::ui::Image::decode(std::span<const std::uint8_t>(data, e.bytes.size()));
    if (image)
      zel.pictures[e.url] = std::move(*image);
  }
  void operator()(ev::SavedLoaded& e) { zel.saved = std::move(e.rows); }
  void operator()(ev::ThreadCommands& e) { zel.bot_commands = std::move(e.commands); }
  void operator()(ev::ThreadResponders& e) { zel.responders = std::move(e.responders); }
  void operator()(ev::RunCommand& e) {
    tasks::run_slash_command(zel, std::move(e.command), std::move(e.params), cx);
  }
  void operator()(ev::DomainPeople& e) { zel.people_by_domain[e.domain] = std::move(e.people); }
  void operator()(ev::SpaceMembers& e) { zel.members_by_space[e.space] = std::move(e.members); }
  void operator()(ev::DomainTeams& e) { zel.teams_by_domain[e.domain] = std::move(e.teams); }
  void operator()(ev::TeamMembers& e) { zel.members_by_team[e.team] = std::move(e.members); }
  void operator()(ev::TeamChannels& e) { zel.channels_by_team[e.team] = std::move(e.channels); }
  void operator()(ev::DeletedChannels& e) { zel.deleted_channels[e.team] = std::move(e.channels); }
  void operator()(ev::TeamActivity&) {}
  void operator()(ev::SpaceTabs& e) { zel.tabs_by_space[e.space] = std::move(e.tabs); }
  void operator()(ev::SpaceHooks&) {}
  void operator()(ev::SpaceOutHooks&) {}
  void operator()(ev::HookAddress&) {}
  void operator()(ev::DomainChannels&) {}
  void operator()(ev::SpacePinned&) {}
  void operator()(ev::SpaceFiles&) {}
  void operator()(ev::DriveFolder&) {}
  void operator()(ev::DriveHome&) {}
  void operator()(ev::DriveTrash&) {}
  void operator()(ev::DriveVersions&) {}
  void operator()(ev::DriveLinks&) {}
  void operator()(ev::DriveSharing&) {}
  void operator()(ev::DrivePlaces&) {}
  void operator()(ev::DriveKeeping&) {}
  void operator()(ev::DriveHistory&) {}
  void operator()(ev::FileConversation& e) {
    zel.place = Place{PlaceKind::Space, e.space};
    zel.send(c::LoadSpaceThreads{e.space});
    zel.open_thread_by_id(e.thread);
  }
  void operator()(ev::DrivePolicy&) {}
  void operator()(ev::DeviceList&) {}
  void operator()(ev::PolicyRefused& e) { zel.notice = std::move(e.why); }
  void operator()(ev::DriveLinkRefused&) {}
  void operator()(ev::DriveRestored&) {}
  void operator()(ev::DriveLinkCreated&) {}
  void operator()(ev::FilesLoaded&) {}
  void operator()(ev::FileLink& e) {
    zel.notice = std::string(e.link.empty() ? core_i18n::tr("The link could not be made")
                                            : core_i18n::tr("Link copied"));
  }
  void operator()(ev::CallJoin&) {}
  void operator()(ev::Activity& e) {
    if (e.filter == zel.activity_filter)
      zel.activity = std::move(e.activity);
  }
  void operator()(ev::CallHistory& e) {
    if (e.filter == zel.calls_filter)
      zel.calls = std::move(e.calls);
  }
  void operator()(ev::Agenda& e) { zel.agenda = std::move(e.agenda); }
  void operator()(ev::Weather&) {}
  void operator()(ev::BookingKinds&) {}
  void operator()(ev::Slots&) {}
  void operator()(ev::BookingChanged&) {}
  void operator()(ev::Done&) {
    zel.send(c::LoadMe{});
    zel.send(c::LoadInbox{});
    zel.reload_activity();
  }
  void operator()(ev::PhotoChanged&) { zel.send(c::LoadMe{}); }
  void operator()(ev::SettingsLoaded& e) {
    if (zel.account)
      zel.account->settings = std::move(e.settings);
  }
  void operator()(ev::PersonCard& e) { zel.cards_by_person[e.card.id] = std::move(e.card); }
  void operator()(ev::MessageHistory&) {}
  void operator()(ev::Meetings& e) { zel.meetings = std::move(e.meetings); }
  void operator()(ev::FreeBusy&) {}
  void operator()(ev::MeetingsChanged&) { zel.send(c::LoadMeetings{}); }
  void operator()(ev::SearchPageResults& e) {
    // Only the answer to the search last run; an earlier one arriving late is dropped.
    if (!zel.search_query || e.query != *zel.search_query || e.query.tab != "messages")
      return;
    auto hits = json::from_value<std::vector<zel_model::Hit>>(e.found);
    zel.search_hits = hits ? std::move(*hits) : std::vector<zel_model::Hit>{};
  }
  void operator()(ev::MessageSent& e) {
    auto it = std::find_if(zel.outbox.begin(), zel.outbox.end(),
                           [&](const Outgoing& out) { return out.pending == e.pending; });
    if (it == zel.outbox.end())
      return;
    it->sent = true;
    if (it->thread) {
      if (zel.open_thread && zel.open_thread->id == *it->thread)
        zel.send(c::LoadThread{*it->thread});
      zel.reload_open_space();
    } else if (zel.is_chat_space(it->space)) {
      zel.send(c::LoadSpaceChat{it->space, std::nullopt});
    } else {
      zel.send(c::LoadSpaceFeed{it->space, std::nullopt});
    }
  }
  void operator()(ev::SendFailed& e) {
    auto it = std::find_if(zel.outbox.begin(), zel.outbox.end(),
                           [&](const Outgoing& out) { return out.pending == e.pending; });
    if (it != zel.outbox.end())
      it->failure = e.text;
  }
  void operator()(ev::Live& e) { zel.apply_event(std::move(e.live), cx); }
  void operator()(ev::Connection& e) {
    if (e.up) {
      if (!zel.connected && zel.connected_once) {
        zel.send(c::LoadInbox{});
        zel.reload_activity();
        zel.reload_open_space();
        if (zel.open_thread)
          zel.send(c::LoadThread{zel.open_thread->id});
      }
      zel.connected_once = true;
      if (auto me = zel.my_id())
        zel.online_people.insert(*me);
      if (zel.idle)
        zel_model::net::socket::send_activity(zel.command_sender, false);
    } else {
      zel.online_people.clear();
    }
    zel.connected = e.up;
  }
  void operator()(ev::OwnerLoadFailed& e) { zel.failures_by_id[e.owner] = std::move(e.text); }
  void operator()(ev::Failed& e) { zel.problems.push_back(capitalised(std::move(e.text))); }
  void operator()(ev::LoadFailed& e) {
    const bool opening_thread = e.command && std::holds_alternative<c::LoadThread>(*e.command);
    if (opening_thread && zel.pending_link_thread == std::get<c::LoadThread>(*e.command).thread) {
      zel.pending_link_thread.reset();
      zel.notice = std::string(core_i18n::tr("This link can't be opened"));
      return;
    }
    zel.failure_slots.push_back(FailureSlot{zel.place, capitalised(std::move(e.text)), e.command});
  }
  void operator()(ev::JumpFailed& e) {
    if (zel.side_thread_asked == e.thread && zel.pending_scroll == e.around) {
      zel.side_thread_asked.reset();
      zel.pending_scroll.reset();
    }
    if (zel.pending_link_thread == e.thread) {
      zel.pending_link_thread.reset();
      zel.notice = std::string(core_i18n::tr("This link can't be opened"));
    }
  }
  void operator()(ev::LoadDone&) { zel.failure_slots.clear(); }
  void operator()(ev::PostFailed& e) {
    if (is_open_space(e.space) && !zel.restored_compose) {
      zel.restored_compose = true;
    } else {
      zel.refused_posts[e.space] = RefusedPost{e.title, e.body, e.text};
    }
    zel.send_failure = std::pair{e.space, capitalised(e.text)};
  }
  void operator()(ev::SessionEnded&) {
    if (zel.sign_out_started)
      return;
    zel.sign_out_started = true;
    zel.notice = std::string(core_i18n::tr("You were signed out"));
  }
};

}  // namespace

void Zel::apply_net_event(zel_model::net::NetEvent event, ::ui::Context<Zel>& cx) {
  std::visit(ApplyNet{*this, cx}, event);
  cx.notify();
}

}  // namespace zel_app::ui::state
