#include "core/kit/shell/settings/settings.h"

#include <algorithm>

#include "core/i18n/i18n.h"
#include "core/kit/shell/detail/look.h"
#include "core/kit/ui/focus.h"
#include "core/kit/ui/look_file.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/washes.h"
#include "lib/ui/window.h"
#include "lib/widgets/button.h"
#include "lib/widgets/component.h"
#include "lib/widgets/slider.h"
#include "lib/widgets/switch.h"
#include "lib/widgets/tooltip.h"

namespace core_shell::settings {

namespace {

namespace looks = core_ui::looks;
using detail::colour_of;
using detail::zoomed;

std::string translated(std::string_view id) {
  return std::string(core_i18n::tr(id));
}

// A choice button: the chosen one on the accent's soft colour in bold, the others plain.
ui::AnyElement option_button(ui::ElementId id, std::string label, bool selected) {
  const looks::ColourToken base =
      selected ? looks::ColourToken(looks::Token::AccentSoft) : looks::Token::Text;
  const auto washes = looks::washes_of(colour_of(base));
  widgets::ButtonColors colours;
  colours.color = selected ? colour_of(looks::Token::AccentSoft) : ui::transparent_black();
  colours.foreground = colour_of(looks::Token::Text);
  colours.hover = selected ? colour_of(looks::Token::AccentSoft) : ui::Rgba(washes.hover);
  colours.active = ui::Rgba(washes.press);
  ui::Refinement look;
  look.h(zoomed(28))
      .px(zoomed(12))
      .border(1)
      .border_color(colour_of(selected ? looks::ColourToken(looks::Token::Accent) : looks::Token::Line))
      .rounded(zoomed(7))
      .font_weight(selected ? 600 : 400);
  return widgets::button(std::move(id))
      .label(std::move(label))
      .custom(colours)
      .selected(selected)
      .refine(look);
}

// The transparency slide over a value kept with the element; a move sets the look's transparency.
class TransparencySlide final : public widgets::Component {
 public:
  explicit TransparencySlide(bool disabled) : disabled_(disabled) {}

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override {
    const ui::ElementId id("settings-transparency");
    const float current = looks::look_state().transparency.load();
    auto state = window.use_keyed_state<widgets::SliderState>(
        id, [&] { return widgets::SliderState(0, 100, 1, current); });
    struct Listening {
      ui::Subscription subscription;
    };
    auto& listening = window.element_state<Listening>(
        window.global_id_of(ui::ElementId("settings-transparency-changes")), [] { return Listening{}; });
    const ui::WindowHandle handle = window.handle();
    listening.subscription = app.subscribe<widgets::SliderChanged>(
        state,
        [handle](ui::Entity<widgets::SliderState>, const widgets::SliderChanged& change, ui::App& app) {
          (void)app.update_window(handle, [&](ui::Window& w, ui::App& a) {
            core_ui::looks::set_transparency(change.value, w, a);
          });
        });
    // The look may have changed elsewhere since the last frame.
    state.update(app, [&](widgets::SliderState& s, ui::Context<widgets::SliderState>&) { s.set(current); });
    return widgets::slider(id, state).name(translated("Transparency")).disabled(disabled_);
  }

 private:
  bool disabled_;
};

}  // namespace

Row Row::control_row(std::string_view label, ui::AnyElement control) {
  return Row{translated(label), std::nullopt, std::move(control), {}};
}

Row Row::flip(std::string id,
              std::string_view label,
              bool value,
              std::function<void(bool, ui::Window&, ui::App&)> on_change) {
  return Row{std::nullopt,
             std::nullopt,
             Flip{std::move(id), translated(label), std::move(on_change), value}.render(),
             {}};
}

ui::AnyElement Row::render() && {
  if (!label) {
    auto column = ui::div().flex().flex_col().child(std::move(control));
    for (auto& extra : extras)
      column = ui::Div(std::move(column).child(std::move(extra)));
    return column;
  }
  auto heading = ui::div().flex().flex_col().child(
      ui::div().text_size(zoomed(14)).font_weight(600).child(ui::text(std::move(*label))));
  if (note) {
    heading = ui::Div(std::move(heading).child(ui::div()
                                                   .text_size(zoomed(12))
                                                   .text_color(colour_of(looks::Token::TextMuted))
                                                   .child(ui::text(std::move(*note)))));
  }
  auto column = ui::div()
                    .flex()
                    .flex_col()
                    .gap(zoomed(8))
                    .pb(zoomed(16))
                    .child(std::move(heading))
                    .child(std::move(control));
  for (auto& extra : extras)
    column = ui::Div(std::move(column).child(std::move(extra)));
  return column;
}

ui::AnyElement Options::render() && {
  auto row = ui::div().flex().flex_row().flex_wrap().gap(zoomed(6));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto button = option_button(ui::ElementId(id, i), std::move(labels[i]), selected == i);
    const auto tip = std::find_if(tips.begin(), tips.end(), [&](const auto& t) { return t.second == i; });
    if (tip != tips.end()) {
      // Shown and explained, never picked.
      row = ui::Div(std::move(row).child(widgets::with_tooltip(
          ui::div().id(ui::ElementId("tip-" + id, i)).child(std::move(button)), tip->first)));
      continue;
    }
    row = ui::Div(
        std::move(row).child(ui::div()
                                 .id(ui::ElementId("pick-" + id, i))
                                 .on_click([handler = on_change, i](const ui::ClickEvent&, ui::Window& w,
                                                                    ui::App& a) { (*handler)(i, w, a); })
                                 .child(std::move(button))));
  }
  return row;
}

