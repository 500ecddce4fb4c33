#include "core/kit/shell/headings.h"

#include <QString>

#include "core/i18n/i18n.h"
#include "core/kit/shell/app/sign_in_buttons.h"
#include "core/kit/ui/labels.h"
#include "core/kit/ui/looks.h"

namespace core_shell {
namespace {

namespace looks = core_ui::looks;

ui::Length zoomed_px(float px) {
  return ui::px(looks::zoomed(px));
}

ui::Rgba secondary_text() {
  return looks::to_rgba(app::sign_in::chrome_colours()[4]);
}

// The kit's selectable label: its text can be selected and copied from the page.
ui::AnyElement words(std::string text) {
  return core_ui::text::Label::words(std::move(text));
}

// The piece with its first character upper-cased by its full mapping ("ß" gives "SS").
std::string capitalised(std::string_view piece) {
  const QString text = QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
  const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
  return (text.left(first).toUpper() + text.mid(first)).toStdString();
}

}  // namespace

ui::Div page_title(std::string_view message_id, std::optional<std::string> description) {
  const float size = looks::zoomed(27);
  auto title = ui::div().flex().flex_col().child(ui::div()
                                                     .text_size(ui::px(size))
                                                     .font_weight(650)
                                                     .line_height(1.15f)
                                                     .child(words(std::string(core_i18n::tr(message_id)))));
  if (!description)
    return title;
  return ui::Div(std::move(title).child(ui::div()
                                            .mt(zoomed_px(4))
                                            .max_w(zoomed_px(475))
                                            .text_size(zoomed_px(15))
                                            .text_color(secondary_text())
                                            .child(words(std::move(*description)))));
}

ui::Div page_section(std::string_view message_id, std::optional<std::string> note, ui::AnyElement body) {
  auto heading = ui::div()
                     .flex()
                     .flex_row()
                     .justify_between()
                     .mb(zoomed_px(8))
                     .text_size(zoomed_px(13))
                     .font_weight(600)
                     .child(words(std::string(core_i18n::tr(message_id))));
  if (note)
    heading = ui::Div(std::move(heading).child(ui::div()
                                                   .text_size(zoomed_px(12.5f))
                                                   .font_weight(400)
                                                   .text_color(secondary_text())
                                                   .child(words(std::move(*note)))));
  return ui::div().flex().flex_col().child(std::move(heading)).child(std::move(body));
}

std::string key_text(std::string_view keys) {
  std::string out;
  std::size_t start = 0;
  while (start <= keys.size()) {
    const std::size_t end = std::min(keys.find_first_of("-+ ", start), keys.size());
    if (end > start) {
      if (!out.empty())
        out += '+';
      out += capitalised(keys.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

}  // namespace core_shell
