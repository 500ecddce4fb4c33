#include "zel/app/ui/pane.h"

#include <array>
#include <ctime>

#include "zel/app/ui/actions.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/state/shown.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;

constexpr std::array<int, 6> kZoomSteps = {80, 90, 100, 110, 125, 150};

// The brand's four colours: the strip, the list, the accent and the ink.
const ::ui::Rgba kBrand = ::ui::rgb(0x5F7434);
const ::ui::Rgba kPale = ::ui::rgb(0xEDF2E1);
const ::ui::Rgba kAccent = ::ui::rgb(0x9CBB52);
const ::ui::Rgba kDeep = ::ui::rgb(0x2B3419);
const ::ui::Rgba kInk = ::ui::rgb(0x1F2328);
const ::ui::Rgba kMuted = ::ui::rgb(0x6B7280);
const ::ui::Rgba kLine = ::ui::rgb(0xE3E7DA);

// What the pane keeps between frames: where the message list is scrolled and which space it shows.
struct PaneState {
  ::ui::ScrollHandle messages;
  std::int64_t shown_space = -1;
  std::size_t shown_count = 0;
};

std::string initials(std::string_view name) {
  std::string out;
  bool start = true;
  for (std::size_t i = 0; i < name.size() && out.size() < 8; ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (ch == ' ' || ch == '-') {
      start = true;
      continue;
    }
    if (start) {
      // Take the whole UTF-8 sequence of the first letter.
      std::size_t len = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      out += name.substr(i, len);
      if (out.size() >= 2 && (static_cast<unsigned char>(out[0]) < 0x80 ? out.size() >= 2 : out.size() >= 4))
        break;
      start = false;
    }
  }
  return out;
}

::ui::Rgba person_colour(std::int64_t id) {
  static const std::array<std::uint32_t, 6> colours = {0x5F7434, 0x8A5A44, 0x3F6E8C,
                                                       0x7A4F8C, 0x9C6B1E, 0x2F7D6D};
  return ::ui::rgb(colours[static_cast<std::size_t>(id < 0 ? -id : id) % colours.size()]);
}

AnyElement avatar(const Zel& zel, const zel_model::Who& who, float size) {
  auto found = zel.pictures.find(zel.picture_url(who.id));
  if (found != zel.pictures.end()) {
    return ::ui::img(found->second).size(size).rounded_full().flex_shrink_0();
  }
  return ::ui::div()
      .size(size)
      .rounded_full()
      .flex_shrink_0()
      .bg(person_colour(who.id))
      .flex()
      .items_center()
      .justify_center()
      .child(
          ::ui::text(initials(who.name)).text_color(::ui::white()).text_size(size * 0.38f).font_weight(600));
}