ui::AnyElement Flip::render() && {
  return ui::div()
      .id(ui::ElementId(id))
      .role(ui::Role::Switch)
      .accessible_name(label)
      .toggled(value)
      .flex()
      .flex_row()
      .items_center()
      .justify_between()
      .text_size(zoomed(14))
      .gap(zoomed(16))
      .w(ui::relative(1))
      .min_h(zoomed(32))
      .max_w(zoomed(520))
      .mb(zoomed(12))
      .cursor_pointer()
      .on_click([handler = std::move(on_change), value = value](const ui::ClickEvent&, ui::Window& w,
                                                                ui::App& a) { handler(!value, w, a); })
      .child(ui::text(std::move(label)))
      .child(widgets::switch_(id + "-switch").on(value));
}

std::vector<Row> look_rows(LookHandlers handlers) {
  std::vector<Row> rows;
  const std::size_t theme_index = handlers.theme <= 1 ? handlers.theme : 2;
  Options theme{theme_index,
                {translated("Light"), translated("Dark"), translated("System")},
                {},
                "settings-theme",
                std::make_shared<std::function<void(std::size_t, ui::Window&, ui::App&)>>(
                    [on_theme = handlers.on_theme](std::size_t index, ui::Window& w, ui::App& a) {
                      static constexpr std::uint8_t kThemes[] = {0, 1, 2};
                      (*on_theme)(kThemes[index], w, a);
                      w.refresh();
                    })};
  rows.push_back(Row::control_row("Theme", std::move(theme).render()));

  const auto& look = looks::look_state();
  std::optional<std::string> note;
  if (look.high_contrast)
    note = "High contrast is on";
  else if (!look.system_transparency)
    note = "Transparency effects are off in Windows";
  auto control =
      ui::div()
          .id(ui::ElementId("settings-transparency-row"))
          .flex()
          .flex_row()
          .items_center()
          .gap(zoomed(12))
          .child(ui::div().w(zoomed(320)).flex().flex_col().child(TransparencySlide(note.has_value())))
          .child(ui::text(std::to_string(look.transparency.load())));
  // Into a new element: a div assigned from itself would lose its children.
  ui::AnyElement shown = note ? ui::AnyElement(ui::Div(widgets::with_tooltip(std::move(control).opacity(0.4f),
                                                                             translated(*note))))
                              : ui::AnyElement(std::move(control));
  rows.push_back(Row::control_row("Transparency", std::move(shown)));

  if (handlers.on_text_size) {
    Options sizes;
    sizes.id = "settings-size";
    const std::uint32_t zoom = look.zoom;
    for (std::size_t i = 0; i < std::size(TEXT_SIZES); ++i) {
      sizes.labels.push_back(std::to_string(TEXT_SIZES[i]) + " %");
      if (TEXT_SIZES[i] == zoom)
        sizes.selected = i;
    }
    sizes.on_change = std::make_shared<std::function<void(std::size_t, ui::Window&, ui::App&)>>(
        [on_text_size = handlers.on_text_size](std::size_t index, ui::Window& w, ui::App& a) {
          (*on_text_size)(TEXT_SIZES[index], w, a);
          w.refresh();
        });
    rows.push_back(Row::control_row("Text size", std::move(sizes).render()));
  }
  return rows;
}

Page Page::make(std::string id, std::vector<Group> groups, std::string selected, SelectHandler on_select) {
  return Page{std::move(groups),   std::nullopt,         std::move(id),
              std::move(selected), std::move(on_select), nullptr};
}

std::size_t Page::selected_index() const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].key == selected)
      return i;
  }
  return 0;
}

