#include "zel/app/ui/space_row.h"

#include <algorithm>
#include <ctime>

#include "core/kit/ui/brand_row.h"
#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/face.h"
#include "core/kit/ui/tip.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/space_menu.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::PlaceKind;
using state::SectionKind;
using state::Zel;
using ::ui::AnyElement;

bool counted_mention(const zel_model::Row& row) {
  return row.counts && (row.reason == "mentioned" || row.reason == "blocking");
}

// Opening and closing a row's menu moves the row highlight to that row and back.
void set_row_menu(const ::ui::WeakEntity<Zel>& weak, std::int64_t space, bool open, ::ui::App& app) {
  auto root = weak.upgrade();
  if (!root)
    return;
  root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
    if (open) {
      zel.row_menu = space;
      zel.hide_open_highlight = false;
    } else if (zel.row_menu == space) {
      zel.row_menu.reset();
    } else {
      return;
    }
    cx.notify();
  });
}

core_ui::popup::menu::MenuBuilder menu_of(std::int64_t space, const ::ui::WeakEntity<Zel>& root) {
  return [space, root](core_ui::popup::menu::PopupMenu menu, ::ui::Window&,
                       ::ui::Context<core_ui::popup::menu::PopupMenu>& cx) {
    return space_menu(std::move(menu), space, root, cx.app());
  };
}

AnyElement mark(const zel_model::Space& space, const Zoom& z) {
  const Icon icon = space.kind == "room" ? Icon::Door : space.private_ ? Icon::Lock : Icon::Hash;
  auto box = ::ui::div()
                 .id(::ui::ElementId("space-mark", static_cast<std::size_t>(space.id)))
                 .size(z.px(20))
                 .flex_none()
                 .flex()
                 .items_center()
                 .justify_center()
                 .child(icon_element(icon, z.px(13), tok(Token::TextMuted)));
  if (space.private_ && space.kind != "room")
    return core_ui::tip::with_tip(std::move(box), "Private: only members see it");
  return box;
}

AnyElement group_face(const zel_model::Space& space, const Zoom& z) {
  return ::ui::div()
      .size(z.px(32))
      .rounded_full()
      .flex_none()
      .flex()
      .items_center()
      .justify_center()
      .bg(core_ui::looks::to_rgba(core_ui::face::avatar_colour(space.name)))
      .child(icon_element(Icon::Users, z.px(16), ::ui::rgba(0xFFFFFFFF)));
}

// The "More options" button, which opens the space menu beside it.
AnyElement more_button(std::int64_t space,
                       const ::ui::WeakEntity<Zel>& root,
                       ::ui::Window& window,
                       ::ui::App& app) {
  const Zoom& z = app.default_global<Zoom>();
  auto button = widgets::Button(::ui::ElementId("space-more", static_cast<std::size_t>(space)))
                    .ghost()
                    .accessible_name(tr("More options"))
                    .tooltip(tr("More options"))
                    .child(icon_element(Icon::More, z.px(14), tok(Token::TextMuted)));
  return core_ui::popup::dropdown::dropdown_menu(std::move(button), ::ui::Corner::TopRight,
                                                 menu_of(space, root))
      .render(window, app);
}

bool one_to_one(const zel_model::Space& space) {
  return !space.group && space.members <= 2;
}

}  // namespace

std::string recent_time_text(const Zel& zel, std::int64_t at) {
  const std::int64_t offset = zel.clock.utc_offset_minutes() * 60;
  const std::int64_t now = zel.clock.unix_now();
  const auto day = [&](std::int64_t t) { return (t + offset) / 86400; };
  std::time_t t = static_cast<std::time_t>(at + offset);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char text[16];
  if (day(at) == day(now))
    std::strftime(text, sizeof text, "%H:%M", &tm);
  else if (day(now) - day(at) < 7)
    std::strftime(text, sizeof text, "%a", &tm);
  else
    std::snprintf(text, sizeof text, "%d. %d.", tm.tm_mday, tm.tm_mon + 1);
  return text;
}

AnyElement mention_pill(std::uint64_t count) {
  if (count == 0)
    return {};
  const auto z = core_ui::looks::zoomed;
  return ::ui::div()
      .flex_none()
      .px(z(6))
      .py(z(1))
      .rounded_full()
      .bg(tok(Token::Alert))
      .text_color(tok(Token::Raised))
      .text_size(z(10))
      .child(::ui::text(std::to_string(count)));
}

SpaceRowLook space_row_look(const Zel& zel, const zel_model::Space& space) {
  SpaceRowLook look;
  look.open = zel.place.kind == PlaceKind::Space && zel.place.id == space.id;
  for (const auto& row : zel.inbox) {
    if (row.space == space.id && counted_mention(row))
      ++look.mentions;
  }
  const bool menu_here = zel.row_menu == space.id;
  look.chosen = menu_here || (look.open && !zel.row_menu && !zel.hide_open_highlight);
  if (space.kind != "direct") {
    look.bold = look.mentions != 0 && !look.open;
    look.soft = !look.open;
    return look;
  }
  if (space.last && !look.open) {
    look.bold = std::any_of(zel.inbox.begin(), zel.inbox.end(), [&](const zel_model::Row& row) {
      return row.space == space.id && row.counts && row.reason != "draft";
    });
    const auto& last = *space.last;
    look.time = recent_time_text(zel, last.at);
    if (last.call)
      look.preview = last.text;
    else if (last.author.id == zel.my_id().value_or(0))
      look.preview = tr_fill("You: {}", last.text);
    else if (!one_to_one(space))
      look.preview = last.author.name + ": " + last.text;
    else
      look.preview = last.text;
  }
  return look;
}

