#include "lib/widgets/command_palette.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "lib/widgets/bindings.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/theme.h"

namespace widgets {
namespace {

// Case-folded, without accents, for matching.
QString folded(std::string_view text) {
  const QString decomposed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                 .normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing)
      out.append(c);
  return out.toCaseFolded();
}

void keep_in_view(CommandPaletteState& s, std::size_t count) {
  const float row = CommandPalette::kRowHeight;
  const float view = static_cast<float>(std::min(count, CommandPalette::kVisibleRows)) * row;
  const float top = static_cast<float>(s.highlighted_) * row;
  ui::Point offset = s.scroll_.offset();
  if (top < -offset.y)
    offset.y = -top;
  else if (top + row > -offset.y + view)
    offset.y = -(top + row - view);
  s.scroll_.set_offset(offset);
}

}  // namespace

CommandPaletteState::CommandPaletteState(ui::App& app)
    : query_(app.new_entity<InputState>([](ui::Context<InputState>&) { return InputState::single_line(); })) {
}

void CommandPaletteState::focus(ui::Window& window, ui::App& app) const {
  query_.read(app).focus_handle().focus(window);
}

bool palette_item_matches(std::string_view query, const PaletteItem& item) {
  const QString words = folded(query);
  const QString title = folded(item.title), subtitle = folded(item.subtitle);
  for (const QString& word : words.split(QChar(' '), Qt::SkipEmptyParts))
    if (!title.contains(word) && !subtitle.contains(word))
      return false;
  return true;
}

std::vector<std::size_t> palette_matches(std::string_view query, const std::vector<PaletteItem>& items) {
  std::vector<std::size_t> out;
  const bool all = folded(query).trimmed().isEmpty();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (all || palette_item_matches(query, items[i]))
      out.push_back(i);
  return out;
}

ui::AnyElement CommandPalette::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const auto& query_state = state_.read(app).query();
  const std::string query = query_state.read(app).value();
  if (query_state.read(app).placeholder() != placeholder_)
    query_state.update(app,
                       [&](InputState& s, ui::Context<InputState>&) { s.set_placeholder(placeholder_); });
  auto shown = palette_matches(query, items_);
  const bool changed = state_.update(app, [&](CommandPaletteState& s, ui::Context<CommandPaletteState>&) {
    const bool differs = s.last_query_ != query;
    if (differs) {
      s.last_query_ = query;
      s.highlighted_ = 0;
      s.scroll_.set_offset({0, 0});
    }
    if (!shown.empty())
      s.highlighted_ = std::min(s.highlighted_, shown.size() - 1);
    s.shown_ = shown;
    return differs;
  });
  if (changed && on_query_) {
    // Told after the frame: the caller may change its own state in return.
    app.defer([f = on_query_, query, handle = window.handle()](ui::App& a) {
      (void)a.update_window(handle, [&](ui::Window& w, ui::App& inner) { f(query, w, inner); });
    });
  }

  const auto chosen = std::make_shared<const ChosenFn>(on_chosen_);
  const auto dismissed = std::make_shared<const WindowFn>(on_dismissed_);
  const auto weak = state_.downgrade();
  auto choose = [weak, chosen](std::optional<std::size_t> row, ui::Window& w, ui::App& a) {
    const auto index = weak.update(a, [&](CommandPaletteState& s, ui::Context<CommandPaletteState>&) {
      const std::size_t at = row.value_or(s.highlighted_);
      return at < s.shown_.size() ? std::optional(s.shown_[at]) : std::nullopt;
    });
    if (index && *index && *chosen)
      (*chosen)(**index, w, a);
  };
  auto move = [weak](int step, ui::App& a) {
    (void)weak.update(a, [&](CommandPaletteState& s, ui::Context<CommandPaletteState>& cx) {
      if (s.shown_.empty())
        return;
      const std::size_t n = s.shown_.size();
      s.highlighted_ = (s.highlighted_ + n + static_cast<std::size_t>(step + static_cast<int>(n))) % n;
      keep_in_view(s, n);
      cx.notify();
    });
  };

  auto root = ui::div()
                  .id("command-palette")
                  .key_context("CommandPalette")
                  .flex_col()
                  .w_full()
                  .gap(4)
                  .text_color(t.color(ThemeColor::PopoverForeground))
                  .font_family(t.font_family)
                  .on_action<overlay::SelectNext>(
                      [move](const overlay::SelectNext&, ui::Window&, ui::App& a) { move(1, a); })
                  .on_action<overlay::SelectPrev>(
                      [move](const overlay::SelectPrev&, ui::Window&, ui::App& a) { move(-1, a); })
                  .on_action<overlay::Confirm>([choose](const overlay::Confirm&, ui::Window& w, ui::App& a) {
                    choose(std::nullopt, w, a);
                  })
                  .on_action<overlay::Cancel>([dismissed](const overlay::Cancel&, ui::Window& w, ui::App& a) {
                    if (*dismissed)
                      (*dismissed)(w, a);
                  });
  if (header_)
    root.child(header_(window, app));
  root.child(text_input(query_state).size(ControlSize::Large));

  const std::size_t highlighted = state_.read(app).highlighted();
  const std::size_t count = shown.size();
  if (count == 0)
    return root;
  auto items = std::make_shared<const std::vector<PaletteItem>>(std::move(items_));
  auto rows = std::make_shared<const std::vector<std::size_t>>(std::move(shown));
  const ui::Rgba muted = t.color(ThemeColor::MutedForeground);
  const ui::Rgba active = t.color(ThemeColor::ListActiveBackground);
  const ui::Rgba hover = t.color(ThemeColor::ListHoverBackground);
  const float text_size = t.font_size;
  auto list =
      ui::uniform_list(
          "command-palette-items", count,
          [=](std::size_t begin, std::size_t end, ui::Window&, ui::App&) {
            std::vector<ui::AnyElement> out;
            for (std::size_t i = begin; i < end; ++i) {
              const PaletteItem& item = (*items)[(*rows)[i]];
              auto row = ui::div()
                             .id(ui::ElementId("palette-item", static_cast<std::int64_t>(i)))
                             .flex_row()
                             .items_center()
                             .gap(10)
                             .h(kRowHeight)
                             .px(10)
                             .rounded(t.radius)
                             .cursor_pointer()
                             .role(ui::Role::ListItem)
                             .selected(i == highlighted)
                             .hover([&](ui::Refinement& r) { r.bg(i == highlighted ? active : hover); })
                             .on_click([choose, i](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                               choose(i, w, a);
                             });
              if (i == highlighted)
                row.bg(active);
              if (!item.icon.empty())
                row.child(ui::svg().path(item.icon).size(16).flex_none().text_color(muted));
              auto lines = ui::div().flex_col().min_w(0).flex_grow(1).child(
                  ui::text(item.title).text_size(text_size).truncate());
              if (!item.subtitle.empty())
                lines.child(ui::text(item.subtitle).text_size(text_size - 3).text_color(muted).truncate());
              out.push_back(std::move(row).child(std::move(lines)));
            }
            return out;
          })
          .track_scroll(state_.read(app).scroll_);
  return std::move(root).child(ui::div()
                                   .role(ui::Role::List)
                                   .h(static_cast<float>(std::min(count, kVisibleRows)) * kRowHeight)
                                   .w_full()
                                   .child(std::move(list).size_full()));
}

}  // namespace widgets
