#include "zel/app/ui/pane.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "core/kit/ui/face.h"
#include "zel/app/tasks/report.h"
#include "zel/app/ui/actions.h"
#include "zel/app/ui/activity_page.h"
#include "zel/app/ui/add_member_sheet.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/conversation.h"
#include "zel/app/ui/files_host.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/message_card.h"
#include "zel/app/ui/palette_sheet.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/person_card.h"
#include "zel/app/ui/rail.h"
#include "zel/app/ui/room_dialog.h"
#include "zel/app/ui/shortlist.h"
#include "zel/app/ui/space_row.h"
#include "zel/app/ui/state/shortcuts.h"
#include "zel/app/ui/state/shown.h"
#include "zel/app/ui/strip.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;

constexpr std::array<int, 6> kZoomSteps = {80, 90, 100, 110, 125, 150};

// The conversation composer asks the root state for its lists; set once, on the first draw.
void install_shortlist(const ::ui::Entity<Zel>& root, ::ui::App& app) {
  const Zel& zel = root.read(app);
  if (!zel.composer || zel.composer->read(app).provider)
    return;
  zel.composer->update(app, [&](compose::MessageBox& box, ::ui::Context<compose::MessageBox>&) {
    box.provider = [weak = root.downgrade(), &app](std::string_view trigger, std::string_view query) {
      auto root = weak.upgrade();
      return root ? shortlist(root->read(app), false, trigger, query) : std::vector<ShortlistEntry>{};
    };
  });
}

// What the pane keeps between frames: where a channel's posts are scrolled.
struct PaneState {
  ::ui::ScrollHandle posts;
  std::int64_t shown_space = -1;
};

// What an empty chat or saved list says: nothing saved; a conversation to choose; or, with no space to
// choose from, the way to find teams and channels.
AnyElement empty_list(const ::ui::Entity<Zel>& root, const Zel& zel, bool saved, const Zoom& z) {
  const auto caption = [&](Icon icon, std::string_view text) {
    return ::ui::div()
        .flex_col()
        .items_center()
        .pt(z.px(48))
        .gap(z.px(8))
        .text_color(tok(Token::TextMuted))
        .child(icon_element(icon, z.px(36), tok(Token::Line)))
        .child(::ui::text(tr(text)));
  };
  if (saved)
    return caption(Icon::Bookmark, "Nothing saved");
  const zel_model::Domain* domain = zel.shown_domain();
  if (domain && std::any_of(domain->spaces.begin(), domain->spaces.end(),
                            [](const zel_model::Space& s) { return !s.archived; }))
    return caption(Icon::Chat, "Choose a conversation");
  auto block = ::ui::div().flex_col().items_center().flex_grow(1).flex_shrink(1).flex_basis(0).child(
      caption(Icon::Chat, "No conversations yet"));
  if (!domain)
    return block;
  const std::int64_t id = domain->id;
  block.child(::ui::div().mt(z.px(16)).child(
      ::ui::div()
          .id("empty-browse")
          .role(::ui::Role::Button)
          .px(z.px(12))
          .py(z.px(6))
          .rounded(z.px(8))
          .cursor_pointer()
          .bg(tok(Token::Accent))
          .text_color(tok(Token::Fill))
          .on_click([weak = root.downgrade(), id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
            (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
              zel.send(zel_model::net::command::LoadDomainChannels{id});
              zel.send(zel_model::net::command::LoadDomainTeams{id});
              zel.sheet = state::Sheet{state::SheetKind::BrowseTeams, id};
              cx.notify();
            });
          })
          .child(::ui::text(tr("Browse teams and channels")))));
  return block;
}

