#include "zel/app/ui/files_host.h"

#include "zel/app/ui/icons.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;

// The fixed sections in their order: section number, label, icon.
struct Section {
  std::uint8_t section;
  std::string_view label;
  Icon icon;
};
constexpr Section kSections[] = {
    {0, "Recent", Icon::Bell},
    {1, "Moje plikant", Icon::Folder},
    {3, "From chats", Icon::Chat},
};

AnyElement nav_row(std::string_view name,
                   std::size_t index,
                   std::string label,
                   Icon icon,
                   bool selected,
                   const Zoom& z,
                   std::function<void(Zel&)> choose,
                   const ::ui::Entity<Zel>& root) {
  return ::ui::div()
      .id(::ui::ElementId(std::string(name), index))
      .role(::ui::Role::Button)
      .selected(selected)
      .flex_row()
      .items_center()
      .gap(z.px(8))
      .h(z.px(32))
      .px(z.px(10))
      .rounded(z.px(8))
      .cursor_pointer()
      .when(selected, [](auto& d) { d.bg(tok(Token::FillSelected)).font_weight(600); })
      .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
      .on_click([root, choose = std::move(choose)](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
        root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          choose(zel);
          cx.notify();
        });
      })
      .child(icon_element(icon, z.px(16), tok(selected ? Token::Accent : Token::TextMuted)))
      .child(::ui::div().flex_1().min_w(0).child(::ui::text(std::move(label)).truncate()));
}

AnyElement caption(std::string_view text, const Zoom& z) {
  return ::ui::div().pt(z.px(16)).pb(z.px(4)).px(z.px(10)).child(
      ::ui::text(tr(text)).text_size(z.px(12)).font_weight(600).text_color(tok(Token::TextMuted)));
}

}  // namespace

std::string library_label(const Zel& zel, const state::LibraryKey& library) {
  const auto [kind, id] = library;
  if (kind == 0)
    return tr("Moje plikant");
  if (kind == 1) {
    const zel_model::Space* space = zel.find_space(id);
    return space ? space->name : std::string();
  }
  if (zel.account) {
    for (const auto& domain : zel.account->domains) {
      for (const auto& team : domain.teams) {
        if (team.id == id)
          return team.name;
      }
    }
  }
  return {};
}

AnyElement files_page_host(const ::ui::Entity<Zel>& root, ::ui::Window&, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom& z = app.default_global<Zoom>();
  auto sections = ::ui::div().flex_col().gap(z.px(2));
  for (const Section& s : kSections) {
    const std::uint8_t section = s.section;
    sections.child(nav_row(
        "papers-place", section, tr(s.label), s.icon, zel.files_section == section, z,
        [section](Zel& zel) {
          zel.files_section = section;
          zel.files_library.reset();
        },
        root));
  }
  auto body = ::ui::div()
                  .id("papers-list-body")
                  .flex_col()
                  .flex_grow(1)
                  .flex_shrink(1)
                  .flex_basis(0)
                  .min_h(0)
                  .overflow_y_scroll()
                  .px(z.px(10))
                  .pb(z.px(10))
                  .child(std::move(sections));
  auto libraries = ::ui::div().flex_col().gap(z.px(2));
  std::size_t index = 0;
  for (const auto& library : zel.files_libraries) {
    std::string label = library_label(zel, library);
    if (library.first == 0 || label.empty())
      continue;
    const bool selected = zel.files_section == 2 && zel.files_library == library;
    libraries.child(nav_row(
        "papers-library", index++, std::move(label), library.first == 1 ? Icon::Hash : Icon::Users, selected,
        z,
        [library](Zel& zel) {
          zel.files_section = 2;
          zel.files_library = library;
        },
        root));
  }
  if (index > 0)
    body.child(caption("Libraries", z)).child(std::move(libraries));
  return ::ui::div()
      .id("files-host")
      .flex_col()
      .h_full()
      .w(z.px(382))
      .flex_none()
      .border_r(1)
      .border_color(tok(Token::Line))
      .child(::ui::div()
                 .flex_row()
                 .flex_none()
                 .items_center()
                 .h(z.px(56))
                 .px(z.px(20))
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(::ui::text(tr("Files")).text_size(z.px(20)).font_weight(600)))
      .child(std::move(body));
}

AnyElement files_page_placeholder(const Zel& zel, ::ui::App& app) {
  const Zoom& z = app.default_global<Zoom>();
  std::string title;
  for (const Section& s : kSections) {
    if (s.section == zel.files_section)
      title = tr(s.label);
  }
  if (zel.files_section == 2 && zel.files_library)
    title = library_label(zel, *zel.files_library);
  return ::ui::div()
      .id("files-page")
      .flex_col()
      .flex_grow(1)
      .flex_shrink(1)
      .flex_basis(0)
      .h_full()
      .child(::ui::div()
                 .flex_row()
                 .flex_none()
                 .items_center()
                 .h(z.px(56))
                 .px(z.px(20))
                 .border_b(1)
                 .border_color(tok(Token::Line))
                 .child(::ui::text(std::move(title)).text_size(z.px(16)).font_weight(600)))
      .child(::ui::div()
                 .flex_col()
                 .items_center()
                 .pt(z.px(96))
                 .gap(z.px(8))
                 .text_color(tok(Token::TextMuted))
                 .child(icon_element(Icon::Folder, z.px(40), tok(Token::Line)))
                 .child(::ui::text(tr("The files of this place are not listed here yet"))));
}

}  // namespace zel_app::ui
