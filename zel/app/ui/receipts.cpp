#include "zel/app/ui/receipts.h"

#include <fmt/format.h>

#include "core/i18n/i18n.h"
#include "lib/ui/app.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty())
      out += ", ";
    out += name;
  }
  return out;
}

std::vector<std::string> names_without_me(const state::Zel& zel, const std::vector<zel_model::Who>& people) {
  const std::int64_t me = zel.my_id().value_or(0);
  std::vector<std::string> names;
  for (const auto& who : people) {
    if (who.id != me)
      names.push_back(who.name);
  }
  return names;
}

}  // namespace

std::string names_and_more(const std::vector<zel_model::Who>& people) {
  std::vector<std::string> names;
  for (const auto& who : people)
    names.push_back(who.name);
  if (names.size() <= 6)
    return join(names);
  const std::string rest = std::to_string(names.size() - 5);
  names.resize(5);
  const std::string first = join(names);
  if (auto found = core_i18n::translate("{} and {} more")) {
    const core_i18n::Arg args[] = {{"0", first}, {"1", rest}};
    return core_i18n::fill_placeholders(*found, args);
  }
  return fmt::format("{} and {} more", first, rest);
}

std::optional<std::string> read_receipt_text(const state::Zel& zel,
                                             const zel_model::Msg& msg,
                                             bool short_form) {
  if (msg.seen.empty() || msg.author.id != zel.my_id().value_or(0))
    return std::nullopt;
  if (short_form)
    return tr("Shown");
  return tr_fill("Read by: {}", std::to_string(msg.seen.size()));
}

::ui::AnyElement read_receipt(const state::Zel& zel,
                              const zel_model::Msg& msg,
                              bool short_form,
                              bool always,
                              const Zoom& z) {
  auto text = read_receipt_text(zel, msg, short_form);
  if (!text)
    return {};
  const float size = z.px(12);
  auto line = ::ui::div()
                  .id(::ui::ElementId("seen", static_cast<std::size_t>(msg.id)))
                  .flex_none()
                  .text_color(tok(Token::TextMuted))
                  .child(::ui::text(std::move(*text)).text_size(size));
  if (!always)
    line.invisible().group_hover("msg", [](auto& s) { s.visible(); });
  if (!short_form) {
    line.tooltip(tip_box(names_and_more(msg.seen), z));
  }
  return line;
}

std::optional<std::string> read_line_text(const state::Zel& zel,
                                          const std::vector<zel_model::Who>& read_by,
                                          const std::vector<zel_model::Who>& unread_by) {
  const auto read = names_without_me(zel, read_by);
  const auto unread = names_without_me(zel, unread_by);
  if (read.empty() && unread.empty())
    return std::nullopt;
  if (read.empty())
    return tr_fill("not read yet by {}", join(unread));
  if (unread.empty())
    return tr("read by everyone");
  if (unread.size() <= read.size())
    return tr_fill("unread by {}", join(unread));
  return tr_fill("read by {}", join(read));
}

::ui::AnyElement read_line(const state::Zel& zel,
                           const std::vector<zel_model::Who>& read_by,
                           const std::vector<zel_model::Who>& unread_by,
                           const Zoom& z) {
  auto text = read_line_text(zel, read_by, unread_by);
  if (!text)
    return {};
  return ::ui::div()
      .id("read-line")
      .flex_none()
      .px(z.px(32))
      .pb(z.px(2))
      .text_color(tok(Token::TextMuted))
      .child(::ui::text(std::move(*text)).text_size(z.px(12)));
}

::ui::AnyElement quote_box(std::string_view title, std::string_view text, const Zoom& z) {
  return ::ui::div()
      .flex_col()
      .py(z.px(4))
      .px(z.px(10))
      .mb(z.px(4))
      .rounded(z.px(8))
      .bg(tok(Token::Line, 0.55f))
      .child(::ui::text(std::string(title)).text_size(z.px(12)).font_weight(600))
      .child(::ui::div()
                 .overflow_hidden()
                 .text_color(tok(Token::TextMuted))
                 .child(::ui::text(std::string(text)).text_size(z.px(12)).truncate()));
}

}  // namespace zel_app::ui