std::string clock_text(std::int64_t at) {
  std::time_t t = static_cast<std::time_t>(at);
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

AnyElement reactions(const zel_model::Msg& msg, const Zoom& zoom) {
  if (msg.reactions.empty())
    return {};
  auto row = ::ui::div().flex_row().flex_wrap().gap(zoom.px(4)).mt(zoom.px(4));
  for (const auto& reaction : msg.reactions) {
    row.child(
        ::ui::div()
            .flex_row()
            .items_center()
            .gap(zoom.px(4))
            .px(zoom.px(6))
            .py(zoom.px(1))
            .rounded(zoom.px(10))
            .border(1)
            .border_color(reaction.mine ? kAccent : kLine)
            .bg(reaction.mine ? kPale : ::ui::white())
            .child(::ui::text(reaction.emoji).text_size(zoom.px(12)))
            .child(::ui::text(std::to_string(reaction.count)).text_size(zoom.px(11)).text_color(kMuted)));
  }
  return row;
}

AnyElement attachments(const zel_model::Msg& msg, const Zoom& zoom) {
  if (msg.files.empty() && !msg.poll)
    return {};
  auto column = ::ui::div().flex_col().gap(zoom.px(4)).mt(zoom.px(4));
  for (const auto& file : msg.files) {
    column.child(::ui::div()
                     .flex_row()
                     .items_center()
                     .gap(zoom.px(8))
                     .px(zoom.px(10))
                     .py(zoom.px(6))
                     .rounded(zoom.px(6))
                     .border(1)
                     .border_color(kLine)
                     .max_w(zoom.px(360))
                     .child(::ui::div().size(zoom.px(18)).rounded(zoom.px(3)).bg(kAccent))
                     .child(::ui::text(file.name).truncate())
                     .child(::ui::text(std::to_string((file.bytes + 1023) / 1024) + " KB")
                                .text_size(zoom.px(11))
                                .text_color(kMuted)));
  }
  if (msg.poll) {
    const auto& poll = *msg.poll;
    auto card = ::ui::div()
                    .flex_col()
                    .gap(zoom.px(4))
                    .p(zoom.px(10))
                    .rounded(zoom.px(8))
                    .border(1)
                    .border_color(kLine)
                    .max_w(zoom.px(420))
                    .child(::ui::text(poll.question).font_weight(600));
    const std::uint64_t voters = std::max<std::uint64_t>(poll.voters, 1);
    for (const auto& option : poll.options) {
      const float share = static_cast<float>(option.count) / static_cast<float>(voters);
      card.child(
          ::ui::div()
              .flex_col()
              .gap(zoom.px(2))
              .child(::ui::div()
                         .flex_row()
                         .justify_between()
                         .child(::ui::text(option.text))
                         .child(::ui::text(std::to_string(option.count)).text_color(kMuted)))
              .child(
                  ::ui::div()
                      .h(zoom.px(4))
                      .rounded(zoom.px(2))
                      .bg(kPale)
                      .child(::ui::div().h_full().w(zoom.px(380) * share).rounded(zoom.px(2)).bg(kAccent))));
    }
    card.child(::ui::text(std::to_string(poll.voters) + (poll.closed ? " votes, closed" : " votes"))
                   .text_size(zoom.px(11))
                   .text_color(kMuted));
    column.child(std::move(card));
  }
  return column;
}

AnyElement message_row(const Zel& zel, const zel_model::Msg& msg, std::int64_t replies, const Zoom& zoom) {
  if (msg.is_system_line()) {
    return ::ui::div()
        .id(::ui::ElementId("msg", static_cast<std::size_t>(msg.id)))
        .px(zoom.px(20))
        .py(zoom.px(4))
        .child(
            ::ui::text(msg.author.name + " " + msg.event).text_size(zoom.px(12)).text_color(kMuted).italic());
  }
  auto body = ::ui::div()
                  .flex_col()
                  .flex_1()
                  .min_w(0)
                  .gap(zoom.px(2))
                  .child(::ui::div()
                             .flex_row()
                             .items_center()
                             .gap(zoom.px(8))
                             .child(::ui::text(msg.author.name).font_weight(600))
                             .child(::ui::text(clock_text(msg.at)).text_size(zoom.px(11)).text_color(kMuted))
                             .when(msg.edited_at.has_value(),
                                   [&](auto& d) {
                                     d.child(::ui::text("edited").text_size(zoom.px(11)).text_color(kMuted));
                                   }))
                  .when(!msg.title.empty(), [&](auto& d) { d.child(::ui::text(msg.title).font_weight(600)); })
                  .child(::ui::text(msg.body).text_color(msg.deleted ? kMuted : kInk))
                  .child(attachments(msg, zoom))
                  .child(reactions(msg, zoom));
  if (replies > 0) {
    body.child(::ui::text(std::to_string(replies) + (replies == 1 ? " reply" : " replies"))
                   .text_size(zoom.px(12))
                   .text_color(kBrand)
                   .font_weight(600));
  }
  return ::ui::div()
      .id(::ui::ElementId("msg", static_cast<std::size_t>(msg.id)))
      .flex_row()
      .gap(zoom.px(12))
      .px(zoom.px(20))
      .py(zoom.px(8))
      .hover([](auto& s) { s.bg(::ui::rgba(0x5F74340d)); })
      .child(avatar(zel, msg.author, zoom.px(36)))
      .child(std::move(body));
}

AnyElement space_row(const ::ui::Entity<Zel>& root,
                     const Zel& zel,
                     const zel_model::Space& space,
                     const Zoom& zoom) {
  const bool selected = zel.place.kind == state::PlaceKind::Space && zel.place.id == space.id;
  const std::string preview = space.last ? space.last->author.name + ": " + space.last->text : space.topic;
  const std::int64_t id = space.id;
  const zel_model::Who face = space.with ? *space.with : zel_model::Who{space.id, space.name};
  return ::ui::div()
      .id(::ui::ElementId("space", static_cast<std::size_t>(space.id)))
      .role(::ui::Role::Button)
      .selected(selected)
      .flex_row()
      .items_center()
      .gap(zoom.px(10))
      .mx(zoom.px(8))
      .px(zoom.px(10))
      .py(zoom.px(7))
      .rounded(zoom.px(8))
      .cursor_pointer()
      .when(selected, [](auto& d) { d.bg(::ui::white()); })
      .hover([](auto& s) { s.bg(::ui::rgba(0xffffff99)); })
      .on_click([root, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.open_thread.reset();
          zel.go_to(state::destination::Space{id}, cx);
        });
      })
      .child(space.kind == "channel"
                 ? AnyElement(::ui::div()
                                  .size(zoom.px(32))
                                  .rounded(zoom.px(8))
                                  .flex_shrink_0()
                                  .bg(kBrand)
                                  .flex()
                                  .items_center()
                                  .justify_center()
                                  .child(::ui::text("#").text_color(::ui::white()).font_weight(700)))
                 : avatar(zel, face, zoom.px(32)))
      .child(::ui::div()
                 .flex_col()
                 .flex_1()
                 .min_w(0)
                 .child(::ui::text(space.name).font_weight(selected ? 700 : 500).truncate())
                 .child(::ui::text(preview).text_size(zoom.px(12)).text_color(kMuted).truncate()));
}

