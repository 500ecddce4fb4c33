#include "core/kit/ui/title_band.h"

#include <cctype>

#include "core/i18n/i18n.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/face.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/pictures.h"
#include "core/kit/ui/regions.h"
#include "core/kit/ui/tip.h"
#include "core/kit/ui/washes.h"
#include "lib/widgets/popover.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/tooltip.h"

namespace core_ui::looks {

void set_update_hook(ui::App& app,
                     std::function<UpdateBadge(ui::App&)> state,
                     std::function<void(ui::App&)> act) {
  app.set_global(UpdateHook{std::move(state), std::move(act)});
}

}  // namespace core_ui::looks

namespace core_ui::brand {
namespace {

using looks::Colour;

constexpr float kHeight = 40;
constexpr float kSideRoom = 200;

std::string translated(std::string_view id) {
  return std::string(core_i18n::translate(id).value_or(id));
}

ui::AnyElement icon(std::string_view path, float size, std::optional<Colour> colour = std::nullopt) {
  auto svg = ui::svg().path(std::string(path)).w(size).h(size).flex_none();
  if (colour)
    svg.text_color(looks::to_rgba(*colour));
  return svg;
}

ui::AnyElement nav_button(int direction, const Navigation& nav, const BandColours& c) {
  const bool back = direction == 0;
  const bool enabled = back ? nav.back_enabled : nav.forward_enabled;
  const looks::Washes washes = looks::washes_of(looks::to_hsla(c.text));
  auto button = ui::div()
                    .id(back ? "band-back" : "band-forward")
                    .role(ui::Role::Button)
                    .accessible_name(back ? "Back" : "Forward")
                    .w(28)
                    .h(28)
                    .rounded(7)
                    .flex_row()
                    .items_center()
                    .justify_center()
                    .disabled(!enabled)
                    .child(icon(back ? "icons/chevron-left.svg" : "icons/chevron-right.svg", 16,
                                enabled ? c.text : looks::mix_colour(c.ground_rgb, c.text, 0.4f)));
  button = tip::with_tip_keys(std::move(button), back ? "Back" : "Forward", back ? "Alt+Left" : "Alt+Right");
  if (enabled) {
    const ui::Rgba hover = washes.hover, press = washes.press;
    button.hover([&](ui::Refinement& r) { r.bg(hover); })
        .active([&](ui::Refinement& r) { r.bg(press); })
        .on_click([on = nav.on_navigate, direction](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
          if (on && *on)
            (*on)(direction, w, a);
        });
  }
  return button;
}

enum class WindowButton { Minimise, Maximise, Close };

ui::Div window_button(WindowButton which, bool maximised, bool inert, const BandColours& c) {
  const looks::Washes washes = looks::washes_of(looks::to_hsla(c.text));
  const char* id = "band-min";
  const char* path = "icons/window-minimize.svg";
  const char* tip = "Minimalizovat";
  if (which == WindowButton::Maximise) {
    id = "band-max";
    path = maximised ? "icons/window-restore.svg" : "icons/window-maximize.svg";
    tip = maximised ? "Obnovit" : "Maximalizovat";
  } else if (which == WindowButton::Close) {
    id = "band-close";
    path = "icons/window-close.svg";
    tip = "Zavřít";
  }
  const std::string label = translated(tip);
  auto button =
      ui::div()
          .id(id)
          .role(ui::Role::Button)
          .accessible_name(label)
          .w(46)
          .h_full()
          .flex_none()
          .flex_row()
          .items_center()
          .justify_center()
          .text_color(looks::to_rgba(c.text))
          .child(icon(path, 14))
          .on_mouse_down(ui::MouseButton::Left, [](const ui::MouseDownEvent&, ui::Window& w, ui::App&) {
            w.prevent_default();
            w.stop_propagation();
          });
  button.tooltip(widgets::tooltip_builder(label));
  if (which == WindowButton::Close) {
    button.hover([](ui::Refinement& r) { r.bg(ui::rgb(0xC42B1C)).text_color(ui::white()); })
        .active([](ui::Refinement& r) { r.bg(ui::rgb(0xC83C31)).text_color(ui::white()); });
  } else {
    const ui::Rgba hover = washes.hover, press = washes.press;
    button.hover([&](ui::Refinement& r) { r.bg(hover); }).active([&](ui::Refinement& r) { r.bg(press); });
  }
  if (!inert) {
    button.on_click([which](const ui::ClickEvent&, ui::Window& w, ui::App&) {
      switch (which) {
        case WindowButton::Minimise:
          w.minimize();
          break;
        case WindowButton::Maximise:
          w.zoom();
          break;
        case WindowButton::Close:
          // The user's close, asked like the desktop's own (a window may keep itself open).
          w.request_close();
          break;
      }
    });
  }
  return button;
}

ui::AnyElement update_button(const looks::UpdateBadge& badge, const BandColours& c) {
  const looks::Washes washes = looks::washes_of(looks::to_hsla(c.text));
  const ui::Rgba hover = washes.hover, press = washes.press;
  return ui::div()
      .id("band-update")
      .role(ui::Role::Button)
      .h(28)
      .px(12)
      .rounded(999)
      .border(1)
      .border_color(looks::to_rgba(c.text, 0.45f))
      .bg(ui::transparent_black())
      .text_color(looks::to_rgba(c.text))
      .text_size(14)
      .flex_row()
      .items_center()
      .hover([&](ui::Refinement& r) { r.bg(hover); })
      .active([&](ui::Refinement& r) { r.bg(press); })
      .on_click([](const ui::ClickEvent&, ui::Window&, ui::App& a) {
        if (a.has_global<looks::UpdateHook>()) {
          const auto act = a.global<looks::UpdateHook>().act;
          if (act)
            act(a);
        }
      })
      .child(ui::text(badge.label));
}

ui::AnyElement plain(ui::AnyElement e) {
  return ui::div().child(std::move(e));
}

}  // namespace

BandColours band_colours_of(Colour tint) {
  BandColours c;
  const auto [ground, text] = looks::band_colours(tint);
  c.text = text;
  if (looks::look_state().high_contrast) {
    c.ground_rgb = 0x000000;
    c.ground = looks::to_rgba(0x000000, looks::look_snapshot().ground.fill.opacity);
  } else {
    c.ground = looks::tint_rgba(tint);
    c.ground_rgb = ground;
  }
  return c;
}

std::string key_hint(std::string_view keys) {
  std::string out;
  std::string piece;
  auto flush = [&] {
    if (piece.empty())
      return;
    piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
    if (!out.empty())
      out += '+';
    out += piece;
    piece.clear();
  };
  for (char ch : keys) {
    if (ch == '-' || ch == '+' || ch == ' ')
      flush();
    else
      piece += ch;
  }
  flush();
  return out;
}

Band Band::make(std::string title, Colour tint, ui::AnyElement leading) {
  Band b;
  b.title = translated(title);
  b.tint = tint;
  b.leading = std::move(leading);
  return b;
}

Band&& Band::nav(bool back_enabled,
                 bool forward_enabled,
                 std::function<void(int, ui::Window&, ui::App&)> on_navigate) && {
  navigation = Navigation{
      back_enabled, forward_enabled,
      std::make_shared<const std::function<void(int, ui::Window&, ui::App&)>>(std::move(on_navigate))};
  return std::move(*this);
}

Band&& Band::search(ui::AnyElement view, std::string keys) && {
  search_view = std::move(view);
  search_keys = std::move(keys);
  return std::move(*this);
}

Band&& Band::me_button(ui::AnyElement button) && {
  me = std::move(button);
  return std::move(*this);
}

Band&& Band::person_button(std::uint8_t menu_state,
                           std::function<void(std::uint8_t, ui::Window&, ui::App&)> on_menu_state,
                           Person person,
                           popup::menu::MenuBuilder menu) && {
  const BandColours c = band_colours_of(tint);
  const looks::Washes washes = looks::washes_of(looks::to_hsla(c.text));
  auto button =
      widgets::button("me")
          .custom({ui::transparent_black(), looks::to_rgba(c.text), washes.hover, washes.press})
          .tooltip(person.name)
          .accessible_name(person.name)
          .refine(ui::Refinement().rounded(999).w(34).h(34).p(0))
          .child(person.picture ? person.picture() : face::face(person.picture_key, person.name, 28));
  if (menu_state == 2) {
    struct Holder {
      popup::dropdown::DropdownMenuPopover dropdown;
    };
    auto holder = std::make_shared<Holder>(
        Holder{popup::dropdown::dropdown_menu(std::move(button), ui::Corner::TopRight, std::move(menu))});
    class LazyDropdown : public ui::Element {
     public:
      explicit LazyDropdown(std::shared_ptr<Holder> h) : h_(std::move(h)) {}
      ui::LayoutId request_layout(ui::Window& window, ui::App& app) override {
        child_ = std::move(h_->dropdown).render(window, app);
        return child_.request_layout(window, app);
      }
      void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override {
        child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
      }
      void paint(const ui::Bounds&, ui::Window& window, ui::App& app) override { child_.paint(window, app); }

     private:
      std::shared_ptr<Holder> h_;
      ui::AnyElement child_;
    };
    me = LazyDropdown(std::move(holder));
    return std::move(*this);
  }
  // The caller keeps the open state: the menu of this opening is kept while it is open.
  struct Kept {
    std::optional<ui::Entity<popup::menu::PopupMenu>> menu;
  };
  auto builder = std::make_shared<const popup::menu::MenuBuilder>(std::move(menu));
  me = widgets::popover("me-menu")
           .trigger(std::move(button))
           .anchor(ui::Corner::TopRight)
           .open(menu_state == 1)
           .on_open_change([on_menu_state](bool open, ui::Window& w, ui::App& a) {
             if (on_menu_state)
               on_menu_state(open ? 1 : 0, w, a);
           })
           .content([builder](ui::Window& w, ui::App& a) {
             auto& held = w.element_state<Kept>(w.global_id_of("me-menu-entity"), [] { return Kept{}; });
             if (!held.menu)
               held.menu = popup::menu::build_popup_menu(*builder, w, a);
             return ui::view(*held.menu);
           });
  return std::move(*this);
}

ui::Div search_box(const std::array<Colour, 5>& tones,
                   bool focused,
                   std::optional<std::string> keys,
                   ui::AnyElement content) {
  const ui::Rgba rest = looks::to_rgba(focused ? tones[4] : tones[2]);
  const ui::Rgba hover = looks::to_rgba(focused ? tones[4] : tones[3]);
  auto box =
      ui::div()
          .id("band-search")
          .w(440)
          .h(28)
          .flex_shrink()
          .min_w(0)
          .flex_row()
          .items_center()
          .rounded(7)
          .text_size(14)
          .text_color(looks::to_rgba(tones[0]))
          .bg(rest)
          .hover([&](ui::Refinement& r) { r.bg(hover); })
          .child(ui::div().flex_1().min_w(0).child(region::accent_scope(std::move(content), tones[0])));
  if (keys) {
    box.child(ui::div()
                  .id("band-search-keys")
                  .flex_none()
                  .pr(10)
                  .text_size(12)
                  .text_color(looks::to_rgba(tones[0]))
                  .child(ui::text(*keys)));
  }
  return box;
}

ui::AnyElement Band::render(ui::Window& window, ui::App& app) {
  const BandColours c = band_colours_of(tint);
  const std::array<Colour, 5> tones = looks::band_colour_set(tint);
  const bool hc = looks::look_state().high_contrast;

  auto root = ui::div()
                  .id("band")
                  .relative_pos()
                  .flex_none()
                  .w_full()
                  .h(kHeight)
                  .flex_row()
                  .items_center()
                  .bg(c.ground)
                  .text_color(looks::to_rgba(c.text));
  if (hc)
    root.border_b(1).border_color(ui::white());

  root.child(
      ui::div()
          .id("band-drag")
          .absolute()
          .inset(0)
          .on_mouse_down(ui::MouseButton::Left, [](const ui::MouseDownEvent& e, ui::Window& w, ui::App&) {
            if (e.click_count == 2)
              w.zoom();
            else
              w.start_window_move();
          }));

  auto left = ui::div().relative_pos().flex_none().flex_row().items_center().gap(10).pl(12);
  if (!leading.empty())
    left.child(plain(std::move(leading)));
  if (navigation) {
    left.child(ui::div()
                   .flex_row()
                   .items_center()
                   .gap(2)
                   .child(nav_button(0, *navigation, c))
                   .child(nav_button(1, *navigation, c)));
  }
  left.child(ui::div().text_size(14).font_weight(600).child(ui::text(title)));
  root.child(std::move(left));

  auto centre = ui::div().absolute().inset(0).px(kSideRoom).flex_row().items_center().justify_center();
  if (search_input) {
    const auto& state = *search_input;
    const bool focused = state.read(app).focus_handle().is_focused(window);
    auto field = widgets::text_input(state).prefix(icon("icons/search.svg", 14, tones[0]));
    auto box = search_box(tones, focused, search_keys,
                          ui::div().id("band-search-field").w_full().child(std::move(field)));
    if (!focused && search_tip)
      box.tooltip(widgets::tooltip_builder(*search_tip));
    centre.child(std::move(box));
  }
  if (!search_view.empty()) {
    centre.child(
        search_box(tones, false, search_keys,
                   ui::div()
                       .flex_row()
                       .items_center()
                       .child(ui::div().flex_none().pl(8).child(icon("icons/search.svg", 14, tones[0])))
                       .child(ui::div().flex_1().min_w(0).child(std::move(search_view)))));
  }
  if (search_words) {
    const auto on_click = search_words->on_click;
    std::string name = search_words->words;
    if (search_words->keys)
      name += ", " + *search_words->keys;
    const ui::Rgba pressed = looks::to_rgba(tones[4]);
    centre.child(search_box(tones, false, search_words->keys,
                            ui::div()
                                .id("band-search-words")
                                .w_full()
                                .h_full()
                                .px(8)
                                .flex_row()
                                .items_center()
                                .gap(6)
                                .child(icon("icons/search.svg", 14, tones[0]))
                                .child(ui::text(search_words->words)))
                     .cursor_pointer()
                     .role(ui::Role::Button)
                     .accessible_name(std::move(name))
                     .active([&](ui::Refinement& r) { r.bg(pressed); })
                     .on_click([on_click](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                       if (on_click && *on_click)
                         (*on_click)(w, a);
                     }));
  }
  if (!centre_extra.empty())
    centre.child(plain(std::move(centre_extra)));
  root.child(std::move(centre));

  root.child(ui::div().flex_1());
  if (!status.empty())
    root.child(ui::div().relative_pos().flex_none().flex_row().items_center().child(std::move(status)));
  if (app.has_global<looks::UpdateHook>()) {
    const auto& hook = app.global<looks::UpdateHook>();
    if (hook.state) {
      const looks::UpdateBadge badge = hook.state(app);
      if (badge.shown)
        root.child(ui::div().relative_pos().flex_none().flex_row().items_center().pl(8).child(
            update_button(badge, c)));
    }
  }
  if (!me.empty())
    root.child(ui::div().relative_pos().flex_none().flex_row().items_center().px(8).child(std::move(me)));

  const bool maximised = window.is_maximized();
  root.child(ui::div()
                 .relative_pos()
                 .flex_none()
                 .flex_row()
                 .h_full()
                 .child(window_button(WindowButton::Minimise, maximised, false, c))
                 .child(ui::div()
                            .h_full()
                            .when(no_maximise, [](ui::Div& d) { d.opacity(0.4f); })
                            .child(window_button(WindowButton::Maximise, maximised, no_maximise, c)))
                 .child(window_button(WindowButton::Close, maximised, false, c)));
  return root;
}

}  // namespace core_ui::brand
