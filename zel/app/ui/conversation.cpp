#include "zel/app/ui/conversation.h"

#include <fmt/format.h>

#include "core/kit/ui/kit_button.h"
#include "zel/app/ui/chat_view.h"
#include "zel/app/ui/compose.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/message_card.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/popout.h"
#include "zel/app/ui/receipts.h"
#include "zel/app/ui/settings_panel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

// What the header shows of the conversation or chat that is open.
struct Shown {
  ListKind kind = ListKind::Open;
  std::int64_t thread = 0;
  std::int64_t space = 0;
  std::int64_t domain = 0;
  std::string title;
  std::string domain_name;
  bool internal = true;
  const std::vector<zel_model::Who>* people = nullptr;
  const std::vector<zel_model::Msg>* messages = nullptr;
  const zel_model::Conversation* conversation = nullptr;
};

AnyElement icon_button(std::string id,
                       Icon icon,
                       std::string_view tip,
                       const Zoom& z,
                       std::function<void(const ::ui::ClickEvent&, ::ui::Window&, ::ui::App&)> click,
                       Token ink = Token::TextMuted,
                       std::optional<Token> fill = std::nullopt) {
  return ::ui::div()
      .id(::ui::ElementId(std::move(id)))
      .size(z.px(28))
      .flex_none()
      .flex()
      .items_center()
      .justify_center()
      .rounded(z.px(8))
      .cursor_pointer()
      .when(fill.has_value(), [&](auto& d) { d.bg(tok(*fill)); })
      .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
      .tooltip(tip_box(tr(tip), z))
      .on_click(std::move(click))
      .child(icon_element(icon, z.px(16), tok(ink)));
}

std::string space_label(const Zel& zel, std::int64_t space, const std::string& fallback) {
  const zel_model::Space* found = zel.find_space(space);
  const std::string name = found ? found->name : fallback;
  if (found && (found->kind == "room" || found->kind == "direct"))
    return name;
  return fmt::format("# {}", name);
}

