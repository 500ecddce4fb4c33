#include "zel/app/ui/palette_sheet.h"

#include <spdlog/spdlog.h>

#include <set>

#include "core/kit/ui/shortcut_label.h"
#include "lib/base/utf8.h"
#include "lib/json/value.h"
#include "zel/app/commands/registry.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

constexpr std::string_view kReplyIcon = "icons/reply.svg";

// Whether the text holds at least two characters (not bytes).
bool two_characters(std::string_view text) {
  std::size_t at = 0;
  for (int seen = 0; at < text.size(); ++seen) {
    if (seen == 1)
      return true;
    (void)base::utf8::next(text, at);
  }
  return false;
}

std::string_view space_icon(const zel_model::Space& space) {
  if (space.kind == "room")
    return icon_path(Icon::Door);
  if (space.kind == "direct")
    return icon_path(Icon::AtSign);
  return icon_path(space.private_ ? Icon::Lock : Icon::Hash);
}

PaletteEntry entry(std::string title, std::string subtitle, std::string_view icon, PaletteTarget target) {
  return {{std::move(title), std::move(subtitle), std::string(icon)}, std::move(target)};
}

}  // namespace

std::vector<PaletteEntry> palette_entries(const Zel& zel) {
  const bool forwarding = zel.pending_forward.has_value();
  std::vector<PaletteEntry> out;
  if (!forwarding)
    out.push_back(entry(tr("Saved"), "", icon_path(Icon::Bookmark), state::destination::Saved{}));
  if (zel.account) {
    const std::int64_t me = zel.account->id;  // 0 while the user's own record is not loaded
    for (const auto& domain : zel.account->domains) {
      for (const auto& space : domain.spaces)
        out.push_back(entry(space.name, domain.name, space_icon(space), state::destination::Space{space.id}));
      for (const auto& person : domain.people)
        if (person.id != me)
          out.push_back(entry(person.name, domain.name, icon_path(Icon::AtSign),
                              PalettePerson{person.name, person.id, domain.id}));
    }
  }
  // A thread row is left out when an entry above already bears its title.
  std::set<std::string, std::less<>> titles;
  for (const auto& e : out)
    titles.insert(e.item.title);
  const auto add_rows = [&](const std::vector<zel_model::Row>& rows) {
    for (const auto& row : rows) {
      if (!titles.insert(row.title).second)
        continue;
      const zel_model::Space* space = zel.find_space(row.space);
      const std::string& space_name = space ? space->name : row.space_name;
      out.push_back(entry(row.title, row.domain_name + ", " + space_name, kReplyIcon,
                          state::destination::Thread{row.thread}));
    }
  };
  add_rows(zel.inbox);
  if (zel.search_results)
    add_rows(*zel.search_results);
  add_rows(zel.space_threads);
  if (forwarding)
    return out;
  for (const auto& command : commands::table()) {
    if (!std::holds_alternative<commands::Action>(command.run) || !command.contexts.empty() ||
        command.id == "palette.open" || command.id.starts_with("field."))
      continue;
    std::string detail(command.location);
    if (!command.keys.empty())
      detail += ", " + core_ui::command::shortcut_label(command.keys.front());
    out.push_back(entry(std::string(command.label), std::move(detail), icon_path(Icon::More),
                        PaletteCommand{command.id}));
  }
  return out;
}

void open_palette(Zel& zel, ::ui::Context<Zel>& cx) {
  zel.sheet = state::Sheet{state::SheetKind::Palette};
  zel.palette.reset();
  cx.notify();
}

void palette_query_changed(Zel& zel, std::string_view query, ::ui::Context<Zel>& cx) {
  zel.palette_query = std::string(base::utf8::trim(query));
  if (two_characters(zel.palette_query))
    zel.send(c::Search{zel.palette_query});
  cx.notify();
}

void dismiss_palette(Zel& zel, ::ui::Context<Zel>& cx) {
  if (zel.sheet && zel.sheet->kind == state::SheetKind::Palette)
    zel.sheet.reset();
  zel.palette.reset();
  zel.pending_forward.reset();
  cx.notify();
}