// The chat list or saved list: rows of threads, those that mention the user first.
AnyElement list_column(const ::ui::Entity<Zel>& root, const Zel& zel, bool narrow, const Zoom& z) {
  const bool saved = zel.place.kind == state::PlaceKind::Saved;
  std::vector<const zel_model::Row*> rows;
  for (const auto& row : saved ? zel.saved : zel.inbox)
    rows.push_back(&row);
  std::stable_partition(rows.begin(), rows.end(),
                        [](const zel_model::Row* r) { return r->reason == "mentioned"; });
  auto list = ::ui::div()
                  .id("rows")
                  .flex_col()
                  .gap(z.px(2))
                  .flex_grow(1)
                  .flex_shrink(1)
                  .flex_basis(0)
                  .min_h(0)
                  .overflow_y_scroll();
  for (const zel_model::Row* row : rows) {
    const bool open = zel.open_thread && zel.open_thread->id == row->thread;
    const std::int64_t thread = row->thread;
    list.child(
        ::ui::div()
            .id(::ui::ElementId("row", static_cast<std::size_t>(row->thread)))
            .flex_col()
            .px(z.px(10))
            .py(z.px(zel.compact ? 6 : 10))
            .rounded(z.px(8))
            .cursor_pointer()
            .when(open, [](auto& d) { d.bg(tok(Token::FillSelected)); })
            .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
            .on_click([root, thread](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
              root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                zel.cancel_edit(cx);
                zel.go_to(state::destination::Thread{thread}, cx);
              });
            })
            .child(::ui::div()
                       .flex_row()
                       .gap(z.px(6))
                       .child(::ui::div().flex_1().min_w(0).child(
                           ::ui::text(row->title.empty() ? row->space_name : row->title)
                               .font_weight(600)
                               .truncate()))
                       .child(::ui::text(recent_time_text(zel, row->last_at))
                                  .text_size(z.px(11))
                                  .text_color(tok(Token::TextMuted))
                                  .flex_none()))
            .child(::ui::text(row->space_name).text_size(z.px(12)).text_color(tok(Token::Accent)).truncate())
            .child(
                ::ui::text(row->preview).text_size(z.px(12)).text_color(tok(Token::TextMuted)).truncate()));
  }
  auto header = ::ui::div()
                    .flex_row()
                    .flex_none()
                    .items_center()
                    .justify_between()
                    .gap(z.px(8))
                    .h(z.px(56))
                    .mx(z.px(-20))
                    .px(z.px(20))
                    .border_b(1)
                    .border_color(tok(Token::Line))
                    .child(::ui::text(tr(saved ? "Saved" : "Chat")).text_size(z.px(20)).font_weight(600));
  if (!saved && !zel.inbox.empty()) {
    header.child(::ui::div()
                     .id("read-all")
                     .px(z.px(10))
                     .py(z.px(4))
                     .rounded(z.px(8))
                     .cursor_pointer()
                     .text_color(tok(Token::Accent))
                     .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
                     .on_click([root](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                       root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                         if (!zel.account)
                           return;
                         // The selected domain, else every domain.
                         for (const auto& domain : zel.account->domains) {
                           if (!zel.current_domain || *zel.current_domain == domain.id)
                             zel.send(zel_model::net::command::ReadDomain{domain.id});
                         }
                         cx.notify();
                       });
                     })
                     .child(::ui::text(tr("Mark all as read")).text_size(z.px(13))));
  }
  auto column = ::ui::div()
                    .id("list")
                    .flex_col()
                    .h_full()
                    .px(z.px(20))
                    .pb(z.px(16))
                    .gap(z.px(8))
                    .border_r(1)
                    .border_color(tok(Token::Line))
                    .child(std::move(header));
  if (narrow)
    column.flex_grow(1).flex_shrink(1).flex_basis(0);
  else
    column.w(z.px(382)).flex_none();
  if (rows.empty())
    column.child(empty_list(root, zel, saved, z));
  column.child(std::move(list));
  return column;
}