AnyElement header_block(const ::ui::Entity<Zel>& root,
                        const Zel& zel,
                        const Shown& shown,
                        bool narrow,
                        const Zoom& z) {
  const auto weak = root.downgrade();
  const std::int64_t space = shown.space;
  auto actions = ::ui::div().flex_row().items_center().gap(z.px(2)).flex_none();
  if (shown.conversation && shown.conversation->call &&
      !(zel.current_call && zel.current_call->id == shown.conversation->call->id)) {
    actions.child(::ui::div()
                      .id("join-call")
                      .flex_row()
                      .items_center()
                      .gap(z.px(6))
                      .px(z.px(10))
                      .h(z.px(28))
                      .rounded(z.px(8))
                      .bg(tok(Token::Accent))
                      .text_color(tok(Token::Fill))
                      .child(icon_element(Icon::Video, z.px(14), tok(Token::Fill)))
                      .child(::ui::text(tr("Join")).text_size(z.px(13)).font_weight(600)));
  }
  actions.child(icon_button("space-pins", Icon::Pin, "Pinned", z,
                            [weak, space](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                              (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                                zel.send(c::LoadPinned{space});
                                zel.send(c::LoadSpaceThreads{space});
                                cx.notify();
                              });
                            }));
  actions.child(icon_button("space-files", Icon::File, "Files", z,
                            [weak, space](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                              (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                                zel.send(c::LoadSpaceThreads{space});
                                zel.send(c::LoadSpaceFiles{space});
                                cx.notify();
                              });
                            }));
  if (zel.is_chat_space(space)) {
    actions.child(icon_button("space-pop-out", Icon::Windowed, "Open in new window", z,
                              [weak, space](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                                (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                                  pop_out_chat(zel, space, cx);
                                });
                              }));
  }
  actions.child(icon_button(
      "space-settings", Icon::Gear, "Settings", z,
      [weak, space, domain = shown.domain](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
        (void)weak.update(
            app, [&](Zel& zel, ::ui::Context<Zel>& cx) { toggle_settings_panel(zel, space, domain, cx); });
      },
      Token::TextMuted, zel.settings_panel == space ? std::optional(Token::AccentSoft) : std::nullopt));

  auto header_row = ::ui::div()
                        .flex_row()
                        .items_center()
                        .justify_between()
                        .gap(z.px(10))
                        .h(z.px(56))
                        .px(z.px(20))
                        .border_b(1)
                        .border_color(tok(Token::Line));
  if (narrow) {
    header_row.child(icon_button("back-to-list", Icon::ChevLeft, "Back to list", z,
                                 [weak](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                                   (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                                     zel.open_thread.reset();
                                     cx.notify();
                                   });
                                 }));
  }
  header_row.child(::ui::div().flex_grow(1).flex_shrink(1).flex_basis(0).min_w(0).child(
      ::ui::text(shown.title).text_size(z.px(16)).font_weight(600).truncate()));
  header_row.child(std::move(actions));

  auto info = ::ui::div()
                  .flex_row()
                  .items_center()
                  .flex_wrap()
                  .gap(z.px(8))
                  .px(z.px(20))
                  .py(z.px(8))
                  .text_size(z.px(12))
                  .text_color(tok(Token::TextMuted));
  if (!shown.domain_name.empty()) {
    info.child(::ui::div()
                   .px(z.px(8))
                   .py(z.px(2))
                   .rounded_full()
                   .bg(tok(shown.internal ? Token::AccentSoft : Token::CautionGround))
                   .text_color(tok(shown.internal ? Token::Accent : Token::CautionStrong))
                   .child(::ui::text(shown.domain_name)));
  }
  info.child(::ui::text(space_label(zel, space, shown.conversation ? shown.conversation->space_name : "")));
  if (shown.people) {
    const std::int64_t me = zel.my_id().value_or(0);
    for (const auto& who : *shown.people) {
      if (who.id == me)
        continue;
      info.child(::ui::div()
                     .id(::ui::ElementId(fmt::format("who-{}", who.id)))
                     .flex_row()
                     .items_center()
                     .gap(z.px(4))
                     .cursor_pointer()
                     .on_click([weak, who](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                       (void)weak.update(
                           app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.open_person_card(who, cx); });
                     })
                     .child(person_avatar(zel, who, z.px(16)))
                     .child(::ui::text(who.name)));
    }
  }
  return ::ui::div()
      .flex_col()
      .flex_none()
      .border_b(1)
      .border_color(tok(Token::Line))
      .child(std::move(header_row))
      .child(std::move(info));
}

AnyElement pinned_strip(const Zel&, const Shown& shown, const ::ui::WeakEntity<Zel>& weak, const Zoom& z) {
  if (!shown.messages)
    return {};
  auto strip = ::ui::div()
                   .flex_col()
                   .flex_none()
                   .gap(z.px(2))
                   .px(z.px(20))
                   .py(z.px(8))
                   .bg(tok(Token::CautionGround))
                   .border_b(1)
                   .border_color(tok(Token::Line));
  bool any = false;
  for (const auto& msg : *shown.messages) {
    if (!msg.pinned_by || msg.deleted)
      continue;
    any = true;
    strip.child(::ui::div()
                    .id(::ui::ElementId("pinned", static_cast<std::size_t>(msg.id)))
                    .flex_row()
                    .items_center()
                    .gap(z.px(8))
                    .cursor_pointer()
                    .on_click([weak, id = msg.id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                      (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                        zel.send(c::PinMessage{id});
                        cx.notify();
                      });
                    })
                    .child(icon_element(Icon::Pin, z.px(12), tok(Token::Caution)))
                    .child(::ui::div().flex_grow(1).flex_shrink(1).min_w(0).child(
                        ::ui::text(fmt::format("{}: {}", msg.author.name, first_line(msg.body)))
                            .text_size(z.px(14))
                            .truncate())));
  }
  if (!any)
    return {};
  return strip;
}