AnyElement spaces_column(const ::ui::Entity<Zel>& root, const Zel& zel, const Zoom& zoom) {
  std::string heading = "Chat";
  if (zel.account && !zel.account->domains.empty()) {
    for (const auto& domain : zel.account->domains) {
      if (!zel.current_domain || domain.id == *zel.current_domain) {
        heading = domain.name;
        break;
      }
    }
  }
  auto list = ::ui::div()
                  .id("spaces")
                  .flex_col()
                  .gap(zoom.px(2))
                  .flex_1()
                  .min_h(0)
                  .overflow_y_scroll()
                  .pb(zoom.px(8));
  for (const zel_model::Space* space : zel.spaces_in_order())
    list.child(space_row(root, zel, *space, zoom));
  if (!zel.account)
    list.child(::ui::text("Loading…").text_color(kMuted).px(zoom.px(18)));
  return ::ui::div()
      .id("spaces-column")
      .flex_col()
      .w(zoom.px(290))
      .h_full()
      .flex_shrink_0()
      .bg(kPale)
      .border_r(1)
      .border_color(kLine)
      .child(::ui::div()
                 .flex_row()
                 .items_center()
                 .justify_between()
                 .h(zoom.px(56))
                 .px(zoom.px(18))
                 .child(::ui::text(heading).text_size(zoom.px(18)).font_weight(700).truncate())
                 .child(::ui::div()
                            .size(zoom.px(10))
                            .rounded_full()
                            .bg(zel.connected ? kAccent : ::ui::rgb(0xC2C7BA))))
      .child(std::move(list));
}

AnyElement app_bar(const ::ui::Entity<Zel>& root, const Zel& zel, const Zoom& zoom) {
  auto bar = ::ui::div()
                 .id("app-bar")
                 .flex_col()
                 .items_center()
                 .gap(zoom.px(10))
                 .w(zoom.px(64))
                 .h_full()
                 .flex_shrink_0()
                 .pt(zoom.px(14))
                 .bg(kDeep);
  if (zel.account) {
    for (const auto& domain : zel.account->domains) {
      const bool chosen = zel.current_domain == domain.id;
      const std::int64_t id = domain.id;
      bar.child(::ui::div()
                    .id(::ui::ElementId("domain", static_cast<std::size_t>(domain.id)))
                    .role(::ui::Role::Button)
                    .size(zoom.px(40))
                    .rounded(zoom.px(10))
                    .cursor_pointer()
                    .bg(chosen ? kAccent : kBrand)
                    .flex()
                    .items_center()
                    .justify_center()
                    .on_click([root, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                      root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                        zel.current_domain = id;
                        cx.notify();
                      });
                    })
                    .child(::ui::text(initials(domain.name)).text_color(::ui::white()).font_weight(700)));
    }
  }
  return bar;
}

