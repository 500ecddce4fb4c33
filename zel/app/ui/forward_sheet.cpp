#include "zel/app/ui/forward_sheet.h"

#include "zel/app/ui/icons.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;

}  // namespace

AnyElement forward_sheet(const ::ui::Entity<Zel>& root, ::ui::Window&, ::ui::App& app) {
  const Zel& zel = root.read(app);
  if (!zel.pending_forward)
    return {};
  const Zoom& z = app.default_global<Zoom>();
  const auto weak = root.downgrade();
  const auto close = [weak](const auto&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
      zel.pending_forward.reset();
      cx.notify();
    });
  };
  auto list = ::ui::div().id("forward-to").flex_col().gap(z.px(2)).max_h(z.px(360)).overflow_y_scroll();
  for (const auto& row : zel.inbox) {
    const std::int64_t thread = row.thread;
    list.child(
        ::ui::div()
            .id(::ui::ElementId("forward-row", static_cast<std::size_t>(thread)))
            .role(::ui::Role::Button)
            .flex_col()
            .px(z.px(10))
            .py(z.px(6))
            .rounded(z.px(8))
            .cursor_pointer()
            .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
            .on_click([weak, thread](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
              (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                zel.go_to(state::destination::Thread{thread}, cx);
              });
            })
            .child(::ui::text(row.title.empty() ? row.space_name : row.title).font_weight(600).truncate())
            .child(
                ::ui::text(row.space_name).text_size(z.px(12)).text_color(tok(Token::TextMuted)).truncate()));
  }
  if (zel.inbox.empty())
    list.child(::ui::text(tr("No conversations yet")).text_color(tok(Token::TextMuted)));
  auto sheet = ::ui::div()
                   .id("forward-sheet")
                   .role(::ui::Role::Dialog)
                   .accessible_name(tr("Forward"))
                   .w(z.px(420))
                   .flex_col()
                   .gap(z.px(12))
                   .p(z.px(20))
                   .rounded(z.px(12))
                   .bg(tok(Token::Raised))
                   .border(1)
                   .border_color(tok(Token::Line))
                   .shadow({::ui::rgba(0x00000040), {0, 8}, 28, 0})
                   .on_mouse_down_out(close)
                   .child(::ui::div()
                              .flex_row()
                              .items_center()
                              .gap(z.px(8))
                              .child(icon_element(Icon::Forward, z.px(16), tok(Token::Accent)))
                              .child(::ui::text(tr("Forward")).text_size(z.px(16)).font_weight(600)));
  if (!zel.pending_forward->second.empty()) {
    sheet.child(::ui::div()
                    .flex_row()
                    .gap(z.px(8))
                    .child(::ui::div().w(z.px(2)).flex_none().bg(tok(Token::Line)))
                    .child(::ui::div()
                               .flex_1()
                               .min_w(0)
                               .text_color(tok(Token::TextMuted))
                               .child(::ui::text(zel.pending_forward->second).truncate())));
  }
  sheet.child(std::move(list))
      .child(::ui::div().flex_row().justify_end().child(
          ::ui::div()
              .id("forward-cancel")
              .role(::ui::Role::Button)
              .px(z.px(12))
              .py(z.px(6))
              .rounded(z.px(8))
              .cursor_pointer()
              .hover([](auto& s) { s.bg(tok(Token::FillSelected)); })
              .on_click(close)
              .child(::ui::text(tr("Cancel")))));
  return ::ui::div()
      .absolute()
      .top(0)
      .left(0)
      .size_full()
      .flex()
      .items_center()
      .justify_center()
      .bg(::ui::rgba(0x00000033))
      .child(std::move(sheet));
}

}  // namespace zel_app::ui