// The formatting toolbar's buttons in order: element id, face, tooltip, operation.
struct FormatButton {
  std::string_view id;
  std::string_view face;
  std::string_view tip;
  compose::Format format;
};
constexpr FormatButton kFormatButtons[] = {
    {"format-bold", "B", "Bold", compose::Format::Bold},
    {"format-italic", "I", "Italic", compose::Format::Italic},
    {"format-strike", "S", "Strikethrough", compose::Format::Strike},
    {"format-code", "</>", "Code", compose::Format::Code},
    {"format-quote", "\u201D", "Quote", compose::Format::Quote},
    {"format-bullet", "\u2022", "Bullets", compose::Format::Bullet},
    {"format-numbered", "1.", "Numbered list", compose::Format::Numbered},
    {"format-fence", "{ }", "Code block", compose::Format::Fence},
    {"format-link", "\U0001F517", "Link", compose::Format::Link},
};

// The toolbar of one composer kind; each button acts on that composer's editor.
AnyElement format_toolbar(const ::ui::Entity<Zel>& root, std::uint8_t kind, const Zoom& z) {
  auto bar = ::ui::div()
                 .id("format-toolbar")
                 .flex_row()
                 .items_center()
                 .gap(z.px(2))
                 .pl(z.px(8))
                 .pr(z.px(4))
                 .pt(z.px(4));
  for (const FormatButton& button : kFormatButtons) {
    const auto code = static_cast<std::uint8_t>(button.format);
    bar.child(::ui::div()
                  .id(::ui::ElementId(std::string(button.id)))
                  .min_w(z.px(26))
                  .h(z.px(26))
                  .px(z.px(4))
                  .flex()
                  .items_center()
                  .justify_center()
                  .rounded(z.px(6))
                  .cursor_pointer()
                  .text_size(z.px(13))
                  .text_color(tok(Token::TextMuted))
                  .when(button.format == compose::Format::Bold, [](auto& d) { d.font_weight(700); })
                  .when(button.format == compose::Format::Italic, [](auto& d) { d.italic(); })
                  .hover([](auto& st) { st.bg(tok(Token::FillSelected)); })
                  .tooltip(tip_box(tr(button.tip), z))
                  .on_click([root, kind, code](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& app) {
                    root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                      zel.run_editor_action(kind, code, w, cx);
                    });
                  })
                  .child(::ui::text(std::string(button.face))));
  }
  return bar;
}

}  // namespace