void take_palette_entry(const ::ui::Entity<Zel>& root,
                        const PaletteTarget& target,
                        ::ui::Window& window,
                        ::ui::App& app) {
  const bool command = std::holds_alternative<PaletteCommand>(target);
  root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
    if (zel.sheet && zel.sheet->kind == state::SheetKind::Palette)
      zel.sheet.reset();
    zel.palette.reset();
    if (command)
      return cx.notify();
    // `go_to` forwards a waiting message to a thread; any other place drops it.
    if (!std::holds_alternative<state::destination::Thread>(target))
      zel.pending_forward.reset();
    const bool forwarded = zel.pending_forward.has_value();
    std::visit(
        [&](const auto& t) {
          using T = std::decay_t<decltype(t)>;
          if constexpr (std::is_same_v<T, PalettePerson>)
            zel.send(c::OpenDirectChat{t.id, t.domain});
          else if constexpr (!std::is_same_v<T, PaletteCommand>)
            zel.go_to(t, cx);
        },
        target);
    if (!forwarded)
      zel.focus.focus(window);
    cx.notify();
  });
  if (const auto* run = std::get_if<PaletteCommand>(&target)) {
    if (auto answer = commands::execute(run->id, json::Value::object(), root, window, app); !answer)
      spdlog::warn("palette: {}", answer.error());
  }
}

AnyElement palette_sheet(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const bool open = zel.sheet && zel.sheet->kind == state::SheetKind::Palette;
  if (!open && !zel.pending_forward)
    return {};
  if (!zel.palette) {
    auto palette =
        app.new_entity<widgets::CommandPaletteState>([](::ui::Context<widgets::CommandPaletteState>& cx) {
          return widgets::CommandPaletteState(cx.app());
        });
    palette.read(app).focus(window, app);
    root.update(app, [&](Zel& zel, ::ui::Context<Zel>&) {
      zel.palette = palette;
      zel.palette_query.clear();
    });
  }
  const Zel& now = root.read(app);
  auto entries = std::make_shared<const std::vector<PaletteEntry>>(palette_entries(now));
  std::vector<widgets::PaletteItem> items;
  items.reserve(entries->size());
  for (const auto& e : *entries)
    items.push_back(e.item);
  const Zoom& z = app.default_global<Zoom>();
  const auto weak = root.downgrade();
  auto palette =
      widgets::command_palette(*now.palette, std::move(items))
          .placeholder(tr("Go to a thread, channel or person"))
          .on_query_changed([weak](const std::string& query, ::ui::Window&, ::ui::App& app) {
            (void)weak.update(
                app, [&](Zel& zel, ::ui::Context<Zel>& cx) { palette_query_changed(zel, query, cx); });
          })
          .on_chosen([weak, entries](std::size_t index, ::ui::Window& window, ::ui::App& app) {
            if (index >= entries->size())
              return;
            if (auto strong = weak.upgrade())
              take_palette_entry(*strong, (*entries)[index].target, window, app);
          })
          .on_dismissed([weak](::ui::Window&, ::ui::App& app) {
            (void)weak.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { dismiss_palette(zel, cx); });
          });
  if (now.pending_forward) {
    palette.header([preview = now.pending_forward->second, z](::ui::Window&, ::ui::App&) -> AnyElement {
      return ::ui::div()
          .flex_row()
          .items_center()
          .gap(z.px(8))
          .child(icon_element(Icon::Forward, z.px(16), tok(Token::TextMuted)))
          .child(::ui::div()
                     .flex_col()
                     .min_w(0)
                     .text_size(z.px(12))
                     .text_color(tok(Token::TextMuted))
                     .child(::ui::text(tr("Forward to:")))
                     .child(::ui::text(preview).truncate()));
    });
  }
  const auto dismiss = [weak](const auto&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { dismiss_palette(zel, cx); });
  };
  auto sheet = ::ui::div()
                   .id("palette-sheet")
                   .role(::ui::Role::Dialog)
                   .accessible_name(tr("Go to anything"))
                   .w(z.px(560))
                   .p(z.px(12))
                   .rounded(z.px(12))
                   .bg(tok(Token::Raised))
                   .border(1)
                   .border_color(tok(Token::Line))
                   .shadow({::ui::rgba(0x00000040), {0, 8}, 28, 0})
                   .on_mouse_down_out(dismiss)
                   .child(std::move(palette));
  return ::ui::div()
      .absolute()
      .top(0)
      .left(0)
      .size_full()
      .flex()
      .flex_col()
      .items_center()
      .pt(z.px(80))
      .bg(::ui::rgba(0x00000033))
      .child(std::move(sheet));
}

}  // namespace zel_app::ui