AnyElement space_row(const Zel& zel,
                     const zel_model::Space& space,
                     const ::ui::Entity<Zel>& root,
                     ::ui::Window& window,
                     ::ui::App& app) {
  const Zoom& z = app.default_global<Zoom>();
  const SpaceRowLook look = space_row_look(zel, space);
  const std::int64_t id = space.id;
  const auto weak = root.downgrade();
  AnyElement leading;
  if (space.kind != "direct")
    leading = mark(space, z);
  else if (one_to_one(space))
    leading = person_avatar(zel, space.with.value_or(zel_model::Who{0, space.name}), z.px(32));
  else
    leading = group_face(space, z);

  auto row = core_ui::brand::Row(::ui::ElementId("space", static_cast<std::size_t>(id)), space.name)
                 .leading(std::move(leading))
                 .strong(look.bold)
                 .quiet(look.soft)
                 .chosen(look.chosen)
                 .on_click([weak, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                   auto root = weak.upgrade();
                   if (!root)
                     return;
                   root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                     zel.cancel_edit(cx);
                     zel.open_thread.reset();
                     zel.go_to(state::destination::Space{id}, cx);
                   });
                 });
  if (look.preview)
    row = std::move(row).detail(*look.preview);
  auto end = ::ui::div().flex_row().items_center().gap(z.px(6));
  if (!look.time.empty() && zel.row_menu != id)
    end.child(::ui::div().text_size(z.px(12)).text_color(tok(Token::TextMuted)).child(::ui::text(look.time)));
  end.child(mention_pill(look.mentions));
  if (zel.row_menu == id)
    end.child(more_button(id, weak, window, app));
  else
    row = std::move(row).hover_swap(more_button(id, weak, window, app));
  row = std::move(row).trailing(std::move(end));

  auto frame = ::ui::div()
                   .id(::ui::ElementId("space-row", static_cast<std::size_t>(id)))
                   .flex_col()
                   .ml(z.px(10))
                   .child(std::move(row).render(window, app));
  return core_ui::popup::context::with_context_menu(std::move(frame), menu_of(id, weak))
      .on_toggle([weak, id](bool open, ::ui::Window&, ::ui::App& app) { set_row_menu(weak, id, open, app); });
}

core_ui::sidebar::Section rail_section(const Zel& zel,
                                       std::int64_t domain,
                                       SectionKind kind,
                                       std::string title,
                                       std::uint64_t mentions,
                                       bool new_conversation_button,
                                       const ::ui::Entity<Zel>& root) {
  const auto z = core_ui::looks::zoomed;
  const auto kind_number = static_cast<int>(kind);
  const bool folded = zel.folded_sections.contains({domain, kind});
  const auto weak = root.downgrade();
  core_ui::sidebar::Section section;
  section.key = std::to_string(domain) + "-" + std::to_string(kind_number);
  section.title = std::move(title);
  const auto chrome = core_ui::looks::chrome_colours();
  section.title_colour = chrome.text_soft;
  section.line_colour = chrome.line;
  section.row_colour = core_ui::looks::main_text_hsla();
  section.folded = folded;
  section.on_toggle = std::make_shared<const std::function<void(bool, ::ui::Window&, ::ui::App&)>>(
      [weak, domain, kind](bool now_folded, ::ui::Window&, ::ui::App& app) {
        auto root = weak.upgrade();
        if (!root)
          return;
        root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          if (now_folded)
            zel.folded_sections.insert({domain, kind});
          else
            zel.folded_sections.erase({domain, kind});
          cx.notify();
        });
      });
  const bool count = folded && mentions != 0;
  if (!count && !new_conversation_button)
    return section;
  auto trailing = ::ui::div().flex_row().items_center().gap(z(6));
  if (count) {
    trailing.child(::ui::div()
                       .text_size(z(12))
                       .font_weight(500)
                       .text_color(tok(Token::Alert))
                       .child(::ui::text(std::to_string(mentions))));
  }
  if (new_conversation_button) {
    trailing.child(core_ui::tip::with_tip(
        ::ui::div()
            .id("make-" + std::to_string(domain) + "-" + std::to_string(kind_number))
            .role(::ui::Role::Button)
            .accessible_name(tr("New conversation"))
            .size(z(18))
            .rounded(z(4))
            .flex()
            .items_center()
            .justify_center()
            .cursor_pointer()
            .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
            .on_click([weak, domain](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
              auto root = weak.upgrade();
              if (!root)
                return;
              root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                zel.new_conversation = Zel::NewConversation{domain, {}};
                cx.notify();
              });
            })
            .child(icon_element(Icon::Plus, z(12), tok(Token::TextMuted))),
        "New conversation"));
  }
  section.trailing = std::move(trailing);
  return section;
}

AnyElement section_element(core_ui::sidebar::Section section,
                           std::int64_t domain,
                           SectionKind kind,
                           ::ui::Window& window,
                           ::ui::App& app) {
  return ::ui::div()
      .id("sec-" + std::to_string(domain) + "-" + std::to_string(static_cast<int>(kind)))
      .flex_col()
      .flex_none()
      .child(section.render(window, app));
}

}  // namespace zel_app::ui