AnyElement conversation(const Zel& zel,
                        PaneState& pane,
                        const Zoom& zoom,
                        ::ui::Window& window,
                        ::ui::App& app) {
  std::string title = "Inbox";
  std::string topic;
  std::vector<AnyElement> rows;
  std::int64_t space_id = 0;
  if (zel.open_thread) {
    title = zel.open_thread->title.empty() ? zel.open_thread->space_name : zel.open_thread->title;
    topic = zel.open_thread->space_name;
    space_id = zel.open_thread->space;
    for (const auto& msg : zel.open_thread->messages)
      rows.push_back(message_row(zel, msg, 0, zoom));
  } else if (zel.place.kind == state::PlaceKind::Space && zel.place.id) {
    space_id = *zel.place.id;
    if (const zel_model::Space* space = zel.find_space(space_id)) {
      title = space->name;
      topic = space->topic;
    }
    if (zel.open_space_detail) {
      if (const auto* chat = std::get_if<zel_model::Chat>(&*zel.open_space_detail);
          chat && chat->space == space_id) {
        for (const auto& msg : chat->messages)
          rows.push_back(message_row(zel, msg, 0, zoom));
      } else if (const auto* feed = std::get_if<zel_model::Feed>(&*zel.open_space_detail);
                 feed && feed->space == space_id) {
        // The feed comes newest first; the view reads top to bottom like a chat.
        for (auto it = feed->items.rbegin(); it != feed->items.rend(); ++it) {
          rows.push_back(message_row(zel, it->head, it->replies, zoom));
        }
      }
    }
  }
  for (const auto& out : zel.outbox) {
    if (out.space != space_id || out.sent)
      continue;
    rows.push_back(
        ::ui::div()
            .px(zoom.px(68))
            .py(zoom.px(6))
            .child(::ui::text(out.body + (out.failure ? "  (" + *out.failure + ")" : "  (sending)"))
                       .text_color(kMuted)));
  }
  if (pane.shown_space != space_id || pane.shown_count != rows.size()) {
    pane.shown_space = space_id;
    pane.shown_count = rows.size();
    pane.messages.scroll_to_bottom();
  }

  std::string typing;
  for (const auto& [thread, who] : zel.typing_by_thread) {
    const bool here =
        (zel.open_thread && zel.open_thread->id == thread) ||
        (zel.open_space_detail && std::holds_alternative<zel_model::Chat>(*zel.open_space_detail) &&
         std::get<zel_model::Chat>(*zel.open_space_detail).thread == thread);
    if (here)
      typing = who.name + " is typing…";
  }

  auto list = ::ui::div()
                  .id("messages")
                  .flex_col()
                  .flex_1()
                  .min_h(0)
                  .py(zoom.px(8))
                  .overflow_y_scroll()
                  .track_scroll(pane.messages)
                  .children(std::move(rows));
  return ::ui::div()
      .id("conversation")
      .flex_col()
      .flex_1()
      .min_w(0)
      .h_full()
      .child(::ui::div()
                 .flex_col()
                 .justify_center()
                 .h(zoom.px(56))
                 .px(zoom.px(20))
                 .border_b(1)
                 .border_color(kLine)
                 .child(::ui::text(title).text_size(zoom.px(16)).font_weight(700).truncate())
                 .when(!topic.empty(),
                       [&](auto& d) {
                         d.child(::ui::text(topic).text_size(zoom.px(12)).text_color(kMuted).truncate());
                       }))
      .child(std::move(list))
      .child(::ui::div()
                 .h(zoom.px(24))
                 .px(zoom.px(20))
                 .child(::ui::text(typing).text_size(zoom.px(12)).text_color(kMuted).italic()))
      .when(space_id != 0 && zel.composer.has_value(),
            [&](auto& d) {
              d.child(::ui::div()
                          .px(zoom.px(20))
                          .pb(zoom.px(12))
                          .child(compose::message_box_view(*zel.composer, zoom.px(14), window, app)));
            })
      .when(zel.notice.has_value(), [&](auto& d) {
        d.child(::ui::div().px(zoom.px(20)).pb(zoom.px(8)).child(::ui::text(*zel.notice).text_color(kBrand)));
      });
}

AnyElement toasts(const Zel& zel, const Zoom& zoom) {
  if (zel.toasts.empty() && !zel.pending_ring)
    return {};
  auto stack = ::ui::div()
                   .id("toasts")
                   .absolute()
                   .right(zoom.px(16))
                   .bottom(zoom.px(16))
                   .flex_col()
                   .gap(zoom.px(8))
                   .w(zoom.px(320));
  const auto card = [&](std::string title, std::string line, std::string body) {
    return ::ui::div()
        .flex_col()
        .gap(zoom.px(2))
        .p(zoom.px(12))
        .rounded(zoom.px(10))
        .bg(::ui::white())
        .border(1)
        .border_color(kLine)
        .shadow({::ui::rgba(0x00000026), {0, 4}, 14, 0})
        .child(::ui::text(std::move(title)).font_weight(700).truncate())
        .when(!line.empty(),
              [&](auto& d) { d.child(::ui::text(std::move(line)).text_color(kMuted).truncate()); })
        .when(!body.empty(), [&](auto& d) { d.child(::ui::text(std::move(body))); });
  };
  if (zel.pending_ring)
    stack.child(card(zel.pending_ring->from.name, "is calling", zel.pending_ring->title));
  for (const auto& toast : zel.toasts)
    stack.child(card(toast.author, toast.title, toast.body));
  return stack;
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
      .bg(::ui::white())
      .text_color(kInk)
      .text_size(zoom.px(14))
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
      .on_action<a::PrevSpace>([root](const a::PrevSpace&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { zel.step_conversation(-1, cx); });
      })
      .on_action<a::Escape>([root](const a::Escape&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
          zel.notice.reset();
          zel.toasts.clear();
          cx.notify();
        });
      })
      .on_action<a::ZoomIn>(with_zoom(zoom_in))
      .on_action<a::ZoomOut>(with_zoom(zoom_out))
      .on_action<a::ZoomReset>(with_zoom([](int) { return 100; }))
      .child(app_bar(root, zel, zoom))
      .child(spaces_column(root, zel, zoom))
      .child(conversation(zel, pane, zoom, window, app))
      .child(toasts(zel, zoom));
}

}  // namespace zel_app::ui
