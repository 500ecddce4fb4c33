#include "zel/app/ui/message_card.h"

#include <fmt/format.h>

#include <algorithm>

namespace zel_app::ui {

namespace {

using ::ui::AnyElement;

::ui::Div card_frame(const Zoom& z) {
  return ::ui::div()
      .flex_col()
      .gap(z.px(4))
      .p(z.px(10))
      .rounded(z.px(8))
      .border(1)
      .border_color(tok(Token::Line))
      .bg(tok(Token::Raised));
}

AnyElement shown_element(const zel_model::Shown& shown, const Zoom& z, int depth) {
  return std::visit(
      [&](const auto& s) -> AnyElement {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, zel_model::shown::Pending>) {
          return ::ui::text("…").text_color(tok(Token::TextMuted));
        } else if constexpr (std::is_same_v<S, zel_model::shown::Rejected>) {
          return ::ui::text(s.reason).text_color(tok(Token::Alert));
        } else {
          auto column = ::ui::div().flex_col().gap(z.px(4));
          if (const auto* text = std::get_if<zel_model::node::Text>(&s.node)) {
            column.child(::ui::text(text->body));
          } else if (const auto* heading = std::get_if<zel_model::node::Heading>(&s.node)) {
            column.child(
                ::ui::text(heading->text).font_weight(600).text_size(z.px(heading->level <= 1 ? 16 : 14)));
          }
          for (const auto& prose : s.prose) {
            std::visit(
                [&](const auto& p) {
                  using P = std::decay_t<decltype(p)>;
                  if constexpr (std::is_same_v<P, zel_model::prose::Code>) {
                    column.child(::ui::text(p.text).font_family("JetBrains Mono"));
                  } else if constexpr (!std::is_same_v<P, zel_model::prose::Blank>) {
                    std::string line;
                    for (const auto& run : p.runs)
                      line += run.text;
                    column.child(::ui::text(std::move(line)));
                  }
                },
                prose);
          }
          for (const auto& line : s.diff) {
            const Token colour = line.op == "added"     ? Token::Available
                                 : line.op == "removed" ? Token::Alert
                                                        : Token::Text;
            column.child(::ui::text(line.text).font_family("JetBrains Mono").text_color(tok(colour)));
          }
          if (depth < 16) {
            for (const auto& child : s.children)
              column.child(shown_element(child, z, depth + 1));
          }
          return column;
        }
      },
      static_cast<const zel_model::Shown::variant&>(shown));
}

AnyElement poll_card(const zel_model::PollCard& poll, const Zoom& z) {
  auto card = card_frame(z).max_w(z.px(388)).child(::ui::text(poll.question).font_weight(600));
  const std::uint64_t voters = std::max<std::uint64_t>(poll.voters, 1);
  for (const auto& option : poll.options) {
    const float share = static_cast<float>(option.count) / static_cast<float>(voters);
    card.child(
        ::ui::div()
            .flex_col()
            .gap(z.px(2))
            .child(::ui::div()
                       .flex_row()
                       .justify_between()
                       .child(::ui::text(option.text))
                       .child(::ui::text(std::to_string(option.count)).text_color(tok(Token::TextMuted))))
            .child(
                ::ui::div()
                    .h(z.px(4))
                    .rounded(z.px(2))
                    .bg(tok(Token::AccentSoft))
                    .child(
                        ::ui::div().h_full().w(z.px(360) * share).rounded(z.px(2)).bg(tok(Token::Accent)))));
  }
  card.child(::ui::text(fmt::format("{} votes{}", poll.voters, poll.closed ? ", closed" : ""))
                 .text_size(z.px(11))
                 .text_color(tok(Token::TextMuted)));
  return card;
}

}  // namespace

