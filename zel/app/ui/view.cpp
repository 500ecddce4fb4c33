#include "zel/app/ui/view.h"

#include "core/i18n/i18n.h"

namespace zel_app::ui {

std::string tr(std::string_view id) {
  return std::string(core_i18n::translate(id).value_or(id));
}

std::string tr_fill(std::string_view id, std::string_view value) {
  if (auto found = core_i18n::translate(id)) {
    const core_i18n::Arg args[] = {{"0", std::string(value)}};
    return core_i18n::fill_placeholders(*found, args);
  }
  std::string text(id);
  if (auto at = text.find("{}"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

::ui::Window::TooltipBuilder tip_box(std::string text, const Zoom& z) {
  return [text = std::move(text), z](::ui::Window&, ::ui::App&) -> ::ui::AnyElement {
    return ::ui::div()
        .px(z.px(8))
        .py(z.px(4))
        .rounded(z.px(6))
        .bg(tok(Token::Raised))
        .border(1)
        .border_color(tok(Token::Line))
        .child(::ui::text(text).text_size(z.px(12)).text_color(tok(Token::Text)));
  };
}

std::string_view first_line(std::string_view text) {
  auto end = text.find('\n');
  if (end == std::string_view::npos)
    return text;
  text = text.substr(0, end);
  if (!text.empty() && text.back() == '\r')
    text.remove_suffix(1);
  return text;
}

}  // namespace zel_app::ui
