#include "core/kit/ui/tabs.h"

#include "core/kit/ui/touch.h"

#include <limits>

#include "core/i18n/i18n.h"
#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/focus.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/touch.h"
#include "core/kit/ui/washes.h"
#include "lib/base/check.h"
#include "lib/widgets/focus.h"
#include "lib/widgets/tab_bar.h"
#include "lib/widgets/tooltip.h"

namespace core_ui::tabs {
namespace {

using looks::Colour;
using looks::Token;

enum class Mode { Normal, Custom, Contrast };

float z(float px) {
  return looks::zoomed(px);
}

ui::Rgba rgb(Colour c, float alpha = 1) {
  return looks::to_rgba(c, alpha);
}

std::string translated(std::string_view id) {
  return std::string(core_i18n::translate(id).value_or(id));
}

ui::AnyElement label_of(const std::string& text) {
  return ui::div().whitespace_nowrap().child(ui::text(text));
}

// A segmented strip in high contrast or custom colours: the library's tab bar.
ui::AnyElement segmented(Tabs& strip) {
  const looks::ChromeColours c = looks::chrome_colours();
  auto bar = widgets::tab_bar(strip.id);
  for (std::size_t i = 0; i < strip.tabs.size(); ++i) {
    TabEntry& t = strip.tabs[i];
    ui::AnyElement child;
    if (!t.content.empty()) {
      child = std::move(t.content);
    } else {
      auto line = ui::div().flex_row().items_center().gap(z(6)).text_size(z(14));
      if (!t.icon.empty())
        line.child(std::move(t.icon));
      line.child(ui::text(t.label));
      if (t.badge)
        line.child(ui::div().text_size(z(12)).text_color(rgb(c.text_soft)).child(ui::text(*t.badge)));
      child = std::move(line);
    }
    widgets::TabItem item{std::move(child)};
    if (strip.selected == i)
      item.weight = 600;
    bar.item(std::move(item));
  }
  bar.selected(strip.selected.value_or(std::numeric_limits<std::size_t>::max()));
  bar.on_click([on = strip.on_select](std::size_t i, ui::Window& w, ui::App& a) {
    if (on && *on)
      (*on)(i, w, a);
  });
  if (strip.height) {
    ui::Refinement r;
    r.h_full().items_end();
    bar.size(widgets::ControlSize::Large).refine(std::move(r));
  }
  return bar;
}

// The close button and its slot, the second child of a closable tab's wrapper.
ui::AnyElement close_slot(const Tabs& strip,
                          std::size_t i,
                          bool selected,
                          const TabEntry& t,
                          const looks::ChromeColours& c,
                          ui::Window& window,
                          ui::App& app) {
  const std::string word = translated("Zavřít");
  const looks::Washes washes = looks::main_text_washes();
  const std::string group = strip.id + "-closable-" + std::to_string(i);
  auto on_close = t.on_close;
  const ui::ElementId close_id(strip.id + "-close", static_cast<std::int64_t>(i));
  auto [touch, wash] = row::touch_wash(close_id, washes.hover, washes.press, window, app);
  auto button = ui::div()
                    .id(close_id)
                    .role(ui::Role::Button)
                    .accessible_name(word + " " + t.label)
                    .size(z(18))
                    .flex_row()
                    .items_center()
                    .justify_center()
                    .rounded(z(4))
                    .cursor_pointer()
                    .text_color(rgb(c.text_soft))
                    .bg(wash)
                    .on_mouse_down(ui::MouseButton::Left,
                                   [](const ui::MouseDownEvent&, ui::Window& w, ui::App&) {
                                     w.prevent_default();
                                     w.stop_propagation();
                                   })
                    .on_click([on_close](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                      w.stop_propagation();
                      (*on_close)(w, a);
                    })
                    .child(ui::svg().path("icons/close.svg").size(z(12)).flex_none());
  button.tooltip(widgets::tooltip_builder(word));
  button = row::with_touch_listeners(std::move(button), touch);
  auto slot =
      ui::div().absolute().top(0).bottom(0).right(z(6)).flex_row().items_center().child(std::move(button));
  if (!selected)
    slot.invisible().group_hover(group, [](ui::Refinement& r) { r.visible(); });
  return slot;
}

}  // namespace

Tabs Tabs::make(std::string id,
                std::optional<std::size_t> selected,
                std::vector<TabEntry> tabs,
                std::function<void(std::size_t, ui::Window&, ui::App&)> on_select) {
  Tabs t;
  t.id = std::move(id);
  t.selected = selected;
  t.tabs = std::move(tabs);
  t.on_select =
      std::make_shared<const std::function<void(std::size_t, ui::Window&, ui::App&)>>(std::move(on_select));
  return t;
}

ui::AnyElement Tabs::render(ui::Window& window, ui::App& app) {
  if (selected && *selected >= tabs.size())
    selected.reset();
  const looks::ChromeColours c = colours ? colours->chrome : looks::chrome_colours();
  const Mode mode = colours                             ? Mode::Custom
                    : looks::look_state().high_contrast ? Mode::Contrast
                                                        : Mode::Normal;
  if (look == TabsLook::Segmented && mode != Mode::Normal)
    return segmented(*this);
  const bool spread = look == TabsLook::Spread;
  const bool compact = look == TabsLook::Inline || look == TabsLook::Segmented;
  const bool surfaces = look == TabsLook::Strip || spread;
  const float strip_height = z(height.value_or(spread ? 54 : 36));

  auto [first, end_handle] = roving::Stops::stop(id, window, app);
  auto container = ui::div()
                       .id(id + "-tabs")
                       .role(ui::Role::TabList)
                       .track_focus(first)
                       .relative_pos()
                       .flex_row()
                       .items_center()
                       .h_full()
                       .min_w(0)
                       .overflow_hidden()
                       .on_key_down(roving::roving_keys_row(first, end_handle));
  if (compact)
    container.flex_grow(0).flex_shrink(1);
  else
    container.flex_1();
  if (mode != Mode::Contrast)
    container.gap(z(4));
  if (surfaces && mode == Mode::Normal)
    container.px(z(8));

  const looks::Washes washes = looks::main_text_washes();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    TabEntry& t = tabs[i];
    const bool is_selected = selected == i;
    const bool closable = t.on_close && *t.on_close;
    const ui::ElementId row_id(id + "-tab", static_cast<std::int64_t>(i));
    const float s = motion::animated_value(window, ui::ElementId::child(row_id, "chosen"),
                                           is_selected ? 1.f : 0.f, motion::kSlide);
    const ui::FocusHandle focus = widgets::focus_handle_for(window, row_id);
    auto row = ui::div()
                   .id(row_id)
                   .role(ui::Role::Tab)
                   .selected(is_selected)
                   .track_focus(focus)
                   .relative_pos()
                   .flex_row()
                   .items_center()
                   .text_size(z(14))
                   .cursor_pointer()
                   .on_click([on = on_select, i](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                     if (on && *on)
                       (*on)(i, w, a);
                   });
    const float side = spread ? 12 : (compact && mode == Mode::Normal ? 14 : 12);
    row.pl(z(side)).pr(z(closable ? 30 : side));
    if (spread) {
      row.h(strip_height).flex_1().flex_col().justify_center().text_size(z(11.5f)).gap(z(4));
    } else {
      row.h(mode == Mode::Normal   ? z(28)
            : mode == Mode::Custom ? z(32)
                                   : strip_height)
          .flex_none()
          .gap(z(mode == Mode::Custom ? 8 : 6));
    }
    if (mode == Mode::Normal)
      row.rounded(z(7));
    else if (mode == Mode::Custom)
      row.rounded(z(8));
    if (is_selected) {
      row.font_weight(600).text_color(mode == Mode::Normal ? looks::kit_colour(Token::Accent) : rgb(c.text));
    } else {
      auto [touch, wash] = row::touch_wash(row_id, washes.hover, washes.press, window, app);
      row.text_color(rgb(c.text_soft)).bg(wash);
      row = row::with_touch_listeners(std::move(row), touch);
    }
    if (mode == Mode::Custom && is_selected) {
      row.bg(rgb(colours->raised)).shadow({ui::Hsla{0, 0, 0.04f, colours->shadow}, {0, z(1)}, z(2), 0});
    }
    if (s > 0) {
      if (mode == Mode::Normal) {
        const ui::Rgba soft = looks::kit_colour(Token::AccentSoft);
        row.bg(soft.with_alpha(soft.a * s));
      } else if (surfaces) {
        row.bg(rgb(c.ground, s));
      }
    }
    if (!t.icon.empty())
      row.child(ui::div().flex_none().child(std::move(t.icon)));
    row.child(!t.content.empty() ? std::move(t.content) : label_of(t.label));
    if (t.badge) {
      row.child(ui::div()
                    .text_size(z(12))
                    .font_weight(400)
                    .text_color(rgb(c.text_soft))
                    .whitespace_nowrap()
                    .child(ui::text(*t.badge)));
    }
    if (mode == Mode::Contrast && (is_selected || s > 0)) {
      const ui::Rgba bar = looks::kit_colour(Token::Accent);
      row.child(ui::div().absolute().left(0).right(0).bottom(0).h(z(2)).bg(bar.with_alpha(bar.a * s)));
    }
    if (t.tip)
      row.tooltip(widgets::tooltip_builder(*t.tip));

    // Menu, carrying and closing, each around the one before.
    ui::AnyElement tab;
    if (t.menu) {
      const auto menu = t.menu;
      tab = popup::context::with_context_menu(
          std::move(row),
          [menu](popup::menu::PopupMenu m, ui::Window& w, ui::Context<popup::menu::PopupMenu>& cx) {
            return (*menu)(std::move(m), w, cx);
          });
    } else {
      tab = std::move(row);
    }
    if (t.carry) {
      auto carried = ui::div()
                         .id(ui::ElementId(id + "-carried", static_cast<std::int64_t>(i)))
                         .flex_row()
                         .items_center()
                         .flex_none();
      tab = t.carry(std::move(carried), t.label).child(std::move(tab));
    }
    if (closable) {
      auto on_close = t.on_close;
      auto slot = close_slot(*this, i, is_selected, t, c, window, app);
      tab = ui::div()
                .id(ui::ElementId(id + "-closable", static_cast<std::int64_t>(i)))
                .group(id + "-closable-" + std::to_string(i))
                .relative_pos()
                .flex_row()
                .items_center()
                .flex_none()
                .on_mouse_down(ui::MouseButton::Middle,
                               [on_close](const ui::MouseDownEvent&, ui::Window& w, ui::App& a) {
                                 w.stop_propagation();
                                 (*on_close)(w, a);
                               })
                .on_key_down(keys::delete_key(on_close))
                .child(std::move(tab))
                .child(std::move(slot));
    }
    container.child(std::move(tab));
  }
  container.child(roving::Stops::end_marker(id, end_handle));