AnyElement composer_area(const ::ui::Entity<Zel>& root,
                         const Zel& zel,
                         ::ui::Window& window,
                         ::ui::App& app,
                         const Zoom& z) {
  auto area = ::ui::div().flex_col().flex_none().gap(z.px(4)).px(z.px(20)).pb(z.px(16));
  if (zel.notice) {
    area.child(::ui::div()
                   .id("said")
                   .flex_col()
                   .px(z.px(12))
                   .py(z.px(8))
                   .rounded(z.px(8))
                   .bg(tok(Token::FillSelected))
                   .border(1)
                   .border_color(tok(Token::Line))
                   .text_color(tok(Token::TextMuted))
                   .child(::ui::text(*zel.notice).text_size(z.px(12))));
  }
  if (zel.edit_target.composer == 0) {
    area.child(::ui::div()
                   .id("edit-banner")
                   .flex_row()
                   .justify_between()
                   .px(z.px(12))
                   .py(z.px(4))
                   .rounded(z.px(8))
                   .bg(tok(Token::AccentSoft))
                   .text_color(tok(Token::Accent))
                   .child(::ui::text(tr("you are editing a message")).text_size(z.px(12)))
                   .child(::ui::text(tr("Esc cancels")).text_size(z.px(12))));
  }
  if (zel.reply_target) {
    area.child(::ui::div()
                   .id("reply-banner")
                   .flex_row()
                   .items_center()
                   .gap(z.px(8))
                   .px(z.px(12))
                   .py(z.px(4))
                   .rounded(z.px(8))
                   .bg(tok(Token::FillSelected))
                   .text_color(tok(Token::TextMuted))
                   .text_size(z.px(12))
                   .child(::ui::text(tr("you are replying to:")).flex_none())
                   .child(::ui::div().flex_grow(1).flex_shrink(1).min_w(0).child(
                       ::ui::text(zel.reply_target->quote).truncate()))
                   .child(::ui::text(tr("Esc cancels")).flex_none()));
  }
  if (!zel.composer)
    return area;
  const auto& box = *zel.composer;
  const compose::MessageBox& composer = box.read(app);
  const bool focused = composer.focus.is_focused(window);
  const bool blank = composer.text.find_first_not_of(" \t\r\n") == std::string::npos;
  const auto weak = root.downgrade();
  const bool toolbar = zel.format_toolbar;
  auto tools = ::ui::div()
                   .flex_row()
                   .items_center()
                   .gap(z.px(2))
                   .flex_none()
                   .child(icon_button(
                       "thread-format", Icon::TextPen, "Format", z,
                       [root](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                         root.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
                           zel.format_toolbar = !zel.format_toolbar;
                           cx.notify();
                         });
                       },
                       toolbar ? Token::Accent : Token::TextMuted,
                       toolbar ? std::optional(Token::AccentSoft) : std::nullopt))
                   .child(icon_button("thread-attach", Icon::Paperclip, "Attach file", z,
                                      [box](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                                        box.update(app, [&](compose::MessageBox& b, auto&) {
                                          b.start_pending_task(app);
                                        });
                                      }))
                   .child(icon_button("thread-mention", Icon::AtSign, "Mention", z,
                                      [box](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& app) {
                                        box.update(app, [&](compose::MessageBox& b, auto& cx) {
                                          b.insert("@", cx);
                                          b.focus.focus(w);
                                        });
                                      }))
                   .child(::ui::div().w(1).h(z.px(18)).mx(z.px(4)).bg(tok(Token::Line)));
  auto send = ::ui::div()
                  .id("thread-send")
                  .size(z.px(28))
                  .flex()
                  .items_center()
                  .justify_center()
                  .rounded(z.px(8))
                  .child(icon_element(Icon::Send, z.px(17), tok(blank ? Token::Line : Token::Accent)));
  if (!blank) {
    send.cursor_pointer()
        .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
        .on_click([box](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& app) {
          box.update(app, [&](compose::MessageBox& b, auto& cx) {
            if (!b.focus.is_focused(w))
              b.focus.focus(w);
            b.submit(cx);
          });
        });
  }
  tools.child(std::move(send));
  auto frame =
      ::ui::div()
          .flex_col()
          .rounded(z.px(8))
          .bg(tok(Token::Raised))
          .border(1)
          .border_color(tok(focused ? Token::Faint : Token::Line))
          .when(
              focused,
              [](auto& d) {
                d.shadows({{::ui::rgba(0x0000001a), {0, 1}, 3, 0}, {::ui::rgba(0x0000001a), {0, 1}, 2, -1}});
              })
          .child(toolbar ? format_toolbar(root, 0, z) : AnyElement())
          .child(::ui::div()
                     .flex_row()
                     .items_end()
                     .pr(z.px(4))
                     .pb(z.px(4))
                     .child(::ui::div()
                                .key_context("Composer")
                                .flex_grow(1)
                                .flex_shrink(1)
                                .flex_basis(0)
                                .min_w(0)
                                .pl(z.px(16))
                                .pr(z.px(8))
                                .pt(z.px(8))
                                .pb(z.px(4))
                                .child(compose::message_box_view(box, z.px(14), window, app)))
                     .child(std::move(tools)));
  area.child(std::move(frame));
  (void)weak;
  return area;
}