AnyElement message_card(const state::Zel&, const zel_model::Msg& msg, const Zoom& z) {
  auto column = ::ui::div().flex_col().gap(z.px(4)).w_full().min_w(0);
  if (!msg.title.empty())
    column.child(::ui::text(msg.title).font_weight(600));
  if (msg.deleted) {
    column.child(::ui::text(tr("This message was deleted")).italic().text_color(tok(Token::TextMuted)));
    return column;
  }
  if (!msg.body.empty())
    column.child(::ui::text(msg.body));
  if (msg.poll)
    column.child(poll_card(*msg.poll, z));
  if (msg.meeting)
    column.child(card_frame(z).max_w(z.px(488)).child(::ui::text(msg.meeting->title).font_weight(600)));
  if (msg.game)
    column.child(card_frame(z).max_w(z.px(328)).child(::ui::text(msg.game->title).font_weight(600)));
  if (msg.call) {
    column.child(card_frame(z).max_w(z.px(440)).child(
        ::ui::text(tr(msg.call->kind == "audio" ? "Call" : "Video call")).font_weight(600)));
  }
  if (msg.screen) {
    auto card = card_frame(z)
                    .id(::ui::ElementId("screen", static_cast<std::size_t>(msg.id)))
                    .child(shown_element(msg.screen->root, z, 0));
    for (const auto& problem : msg.screen->problems)
      card.child(::ui::text(problem).text_color(tok(Token::Alert)));
    column.child(std::move(card));
  }
  for (const auto& file : msg.files) {
    column.child(::ui::div()
                     .flex_row()
                     .items_center()
                     .gap(z.px(8))
                     .px(z.px(10))
                     .py(z.px(6))
                     .rounded(z.px(6))
                     .border(1)
                     .border_color(tok(Token::Line))
                     .max_w(z.px(360))
                     .child(::ui::div().size(z.px(18)).rounded(z.px(3)).bg(tok(Token::Accent)))
                     .child(::ui::text(file.name).truncate())
                     .child(::ui::text(fmt::format("{} KB", (file.bytes + 1023) / 1024))
                                .text_size(z.px(11))
                                .text_color(tok(Token::TextMuted))));
  }
  if (msg.edited_at)
    column.child(::ui::text(tr("edited")).text_size(z.px(11)).text_color(tok(Token::TextMuted)));
  if (msg.replies > 0) {
    column.child(
        ::ui::text(msg.replies == 1 ? tr("1 reply") : tr_fill("{} replies", std::to_string(msg.replies)))
            .text_size(z.px(12))
            .text_color(tok(Token::Accent))
            .font_weight(600));
  }
  return column;
}

AnyElement reaction_row(const ::ui::WeakEntity<state::Zel>& root, const zel_model::Msg& msg, const Zoom& z) {
  auto row = ::ui::div().flex_row().flex_wrap().gap(z.px(4)).mt(z.px(2));
  std::size_t index = 0;
  for (const auto& reaction : msg.reactions) {
    row.child(::ui::div()
                  .id(::ui::ElementId(fmt::format("reaction-{}", msg.id), index++))
                  .flex_row()
                  .items_center()
                  .gap(z.px(4))
                  .px(z.px(6))
                  .py(z.px(1))
                  .rounded(z.px(10))
                  .border(1)
                  .cursor_pointer()
                  .border_color(tok(reaction.mine ? Token::Accent : Token::Line))
                  .bg(tok(reaction.mine ? Token::AccentSoft : Token::Raised))
                  .on_click([root, id = msg.id, emoji = reaction.emoji](const ::ui::ClickEvent&,
                                                                        ::ui::Window&, ::ui::App& app) {
                    (void)root.update(app, [&](state::Zel& zel, ::ui::Context<state::Zel>& cx) {
                      zel.send(zel_model::net::command::ReactToMessage{id, emoji});
                      cx.notify();
                    });
                  })
                  .child(::ui::text(reaction.emoji).text_size(z.px(12)))
                  .child(::ui::text(std::to_string(reaction.count))
                             .text_size(z.px(11))
                             .text_color(tok(Token::TextMuted))));
  }
  return row;
}

AnyElement system_line(const zel_model::Msg& msg, const Zoom& z) {
  std::string text = msg.author.name;
  if (!msg.event.empty()) {
    text += " " + msg.event;
    if (msg.about)
      text += " " + msg.about->name;
  } else if (!msg.body.empty()) {
    text += " " + msg.body;
  }
  return ::ui::div()
      .text_color(tok(Token::TextMuted))
      .child(::ui::text(std::move(text)).text_size(z.px(12)).italic());
}

}  // namespace zel_app::ui