  auto outer = ui::div().flex_row().items_center().h(strip_height);
  if (!start.empty())
    outer.child(ui::div().flex_none().px(z(4)).child(std::move(start)));
  outer.child(std::move(container));
  if (!end.empty())
    outer.child(ui::div().flex_none().ml_auto().px(z(8)).child(std::move(end)));
  if (look == TabsLook::Strip)
    outer.flex_none().w_full().bg(rgb(c.panel)).border_b(1).border_color(rgb(c.line));
  else if (spread)
    outer.flex_none().w_full().border_t(1).border_color(rgb(c.line));
  else
    outer.min_w(0);
  return outer;
}

ui::AnyElement choice_tabs(std::string id,
                           const std::vector<std::pair<std::uint8_t, std::string_view>>& choices,
                           std::uint8_t current,
                           std::function<void(std::uint8_t, ui::Window&, ui::App&)> choose,
                           ui::Window& window,
                           ui::App& app) {
  std::vector<TabEntry> entries;
  std::size_t selected = 0;
  bool found = false;
  std::vector<std::uint8_t> values;
  for (const auto& [value, message] : choices) {
    if (!found && value == current) {
      selected = entries.size();
      found = true;
    }
    values.push_back(value);
    entries.emplace_back(translated(message));
  }
  auto strip = Tabs::make(
      std::move(id), selected, std::move(entries),
      [values = std::move(values), choose = std::move(choose)](std::size_t i, ui::Window& w, ui::App& a) {
        BASE_CHECK(i < values.size()) << "tab " << i << " of " << values.size() << " choices";
        choose(values[i], w, a);
      });
  return strip.render(window, app);
}

}  // namespace core_ui::tabs

namespace core_ui::keys {

KeyHandler switch_keys(std::shared_ptr<const std::function<void(int, ui::Window&, ui::App&)>> on_change,
                       int side) {
  return [on_change = std::move(on_change), side](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
    if (e.keystroke.modifiers.any())
      return;
    const std::string& k = e.keystroke.key;
    if (k != "left" && k != "right")
      return;
    w.stop_propagation();
    const int to = k == "left" ? 0 : 1;
    if (to != side && on_change && *on_change)
      (*on_change)(to, w, a);
  };
}

KeyHandler delete_key(std::shared_ptr<const std::function<void(ui::Window&, ui::App&)>> on_delete) {
  return [on_delete = std::move(on_delete)](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
    if (e.keystroke.modifiers.any() || e.keystroke.key != "delete")
      return;
    w.stop_propagation();
    if (on_delete && *on_delete)
      (*on_delete)(w, a);
  };
}

}  // namespace core_ui::keys