// A channel's posts, newest at the bottom, until the channel views take over.
AnyElement posts(const ::ui::Entity<Zel>& root,
                 const Zel& zel,
                 const zel_model::Feed& feed,
                 PaneState& pane,
                 ::ui::Window& window,
                 ::ui::App& app,
                 const Zoom& z) {
  const zel_model::Space* space = zel.find_space(feed.space);
  auto list = ::ui::div()
                  .id("posts")
                  .flex_col()
                  .gap(z.px(14))
                  .flex_1()
                  .min_h(0)
                  .px(z.px(20))
                  .py(z.px(16))
                  .overflow_y_scroll()
                  .track_scroll(pane.posts);
  for (auto it = feed.items.rbegin(); it != feed.items.rend(); ++it) {
    const auto& msg = it->head;
    list.child(::ui::div()
                   .id(::ui::ElementId("post", static_cast<std::size_t>(msg.id)))
                   .flex_row()
                   .gap(z.px(10))
                   .child(person_avatar(zel, msg.author, z.px(32)))
                   .child(::ui::div()
                              .flex_col()
                              .flex_1()
                              .min_w(0)
                              .gap(z.px(2))
                              .child(::ui::text(msg.author.name).font_weight(600))
                              .child(message_card(zel, msg, z))
                              .child(reaction_row(root.downgrade(), msg, z))));
  }
  if (pane.shown_space != feed.space) {
    pane.shown_space = feed.space;
    pane.posts.scroll_to_bottom();
  }
  return ::ui::div()
      .id("conversation")
      .flex_col()
      .flex_1()
      .min_w(0)
      .h_full()
      .child(::ui::div()
                 .flex_row()
                 .flex_none()
                 .items_center()
                 .h(z.px(56))
                 .px(z.px(20))
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(::ui::text("# " + (space ? space->name : std::string()))
                            .text_size(z.px(16))
                            .font_weight(600)))
      .child(std::move(list))
      .child(composer_area(root, zel, window, app, z));
}

AnyElement toasts(const Zel& zel, const Zoom& z) {
  if (zel.toasts.empty() && !zel.pending_ring)
    return {};
  auto stack = ::ui::div().id("toasts").absolute().right(z.px(16)).bottom(z.px(16)).flex_col().gap(z.px(8)).w(
      z.px(320));
  const auto card = [&](std::string title, std::string line, std::string body) {
    return ::ui::div()
        .flex_col()
        .gap(z.px(2))
        .p(z.px(12))
        .rounded(z.px(10))
        .bg(tok(Token::Raised))
        .border(1)
        .border_color(tok(Token::Line))
        .shadow({::ui::rgba(0x00000026), {0, 4}, 14, 0})
        .child(::ui::text(std::move(title)).font_weight(700).truncate())
        .when(!line.empty(),
              [&](auto& d) {
                d.child(::ui::text(std::move(line)).text_color(tok(Token::TextMuted)).truncate());
              })
        .when(!body.empty(), [&](auto& d) { d.child(::ui::text(std::move(body))); });
  };
  if (zel.pending_ring)
    stack.child(card(zel.pending_ring->from.name, "is calling", zel.pending_ring->title));
  for (const auto& toast : zel.toasts)
    stack.child(card(toast.author, toast.title, toast.body));
  return stack;
}

// The person card floating at the point where it was asked for; a press elsewhere closes it.
AnyElement card_popover(const ::ui::Entity<Zel>& root,
                        const Zel& zel,
                        ::ui::Window& window,
                        ::ui::App& app,
                        const Zoom& z) {
  auto card = person_card(root, window, app);
  if (card.empty())
    return {};
  const auto size = window.viewport_size();
  const float width = z.px(320);
  const float x = std::clamp(zel.card_anchor.x, 8.0f, std::max(8.0f, size.width - width - 8));
  const float y = std::clamp(zel.card_anchor.y, 8.0f, std::max(8.0f, size.height - z.px(300)));
  return ::ui::div()
      .id("person-card-popover")
      .absolute()
      .left(x)
      .top(y)
      .w(width)
      .p(z.px(16))
      .rounded(z.px(10))
      .bg(tok(Token::Raised))
      .border(1)
      .border_color(tok(Token::Line))
      .shadow({::ui::rgba(0x00000033), {0, 6}, 20, 0})
      .on_mouse_down_out([root](const ::ui::MouseDownEvent&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.person_card.reset();
          cx.notify();
        });
      })
      .child(std::move(card));
}