namespace {

AnyElement empty_frame(const Zel& zel, const Zoom& z) {
  auto frame = ::ui::div()
                   .id("conversation")
                   .flex_col()
                   .flex_grow(1)
                   .h_full()
                   .child(::ui::div().flex_none().h(z.px(56)).border_b(1).border_color(tok(Token::Line)));
  const bool rows = (zel.place.kind == state::PlaceKind::Inbox && !zel.inbox.empty()) ||
                    (zel.place.kind == state::PlaceKind::Saved && !zel.saved.empty());
  if (rows) {
    frame.child(::ui::div()
                    .flex_col()
                    .items_center()
                    .pt(z.px(96))
                    .gap(z.px(8))
                    .text_color(tok(Token::TextMuted))
                    .child(icon_element(Icon::Chat, z.px(40), tok(Token::Line)))
                    .child(::ui::text(tr("Nothing selected")).text_size(z.px(14))));
  }
  return frame;
}

}  // namespace

AnyElement typing_indicator(const Zel& zel, std::int64_t thread) {
  auto found = zel.typing_by_thread.find(thread);
  if (thread == 0 || found == zel.typing_by_thread.end())
    return {};
  return ::ui::text(tr_fill("{} is typing…", found->second.name));
}

AnyElement conversation_view(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom z = app.default_global<Zoom>();
  Shown shown;
  if (zel.open_thread) {
    const auto& conversation = *zel.open_thread;
    shown.kind = ListKind::Open;
    shown.thread = conversation.id;
    shown.space = conversation.space;
    shown.title = conversation.title.empty() ? conversation.space_name : conversation.title;
    shown.domain_name = conversation.domain_name;
    shown.people = &conversation.people;
    shown.messages = &conversation.messages;
    shown.conversation = &conversation;
  } else if (auto view = thread_view(zel, ListKind::Chat, 0);
             view && zel.place.kind == state::PlaceKind::Space && zel.place.id == view->space) {
    shown.kind = ListKind::Chat;
    shown.thread = view->id;
    shown.space = view->space;
    const zel_model::Space* space = zel.find_space(view->space);
    shown.title = space ? space->name : std::string();
    shown.messages = view->messages;
  } else {
    return empty_frame(zel, z);
  }
  if (zel.account) {
    for (const auto& domain : zel.account->domains) {
      const bool here = shown.conversation ? domain.id == shown.conversation->domain
                                           : std::any_of(domain.spaces.begin(), domain.spaces.end(),
                                                         [&](const auto& s) { return s.id == shown.space; });
      if (here) {
        shown.domain = domain.id;
        shown.internal = domain.internal;
        if (shown.domain_name.empty())
          shown.domain_name = domain.name;
        break;
      }
    }
  }
  const float width = window.viewport_size().width;
  const bool narrow = width < z.px(1060) || zel.place.kind == state::PlaceKind::Space;
  const auto weak = root.downgrade();
  auto column =
      ::ui::div()
          .id("conversation")
          .flex_col()
          .flex_grow(1)
          .flex_shrink(1)
          .flex_basis(0)
          .min_w(0)
          .h_full()
          .overflow_hidden()
          .child(header_block(root, zel, shown, narrow && shown.kind == ListKind::Open, z))
          .child(shown.conversation ? settings_panel(root, *shown.conversation, window, app) : AnyElement())
          .child(pinned_strip(zel, shown, weak, z))
          .child(conversation_rows(root, shown.kind, 0, window, app));
  if (shown.conversation)
    column.child(read_line(zel, shown.conversation->read_by, shown.conversation->unread_by, z));
  column.child(::ui::div()
                   .id("typing-line")
                   .flex_none()
                   .h(z.px(20))
                   .px(z.px(32))
                   .text_size(z.px(12))
                   .italic()
                   .text_color(tok(Token::TextMuted))
                   .child(typing_indicator(zel, shown.thread)));
  column.child(composer_area(root, zel, window, app, z));
  return column;
}

}  // namespace zel_app::ui