ui::AnyElement Page::render(ui::Window& window, ui::App& app) && {
  const std::size_t chosen = selected_index();
  const std::string nav_id = id + "-nav";
  const auto [first, end] = core_ui::roving::Stops::stop(nav_id, window, app);

  auto list =
      ui::div()
          .id(ui::ElementId(nav_id))
          .role(ui::Role::TabList)
          .flex()
          .flex_col()
          .gap(zoomed(2))
          .track_focus(first)
          .on_key_down([first = first, end = end](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
            const auto& m = e.keystroke.modifiers;
            if (m.control || m.alt || m.shift || m.platform || m.function)
              return;
            const std::string& key = e.keystroke.key;
            if (key != "up" && key != "down" && key != "home" && key != "end")
              return;
            core_ui::roving::Stops::step_focus(first, end, key == "down" || key == "end",
                                               key == "home" || key == "end", w, a);
            w.stop_propagation();
          });
  std::optional<std::string> title;
  std::vector<Row> rows;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    Group& group = groups[i];
    const bool is_chosen = i == chosen;
    auto row = ui::div()
                   .id(ui::ElementId(nav_id, i))
                   .role(ui::Role::Tab)
                   .selected(is_chosen)
                   .accessible_name(group.title)
                   .flex()
                   .flex_row()
                   .items_center()
                   .gap(zoomed(8))
                   .px(zoomed(8))
                   .h(zoomed(32))
                   .rounded(zoomed(6))
                   .text_size(zoomed(14))
                   .cursor_pointer()
                   .on_click([handler = on_select, key = group.key](const ui::ClickEvent&, ui::Window& w,
                                                                    ui::App& a) { (*handler)(key, w, a); })
                   .child(ui::div()
                              .size(zoomed(14))
                              .flex_none()
                              .text_color(colour_of(is_chosen ? looks::ColourToken(looks::Token::Text)
                                                              : looks::Token::TextMuted))
                              .child(std::move(group.icon)))
                   .child(ui::text(group.title));
    if (is_chosen) {
      row = ui::Div(std::move(row)
                        .font_weight(600)
                        .text_color(colour_of(looks::Token::Text))
                        .bg(looks::washes_of(colour_of(looks::Token::Text)).selected));
    } else {
      row = core_ui::looks::hover_main_wash(std::move(row).text_color(colour_of(looks::Token::TextMuted)));
    }
    list = ui::Div(std::move(list).child(std::move(row)));
    if (is_chosen) {
      title = group.title;
      rows = std::move(group.rows);
    }
  }

  auto header = ui::div().flex().flex_row().items_start().justify_between().pb(zoomed(12));
  if (title)
    header = ui::Div(
        std::move(header).child(ui::div().text_size(zoomed(16)).font_weight(600).child(ui::text(*title))));
  if (on_close) {
    header = ui::Div(std::move(header).child(widgets::with_tooltip(
        ui::div()
            .id(ui::ElementId(id + "-close"))
            .role(ui::Role::Button)
            .accessible_name(translated("Close"))
            .cursor_pointer()
            .on_click(
                [handler = on_close](const ui::ClickEvent&, ui::Window& w, ui::App& a) { (*handler)(w, a); })
            .child(
                ui::svg().path("icons/close.svg").size(zoomed(16)).text_color(colour_of(looks::Token::Text))),
        translated("Close") + " (Esc)")));
  }
  auto content = ui::div()
                     .id(ui::ElementId(id + "-page"))
                     .flex()
                     .flex_col()
                     .flex_1()
                     .min_h(ui::px(0))
                     .overflow_y_scroll()
                     .pr(zoomed(8));
  for (auto& row : rows)
    content = ui::Div(std::move(content).child(std::move(row).render()));

  auto root = ui::div().flex().flex_row().text_color(colour_of(looks::Token::Text));
  root = height ? ui::Div(std::move(root).h(ui::px(looks::zoomed(*height))))
                : ui::Div(std::move(root).size_full());
  return std::move(root)
      .child(ui::div()
                 .w(zoomed(200))
                 .flex_none()
                 .pr(zoomed(10))
                 .child(std::move(list))
                 .child(core_ui::roving::Stops::end_marker(nav_id, end)))
      .child(ui::div()
                 .flex_1()
                 .min_w(ui::px(0))
                 .h(ui::relative(1))
                 .pl(zoomed(16))
                 .border_l(1)
                 .border_color(colour_of(looks::Token::Line))
                 .flex()
                 .flex_col()
                 .child(std::move(header))
                 .child(std::move(content)));
}

}  // namespace core_shell::settings