// The main content beside the rail: a space, or the chat or saved list beside the open conversation.
// The side of the pane a failed load belongs to: the row lists fill the list column (0); everything else
// the main side (1).
std::uint8_t failure_side(const state::FailureSlot& slot) {
  namespace c = zel_model::net::command;
  if (slot.command && (std::holds_alternative<c::LoadInbox>(*slot.command) ||
                       std::holds_alternative<c::LoadSaved>(*slot.command)))
    return 0;
  return 1;
}

// What a failed load of the current place shows on its side instead of the content; nothing otherwise.
AnyElement place_failure_notice(const ::ui::Entity<Zel>& root,
                                const Zel& zel,
                                std::uint8_t side,
                                const Zoom& z) {
  const auto found = std::find_if(zel.failure_slots.begin(), zel.failure_slots.end(), [&](const auto& slot) {
    return slot.place == zel.place && failure_side(slot) == side;
  });
  if (found == zel.failure_slots.end())
    return {};
  return ::ui::div()
      .id(::ui::ElementId("place-failure", side))
      .flex_col()
      .flex_grow(1)
      .flex_shrink(1)
      .flex_basis(0)
      .size_full()
      .items_center()
      .justify_center()
      .gap(z.px(12))
      .child(::ui::text(found->text).text_size(z.px(14)).text_color(tok(Token::Alert)))
      .child(::ui::div()
                 .id("state-retry")
                 .role(::ui::Role::Button)
                 .px(z.px(12))
                 .py(z.px(6))
                 .rounded(z.px(8))
                 .border(1)
                 .border_color(tok(Token::Line))
                 .cursor_pointer()
                 .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
                 .on_click([root, side](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                   root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                     // Every failed load of this side is asked again once; the notices go with them.
                     std::vector<std::shared_ptr<const zel_model::net::NetCommand>> again;
                     std::erase_if(zel.failure_slots, [&](const state::FailureSlot& slot) {
                       if (slot.place != zel.place || failure_side(slot) != side)
                         return false;
                       if (slot.command)
                         again.push_back(slot.command);
                       return true;
                     });
                     for (const auto& command : again)
                       zel.send(*command);
                     cx.notify();
                   });
                 })
                 .child(::ui::text(tr("Try again"))));
}

AnyElement main_content(const ::ui::Entity<Zel>& root,
                        const Zel& zel,
                        PaneState& pane,
                        ::ui::Window& window,
                        ::ui::App& app,
                        const Zoom& z) {
  auto main_failure = place_failure_notice(root, zel, 1, z);
  if (zel.place.kind == state::PlaceKind::Files) {
    return ::ui::div()
        .flex_row()
        .flex_1()
        .min_w(0)
        .h_full()
        .child(files_page_host(root, window, app))
        .child(main_failure.empty() ? files_page_placeholder(zel, app) : std::move(main_failure));
  }
  if (zel.place.kind == state::PlaceKind::Activity)
    return main_failure.empty() ? activity_page(root, window, app) : std::move(main_failure);
  if (zel.place.kind == state::PlaceKind::Space && !zel.open_thread) {
    if (!main_failure.empty())
      return main_failure;
    if (zel.open_space_detail) {
      if (const auto* feed = std::get_if<zel_model::Feed>(&*zel.open_space_detail);
          feed && zel.place.id == feed->space)
        return posts(root, zel, *feed, pane, window, app, z);
    }
    return conversation_view(root, window, app);
  }
  const bool lists = zel.place.kind == state::PlaceKind::Inbox || zel.place.kind == state::PlaceKind::Saved;
  const bool narrow = window.viewport_size().width < z.px(1060);
  auto row = ::ui::div().flex_row().flex_1().min_w(0).h_full();
  if (lists && !(narrow && zel.open_thread)) {
    auto list_failure = place_failure_notice(root, zel, 0, z);
    if (list_failure.empty()) {
      row.child(list_column(root, zel, narrow && !zel.open_thread, z));
    } else {
      row.child(
          ::ui::div()
              .h_full()
              .flex()
              .when(narrow, [](auto& d) { d.flex_grow(1).flex_shrink(1).flex_basis(0); })
              .when(!narrow,
                    [&](auto& d) { d.w(z.px(382)).flex_none().border_r(1).border_color(tok(Token::Line)); })
              .child(std::move(list_failure)));
    }
  }
  if (!lists || !narrow || zel.open_thread)
    row.child(main_failure.empty() ? conversation_view(root, window, app) : std::move(main_failure));
  return row;
}

