#include "zel/app/ui/activity_page.h"

#include "zel/app/ui/chat_view.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/message_card.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/space_row.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

bool chat_kind(const Zel& zel, std::int64_t space) {
  const zel_model::Space* found = zel.find_space(space);
  return found && (found->kind == "room" || found->kind == "direct");
}

AnyElement header_bar(const Zoom& z) {
  return ::ui::div().flex_none().h(z.px(56)).border_b(1).border_color(tok(Token::Line));
}

AnyElement entries(const ::ui::Entity<Zel>& root, const Zel& zel, const Zoom& z) {
  auto list = ::ui::div().id("activity-feed").flex_col().gap(z.px(2)).flex_1().min_h(0).overflow_y_scroll();
  if (zel.activity) {
    for (const auto& entry : zel.activity->items) {
      const bool chosen = zel.side_thread_asked == entry.thread && zel.pending_scroll == entry.message;
      list.child(::ui::div()
                     .id(::ui::ElementId("activity", static_cast<std::size_t>(entry.id)))
                     .role(::ui::Role::Button)
                     .selected(chosen)
                     .flex_row()
                     .gap(z.px(10))
                     .px(z.px(10))
                     .py(z.px(zel.compact ? 6 : 10))
                     .rounded(z.px(8))
                     .cursor_pointer()
                     .when(chosen, [](auto& d) { d.bg(tok(Token::FillSelected)); })
                     .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
                     .on_click([weak = root.downgrade(), entry](const ::ui::ClickEvent&, ::ui::Window&,
                                                                ::ui::App& app) {
                       (void)weak.update(
                           app, [&](Zel& zel, ::ui::Context<Zel>& cx) { peek_activity(zel, entry, cx); });
                     })
                     .child(person_avatar(zel, entry.who, z.px(32)))
                     .child(::ui::div()
                                .flex_col()
                                .flex_1()
                                .min_w(0)
                                .child(::ui::div()
                                           .flex_row()
                                           .gap(z.px(6))
                                           .child(::ui::div().flex_1().min_w(0).child(
                                               ::ui::text(entry.who.name)
                                                   .font_weight(entry.unread ? 700 : 600)
                                                   .truncate()))
                                           .child(::ui::text(recent_time_text(zel, entry.at))
                                                      .text_size(z.px(11))
                                                      .text_color(tok(Token::TextMuted))
                                                      .flex_none()))
                                .child(::ui::text(entry.title.empty() ? entry.space_name : entry.title)
                                           .text_size(z.px(12))
                                           .text_color(tok(Token::Accent))
                                           .truncate())
                                .child(::ui::text(entry.excerpt)
                                           .text_size(z.px(12))
                                           .text_color(tok(Token::TextMuted))
                                           .truncate())));
    }
  }
  return ::ui::div()
      .id("activity-list")
      .flex_col()
      .h_full()
      .w(z.px(382))
      .flex_none()
      .px(z.px(20))
      .pb(z.px(16))
      .gap(z.px(8))
      .border_r(1)
      .border_color(tok(Token::Line))
      .child(::ui::div()
                 .flex_row()
                 .flex_none()
                 .items_center()
                 .h(z.px(56))
                 .mx(z.px(-20))
                 .px(z.px(20))
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(::ui::text(tr("Activity")).text_size(z.px(20)).font_weight(600)))
      .child(std::move(list));
}

AnyElement nothing_selected(const Zel& zel, const Zoom& z) {
  auto frame = ::ui::div().flex_col().flex_grow(1).flex_shrink(1).flex_basis(0).h_full().child(header_bar(z));
  if (zel.activity && !zel.activity->items.empty()) {
    frame.child(::ui::div()
                    .flex_col()
                    .items_center()
                    .pt(z.px(96))
                    .gap(z.px(8))
                    .text_color(tok(Token::TextMuted))
                    .child(icon_element(Icon::Bell, z.px(40), tok(Token::Line)))
                    .child(::ui::text(tr("Nothing selected"))));
  }
  return frame;
}