template <typename A>
auto format_listener(const ::ui::Entity<Zel>& root, compose::Format format) {
  return [root, format](const A&, ::ui::Window& window, ::ui::App& app) {
    root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      zel.route_composer_action(static_cast<std::uint8_t>(format), window, cx);
    });
  };
}

}  // namespace

int zoom_in(int percent) {
  for (int step : kZoomSteps) {
    if (step > percent)
      return step;
  }
  return kZoomSteps.back();
}

int zoom_out(int percent) {
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it) {
    if (*it < percent)
      return *it;
  }
  return kZoomSteps.front();
}

int clamp_zoom(int percent) {
  return std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
}

AnyElement main_pane(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom& zoom = app.default_global<Zoom>();
  auto& pane = window.element_state<PaneState>(window.global_id_of("main-pane"), [] { return PaneState{}; });
  if (!window.assets())
    window.set_assets(app_assets());
  install_shortlist(root, app);
  if (zel.place != zel.last_shown)
    root.update(app, [](Zel& zel, ::ui::Context<Zel>&) { zel.note_shown_place(); });
  // Typing goes to the conversation's composer while nothing else has the keyboard.
  if ((!window.focused() || zel.focus.is_focused(window)) && zel.composer &&
      (zel.open_thread || zel.place.kind == state::PlaceKind::Space))
    zel.composer->read(app).focus.focus(window);
  namespace a = zel_app::ui::actions;
  const auto with_zoom = [](int (*step)(int)) {
    return [step](const auto&, ::ui::Window& w, ::ui::App& app) {
      auto& zoom = app.default_global<Zoom>();
      zoom.percent = step(zoom.percent);
      w.set_rem(zoom.px(14));
      app.refresh_windows();
    };
  };
  return ::ui::div()
      .id("main-pane")
      .key_context("Zel")
      .track_focus(zel.focus)
      .size_full()
      .relative_pos()
      .flex_row()
      .bg(tok(Token::Fill))
      .text_color(tok(Token::Text))
      .text_size(zoom.px(14))
      .capture_any_mouse_down([root](const ::ui::MouseDownEvent& e, ::ui::Window&, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>&) { zel.last_pointer = e.position; });
      })
      .on_action<a::Refresh>([root](const a::Refresh&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.send(zel_model::net::command::LoadMe{});
          zel.send(zel_model::net::command::LoadInbox{});
          zel.reload_open_space();
          cx.notify();
        });
      })
      .on_action<a::GoInbox>([root](const a::GoInbox&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.place = state::Place{};
          zel.open_space_detail.reset();
          zel.send(zel_model::net::command::LoadInbox{});
          cx.notify();
        });
      })
      .on_action<a::GoSaved>([root](const a::GoSaved&, ::ui::Window&, ::ui::App& app) {
        root.update(app,
                    [](Zel& zel, ::ui::Context<Zel>& cx) { zel.go_to(state::destination::Saved{}, cx); });
      })
      .on_action<a::NextSpace>([root](const a::NextSpace&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { zel.step_conversation(1, cx); });
      })
      .on_action<a::GoBack>([root](const a::GoBack&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { zel.step_history(0, cx); });
      })
      .on_action<a::GoForward>([root](const a::GoForward&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { zel.step_history(1, cx); });
      })
      .on_action<a::PrevSpace>([root](const a::PrevSpace&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { zel.step_conversation(-1, cx); });
      })
      .on_action<a::Escape>([root](const a::Escape&, ::ui::Window& window, ::ui::App& app) {
        // An open shortlist is the first thing Escape closes.
        const Zel& now = root.read(app);
        if (const auto* box = now.composer_of(now.focused_composer_kind(window, app, false));
            box && box->read(app).shortlist) {
          box->update(app, [](compose::MessageBox& b, ::ui::Context<compose::MessageBox>& cx) {
            b.close_shortlist(cx);
          });
          return;
        }
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.notice.reset();
          zel.toasts.clear();
          zel.person_card.reset();
          zel.pending_forward.reset();
          zel.new_conversation.reset();
          if (zel.edit_target.composer != 255 || zel.reply_target)
            zel.cancel_edit(cx);
          cx.notify();
        });
      })
      .on_action<a::Palette>([root](const a::Palette&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { open_palette(zel, cx); });
      })
      .on_action<a::Keys>([root](const a::Keys&, ::ui::Window& window, ::ui::App& app) {
        state::show_shortcuts(root.read(app).ctrl_enter, window, app);
      })
      .on_action<a::ReportProblem>([root](const a::ReportProblem&, ::ui::Window& window, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          tasks::start_report(zel, core_shell::report::Kind::Problem, window.handle(), cx);
        });
      })
      .on_action<a::GiveFeedback>([root](const a::GiveFeedback&, ::ui::Window& window, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          tasks::start_report(zel, core_shell::report::Kind::Feedback, window.handle(), cx);
        });
      })
      .on_action<a::Bold>(format_listener<a::Bold>(root, compose::Format::Bold))
      .on_action<a::Italic>(format_listener<a::Italic>(root, compose::Format::Italic))
      .on_action<a::Strike>(format_listener<a::Strike>(root, compose::Format::Strike))
      .on_action<a::Code>(format_listener<a::Code>(root, compose::Format::Code))
      .on_action<a::Quote>(format_listener<a::Quote>(root, compose::Format::Quote))
      .on_action<a::Bullet>(format_listener<a::Bullet>(root, compose::Format::Bullet))
      .on_action<a::Numbered>(format_listener<a::Numbered>(root, compose::Format::Numbered))
      .on_action<a::Fence>(format_listener<a::Fence>(root, compose::Format::Fence))
      .on_action<a::Link>(format_listener<a::Link>(root, compose::Format::Link))
      .on_action<a::Send>([root](const a::Send&, ::ui::Window& window, ::ui::App& app) {
        // With Enter making new lines the editor itself takes the key.
        const Zel& zel = root.read(app);
        const auto* box = zel.composer_of(zel.focused_composer_kind(window, app, false));
        if (box && box->read(app).new_line_on_enter && !box->read(app).shortlist) {
          window.propagate();
          return;
        }
        root.update(app,
                    [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.send_from_focused_composer(window, cx); });
      })
      .on_action<a::SendNow>([root](const a::SendNow&, ::ui::Window& window, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          if (zel.ctrl_enter)
            zel.send_from_focused_composer(window, cx);
        });
      })
      .on_action<a::ZoomIn>(with_zoom(zoom_in))
      .on_action<a::ZoomOut>(with_zoom(zoom_out))
      .on_action<a::ZoomReset>(with_zoom([](int) { return 100; }))
      .child(strip_view(root, window, app))
      .child(nav_rail(root, window, app))
      .child(main_content(root, zel, pane, window, app, zoom))
      .child(toasts(zel, zoom))
      .child(card_popover(root, zel, window, app, zoom))
      .child(palette_sheet(root, window, app))
      .child(room_dialog(root, window, app))
      .child(add_member_sheet(root, window, app));
}

}  // namespace zel_app::ui