AnyElement peek(const ::ui::Entity<Zel>& root,
                const Zel& zel,
                const zel_model::Conversation& peeked,
                const Zoom& z) {
  const bool chat = chat_kind(zel, peeked.space);
  const zel_model::Space* space = zel.find_space(peeked.space);
  auto title = ::ui::div()
                   .flex_row()
                   .flex_grow(1)
                   .flex_shrink(1)
                   .flex_basis(0)
                   .min_w(0)
                   .items_end()
                   .gap(z.px(8))
                   .child(::ui::text(space ? space->name : peeked.space_name)
                              .text_size(z.px(16))
                              .font_weight(600)
                              .flex_none());
  if (!chat) {
    title.child(::ui::div().min_w(0).child(
        ::ui::text(peeked.title).text_size(z.px(12)).text_color(tok(Token::TextMuted)).truncate()));
  }
  auto body = ::ui::div()
                  .id("activity-peek")
                  .flex_col()
                  .flex_grow(1)
                  .flex_shrink(1)
                  .flex_basis(0)
                  .min_h(0)
                  .gap(z.px(2))
                  .px(z.px(20))
                  .py(z.px(16))
                  .overflow_y_scroll();
  for (std::size_t i = 0; i < peeked.messages.size(); ++i) {
    const zel_model::Msg& msg = peeked.messages[i];
    if (i > 0 && local_day(zel, peeked.messages[i - 1].at) != local_day(zel, msg.at))
      body.child(::ui::div().py(z.px(8)).child(day_divider(zel, msg.at, z)));
    std::string time = clock_text(zel, msg.at);
    if (i == 0 && local_day(zel, msg.at) != local_day(zel, zel.clock.unix_now()))
      time = day_text(zel, msg.at) + ", " + time;
    const bool focus = zel.pending_scroll == msg.id;
    body.child(::ui::div()
                   .id(::ui::ElementId("peek-message", static_cast<std::size_t>(msg.id)))
                   .flex_row()
                   .items_start()
                   .gap(z.px(8))
                   .px(z.px(8))
                   .py(z.px(6))
                   .rounded(z.px(8))
                   .border(1)
                   .border_color(tok(Token::Accent, focus ? 1.0f : 0.0f))
                   .child(person_avatar(zel, msg.author, z.px(32)))
                   .child(::ui::div()
                              .flex_col()
                              .flex_grow(1)
                              .flex_shrink(1)
                              .flex_basis(0)
                              .min_w(0)
                              .gap(z.px(2))
                              .child(::ui::div()
                                         .flex_row()
                                         .items_end()
                                         .gap(z.px(8))
                                         .child(::ui::text(msg.author.name).font_weight(600))
                                         .child(::ui::text(std::move(time))
                                                    .text_size(z.px(12))
                                                    .text_color(tok(Token::TextMuted))))
                              .child(message_card(zel, msg, z))));
  }
  return ::ui::div()
      .flex_col()
      .flex_grow(1)
      .flex_shrink(1)
      .flex_basis(0)
      .h_full()
      .overflow_hidden()
      .child(::ui::div()
                 .flex_row()
                 .flex_none()
                 .items_center()
                 .gap(z.px(12))
                 .h(z.px(56))
                 .px(z.px(20))
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(std::move(title))
                 .child(::ui::div()
                            .id("activity-open")
                            .role(::ui::Role::Button)
                            .flex_none()
                            .px(z.px(12))
                            .py(z.px(6))
                            .rounded(z.px(8))
                            .cursor_pointer()
                            .text_color(tok(Token::Accent))
                            .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
                            .on_click([weak = root.downgrade()](const ::ui::ClickEvent&, ::ui::Window&,
                                                                ::ui::App& app) {
                              (void)weak.update(
                                  app, [](Zel& zel, ::ui::Context<Zel>& cx) { open_peeked(zel, cx); });
                            })
                            .child(::ui::text(tr(chat ? "Go to chat" : "Go to channel")))))
      .child(std::move(body));
}

}  // namespace

void peek_activity(Zel& zel, const zel_model::Happened& entry, ::ui::Context<Zel>& cx) {
  zel.side_thread.reset();
  zel.side_thread_asked = entry.thread;
  zel.pending_scroll = entry.message;
  if (entry.message)
    zel.send(c::LoadThreadAround{entry.thread, *entry.message});
  else
    zel.send(c::LoadThread{entry.thread});
  cx.notify();
}

void open_peeked(Zel& zel, ::ui::Context<Zel>& cx) {
  if (!zel.side_thread)
    return;
  const std::int64_t thread = zel.side_thread->id;
  const auto focus = zel.pending_scroll;
  zel.cancel_edit(cx);
  zel.side_thread_asked.reset();
  zel.side_thread.reset();
  zel.place = state::Place{};
  zel.pending_link_thread = thread;
  if (focus) {
    zel.pending_scroll = focus;
    zel.send(c::LoadThreadAround{thread, *focus});
  } else {
    zel.pending_scroll.reset();
    zel.send(c::LoadThread{thread});
  }
  cx.notify();
}

AnyElement activity_page(const ::ui::Entity<Zel>& root, ::ui::Window&, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom& z = app.default_global<Zoom>();
  auto row = ::ui::div().flex_row().flex_1().min_w(0).h_full().child(entries(root, zel, z));
  if (zel.side_thread && zel.side_thread_asked == zel.side_thread->id)
    row.child(peek(root, zel, *zel.side_thread, z));
  else
    row.child(nothing_selected(zel, z));
  return row;
}

}  // namespace zel_app::ui
